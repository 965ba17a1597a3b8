// Reading the dams of a batch file, one row at a time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "DamCase.h"
#include "Csv.h"

// A problem that stops the whole file, with its exit status.
struct FileProblem {
    int status = 0;
    std::string message;
};

// A batch file has a header of option names (type and any of the nineteen inputs), then one
// dam a row. Cells are separated by commas, or by semicolons when the header is (a spreadsheet
// under a Russian locale saves so), and then a number may have a decimal comma. Cells left empty and columns left out
// take the input form's defaults. A malformed file, an unknown or repeated column, or a row of the wrong length stops
// it; a bad cell only marks its row.
class CaseReader {
public:
    explicit CaseReader(CsvReader &csv) : csv_(csv) {}

    // Reads and checks the header.
    std::optional<FileProblem> ReadHeader();
    // The next dam: true. False at the end of the file, or with Problem() set.
    bool Next(DamCase &row);
    // Checks the next row's shape as Next does, without reading its cells: true while there is
    // one, false at the end of the file or with Problem() set.
    bool Skip();
    const std::optional<FileProblem> &Problem() const { return problem_; }

private:
    bool Stop(int status, std::int64_t line, const std::string &message);
    bool NextRecord();
    void ReadRow(DamCase &row) const;

    CsvReader &csv_;
    CsvRecord record_;
    std::vector<int> columns_;  // the input each column feeds, or kTypeColumn
    std::vector<std::string> names_;
    bool decimalComma_ = false;
    std::optional<FileProblem> problem_;
};
