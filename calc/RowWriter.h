// RowWriter: rows of dams one at a time, as CSV with a header line or as a JSON array.
#pragma once

#include <string>

#include "CaseRow.h"

class RowWriter {
public:
    explicit RowWriter(bool json, bool fem = false, bool safety = false) : json_(json), fem_(fem), safety_(safety) {}
    std::string Begin() const;
    std::string Row(const CaseRow &row) { return Next(Body(row)); }
    // A row's own text, without what joins it to the one before: made on any thread, in any order.
    std::string Body(const CaseRow &row) const;
    // The next row's text from its body, in output order.
    std::string Next(const std::string &body);
    std::string End() const;
    // What ends rows cut short by `failure` (a JSON object): in JSON the failure as the array's
    // last element and the array closed, so that the output stays valid; in CSV nothing, the
    // failure being told on standard error.
    std::string Close(const std::string &failure);

private:
    bool json_;
    bool fem_;     // the finite element check's columns
    bool safety_;  // the strength check's columns
    bool first_ = true;
};
