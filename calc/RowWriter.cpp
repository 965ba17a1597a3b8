// A batch's or a sweep's output in the format asked for.
#include "RowWriter.h"

#include "CsvWriter.h"
#include "JsonWriter.h"

std::string RowWriter::Begin() const { return json_ ? "[" : CsvRowsHeader(fem_, safety_); }

std::string RowWriter::Body(const CaseRow &row) const {
    return json_ ? JsonRow(row, fem_, safety_) : CsvRow(row, fem_, safety_);
}

// Only JSON needs a separator: "\n" before the first row and ",\n" before the rest. Because first_
// changes, calls must come in output order, while Body may be built anywhere.
std::string RowWriter::Next(const std::string &body) {
    if (!json_) return body;
    const std::string separator = first_ ? "\n" : ",\n";
    first_ = false;
    return separator + body;
}

std::string RowWriter::End() const { return json_ ? "\n]\n" : ""; }

// Going through Next gives the failure the right separator, whether or not rows came before it.
std::string RowWriter::Close(const std::string &failure) { return json_ ? Next(failure) + End() : ""; }
