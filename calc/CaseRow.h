// One dam of a batch or a sweep, and how a dam of tervin-calc is computed.
#pragma once

#include <cstdint>
#include <string>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

enum class CaseOutcome {
    Computed,   // every result is known
    NoPicture,  // the five results are known, but the picture extents faulted
    Refused,    // the input form would have refused the data
    Fault,      // the computation stopped before the five results were known
};

// Completes and checks the dam (unless asStored) and computes it. `message` receives the
// form's warning or the fault's text. A fault of the picture extents, which come after the
// five results, leaves those results in `res` and gives NoPicture.
CaseOutcome ComputeDam(DamParams &dam, SeepageResults &res, bool asStored, std::string &message);

// The warning that a computed dam has no picture, from the fault of its extents.
std::string NoPictureWarning(const std::string &fault);

struct CaseRow {
    std::int64_t number = 0;  // the CSV line of the case, or the index of a sweep value
    bool inputsKnown = true;  // false when a cell could not be read
    bool computed = false;    // the five results are known
    bool extentsKnown = false;
    DamParams dam;
    SeepageResults res;
    std::string status;  // empty when fully computed; otherwise the warning, fault or cell error
};

// Computes the row's dam, if its cells were read, and records the outcome in the row.
void RunCase(CaseRow &row, bool asStored);

// The picture extents, which a dam too large to draw computes without.
bool IsPlotExtent(const ResultField &r);
// Whether the row knows the result: computed, and an extent only when the extents were.
bool ResultKnown(const CaseRow &row, const ResultField &r);
