// A batch's or a sweep's output in the format asked for.
#include "RowWriter.h"

#include "CsvWriter.h"
#include "JsonWriter.h"

std::string RowWriter::Begin() const { return json_ ? "[" : CsvRowsHeader(); }

std::string RowWriter::Row(const CaseRow &row) {
    if (!json_) return CsvRow(row);
    const std::string separator = first_ ? "\n" : ",\n";
    first_ = false;
    return separator + JsonRow(row);
}

std::string RowWriter::End() const { return json_ ? "\n]\n" : ""; }
