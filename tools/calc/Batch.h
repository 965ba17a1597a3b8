// Many dams at once for tervin-calc: cases from a CSV file, sweeps of one input, the curve table.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/DamParams.h"
#include "seepage/Seepage.h"

// One dam of a batch or a sweep and what became of it.
struct CaseRow {
    int number = 0;           // the CSV line of the case, or the index of a sweep value
    bool inputsKnown = true;  // false when a cell could not be read
    bool computed = false;
    DamParams dam;
    SeepageResults res;
    std::string status;       // empty when computed; otherwise the warning, fault or cell error
};

struct FileProblem {
    int status = 0;
    std::string message;
};

// Reads the cases of a batch file: a header of option names (type and any of the nineteen
// inputs), then one dam a row. Cells left empty and columns left out take the input form's
// defaults. A file-level problem (malformed CSV, unknown or repeated column, a row of the
// wrong length) returns it; a bad cell only marks its row.
std::optional<FileProblem> ReadCases(std::string_view csv, std::vector<CaseRow> &rows);

// Completes, checks (unless asStored) and computes one case; the row records the outcome.
void RunCase(CaseRow &row, bool asStored);
void RunCases(std::vector<CaseRow> &rows, bool asStored,
              const std::function<void(std::size_t done, std::size_t total)> &progress = {});

// The values FROM, FROM + STEP, … up to TO (TO itself when it is reached to rounding).
// Returns an error text for a step of 0, of the wrong sign, or more than kMaxSweepValues values.
inline constexpr std::size_t kMaxSweepValues = 100'000;
std::optional<std::string> SweepValues(double from, double to, double step, std::vector<double> &values);

std::string RowsCsv(const std::vector<CaseRow> &rows);
std::string RowsJson(const std::vector<CaseRow> &rows);

// At most n points of the list, evenly spread, always with both ends.
std::vector<seepage::CurvePoint> ThinPoints(const std::vector<seepage::CurvePoint> &points, std::size_t n);
// The depression curve of a computed dam: the parabola of the picture for types 1, 3, 4 at
// `points` steps, the traced curve thinned to `points` for the screened types.
std::vector<seepage::CurvePoint> CurveTable(const DamParams &dam, const SeepageResults &res, int points);
std::string CurveCsv(const std::vector<seepage::CurvePoint> &points);
std::string CurveJson(const std::vector<seepage::CurvePoint> &points);

std::string JsonString(std::string_view text);
