// Reading comma-separated values (RFC 4180, or with semicolons) record by record, and writing them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    std::int64_t line = 0;  // the line on which the record starts, counted from 1
    std::vector<std::string> fields;
    bool truncated = false;  // more fields followed than the reader keeps; the rest is unread
};

struct CsvError {
    std::int64_t line = 0;
    std::string message;
};

// The longest cell the reader takes: far beyond any number, far below any harm.
inline constexpr std::size_t kMaxCsvCell = 4096;

// Reads records from any source of bytes, holding one record at a time, so that the memory
// it needs depends on the longest record and not on the length of the input. Quoted fields
// may hold commas, doubled quotes and line breaks; lines end in LF or CRLF; a leading UTF-8
// byte-order mark and empty lines are skipped.
class CsvReader {
public:
    // Fills the buffer with up to `size` bytes; 0 at the end of the input (or on a read error,
    // which the source keeps for its caller).
    using Source = std::function<std::size_t(char *buffer, std::size_t size)>;
    explicit CsvReader(Source source);

    // The most fields a record may have: when another one starts, the record comes back with
    // `truncated` set and the reader stops, so that no line of endless commas is stored.
    void SetMaxFields(std::size_t n) { maxFields_ = n; }
    // Before the first record: takes the separator that the first line uses, a semicolon when
    // one comes before any comma outside quotes (as a spreadsheet saves under a locale whose
    // decimal separator is the comma), else the comma. Nothing is consumed.
    char DetectSeparator();
    char Separator() const { return separator_; }

    // The next record: true. False at the end of the input, or with Error() set on an
    // unterminated quote, characters after a closing quote, a quote inside an unquoted field,
    // or a cell longer than kMaxCsvCell bytes.
    bool Next(CsvRecord &record);
    const std::optional<CsvError> &Error() const { return error_; }

private:
    int Peek(std::size_t ahead = 0);
    int Get();
    bool AtLineEnd();
    bool Fail(std::int64_t line, std::string message);
    void SkipByteOrderMark();

    Source source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false, started_ = false, stopped_ = false;
    std::int64_t line_ = 1;
    std::size_t maxFields_ = std::numeric_limits<std::size_t>::max();
    char separator_ = ',';
    std::optional<CsvError> error_;
};

// Every record of a text held in memory; false with the error as the reader gives it.
bool ParseCsv(std::string_view text, std::vector<CsvRecord> &records, CsvError &error);

// The field as CSV: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view value);
std::string CsvLine(const std::vector<std::string> &fields);
