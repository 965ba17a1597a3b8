// A strict RFC 4180 reader over a stream of bytes (commas or semicolons), and the matching writer.
#include "Csv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The fixed size of the buffer, which a refill never grows.
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

CsvReader::CsvReader(Source source) : source_(std::move(source)), buffer_(kChunk) {}

// The byte `ahead` places on, or -1 past the end; keeps what is unread at the buffer's front.
int CsvReader::Peek(std::size_t ahead) {
    // Refills until `ahead` bytes past pos_ are buffered or the source is exhausted, first moving
    // the unread bytes to the front so the tail has room.
    while (end_ - pos_ <= ahead && !eof_) {
        if (pos_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        const std::size_t got = source_(buffer_.data() + end_, buffer_.size() - end_);
        // A source that returns 0 ends the input for good, whether it reached the end or hit a
        // read error.
        if (got == 0) eof_ = true;
        end_ += got;
    }
    if (end_ - pos_ <= ahead) return -1;
    // The cast gives bytes above 0x7F as 128..255 rather than negative, keeping -1 for the end and
    // letting the 0xEF 0xBB 0xBF test match.
    return static_cast<unsigned char>(buffer_[pos_ + ahead]);
}

int CsvReader::Get() {
    const int c = Peek();
    if (c >= 0) ++pos_;
    return c;
}

bool CsvReader::AtLineEnd() {
    const int c = Peek();
    // A lone CR is not a line end; it stays an ordinary byte of the field.
    return c == '\n' || (c == '\r' && Peek(1) == '\n');
}

bool CsvReader::Fail(std::int64_t line, std::string message) {
    error_ = CsvError{line, std::move(message)};
    // stopped_ makes every later Next return false at once, so the error stays the last word.
    stopped_ = true;
    return false;
}

void CsvReader::SkipByteOrderMark() {
    // started_ confines the check to the very start, whichever of DetectSeparator and Next runs
    // first, and stops a second skip.
    if (started_) return;
    started_ = true;
    // Peek(2) first makes sure three bytes exist before comparing them.
    if (Peek(2) >= 0 && Peek(0) == 0xEF && Peek(1) == 0xBB && Peek(2) == 0xBF) pos_ += 3;
}

char CsvReader::DetectSeparator() {
    SkipByteOrderMark();
    // A header cell is short; the look stops well within the buffer whatever the file holds.
    constexpr std::size_t kLook = 3 * kMaxCsvCell;
    std::size_t at = 0;
    // Skips the same empty lines as Next, so the separator comes from the line Next will return.
    for (;;) {  // the empty lines that Next skips
        if (Peek(at) == '\n')
            ++at;
        else if (Peek(at) == '\r' && Peek(at + 1) == '\n')
            at += 2;
        else
            break;
        // Past kLook bytes of empty lines the current separator, a comma by default, is kept.
        if (at > kLook) return separator_;
    }
    // For the first line `"x;y",z` the semicolon falls inside quotes, so the comma is taken; a
    // line with neither separator keeps the comma.
    for (bool quoted = false; at < kLook; ++at) {
        const int c = Peek(at);
        // A line break inside quotes belongs to a cell, so the scan goes on past it.
        if (c < 0 || (!quoted && (c == '\n' || c == '\r'))) break;
        if (c == '"')
            quoted = !quoted;  // a doubled quote flips twice
        else if (!quoted && (c == ',' || c == ';')) {
            separator_ = static_cast<char>(c);
            break;
        }
    }
    return separator_;
}

bool CsvReader::Next(CsvRecord &record) {
    if (stopped_) return false;
    SkipByteOrderMark();
    for (;;) {  // empty lines
        // Long runs of LF a block at a time, without the general look-ahead.
        static const std::string kLfBlock(64, '\n');
        // Compares only bytes already buffered, without refilling; the byte loop below and Peek
        // handle the rest.
        while (end_ - pos_ >= kLfBlock.size() &&
               std::memcmp(buffer_.data() + pos_, kLfBlock.data(), kLfBlock.size()) == 0) {
            pos_ += kLfBlock.size();
            line_ += static_cast<std::int64_t>(kLfBlock.size());
        }
        while (pos_ < end_ && buffer_[pos_] == '\n') {
            ++pos_;
            ++line_;
        }
        // Input ending after empty lines is a plain end, not an error.
        if (Peek() < 0) return stopped_ = true, false;
        if (!AtLineEnd()) break;
        if (Get() == '\r') Get();
        ++line_;
    }
    record.line = line_;
    record.fields.clear();
    record.truncated = false;
    for (;;) {
        // Checked before each field, the first included: with n allowed, a record of n+1 fields
        // returns n fields marked truncated and the rest unread.
        if (record.fields.size() == maxFields_) {
            record.truncated = true;
            stopped_ = true;
            return true;
        }
        std::string field;
        auto take = [&](int c) {
            // The 4097th byte fails, counted after doubled quotes are reduced to one; the partial
            // record is not returned.
            if (field.size() == kMaxCsvCell)
                return Fail(line_, "ячейка длиннее " + std::to_string(kMaxCsvCell) + " байт");
            field += static_cast<char>(c);
            return true;
        };
        if (Peek() == '"') {
            // The opening line is kept so an unclosed quote is reported where it began, not where
            // the input ran out.
            const std::int64_t opened = line_;
            Get();
            for (;;) {
                const int c = Get();
                if (c < 0) return Fail(opened, "незакрытая кавычка");
                if (c == '"') {
                    // A doubled quote stands for one: the second is consumed here and the first
                    // added by take below; a single quote closes the field.
                    if (Peek() != '"') break;
                    Get();
                } else if (c == '\n') {
                    ++line_;
                }
                if (!take(c)) return false;
            }
            if (Peek() >= 0 && Peek() != separator_ && !AtLineEnd())
                return Fail(line_, "лишние знаки после закрывающей кавычки");
        } else {
            while (Peek() >= 0 && Peek() != separator_ && !AtLineEnd()) {
                // A lone CR inside an unquoted field is taken as data.
                if (Peek() == '"') return Fail(line_, "кавычка внутри поля без кавычек");
                if (!take(Get())) return false;
            }
        }
        record.fields.push_back(std::move(field));
        // A separator means another field follows, so "a," gives two fields, the second empty;
        // anything else here is a line end or the end of input.
        if (Peek() != separator_) break;
        Get();
    }
    // At the end of input Get returns -1 and nothing more is consumed.
    if (Get() == '\r') Get();
    ++line_;
    return true;
}

bool ParseCsv(std::string_view text, std::vector<CsvRecord> &records, CsvError &error) {
    records.clear();
    // Hands out successive slices of the text, copying at most `size` bytes and returning 0 once
    // it is used up.
    CsvReader reader([&text](char *buffer, std::size_t size) {
        const std::size_t n = std::min(size, text.size());
        std::memcpy(buffer, text.data(), n);
        text.remove_prefix(n);
        return n;
    });
    CsvRecord record;
    while (reader.Next(record)) records.push_back(record);
    // Records read before an error stay in `records`.
    if (reader.Error()) error = *reader.Error();
    return !reader.Error();
}

std::string CsvField(std::string_view value) {
    // Semicolons are not quoted, since this writer always separates with commas; a"b is written as
    // "a""b".
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string CsvLine(const std::vector<std::string> &fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += CsvField(fields[i]);
    }
    // Lines end in CRLF; the reader takes either ending.
    return out + "\r\n";
}
