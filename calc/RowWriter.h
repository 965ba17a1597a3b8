// RowWriter: rows of dams one at a time, as CSV with a header line or as a JSON array.
#pragma once

#include <string>

#include "CaseRow.h"

class RowWriter {
public:
    explicit RowWriter(bool json) : json_(json) {}
    std::string Begin() const;
    std::string Row(const CaseRow &row);
    std::string End() const;

private:
    bool json_;
    bool first_ = true;
};
