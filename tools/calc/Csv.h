// Reading and writing comma-separated values (RFC 4180) for tervin-calc's batch files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    int line = 0;  // the line on which the record starts, counted from 1
    std::vector<std::string> fields;
};

struct CsvError {
    int line = 0;
    std::string message;
};

// Splits the text into records. Quoted fields may hold commas, doubled quotes and line breaks;
// lines end in LF or CRLF; a leading UTF-8 byte-order mark and empty lines are skipped.
// Returns false, with the line and a Russian message, on an unterminated quote or on
// characters after a closing quote.
bool ParseCsv(std::string_view text, std::vector<CsvRecord> &records, CsvError &error);

// The field as CSV: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view value);
std::string CsvLine(const std::vector<std::string> &fields);
