// A strict RFC 4180 reader and writer.
#include "Csv.h"

namespace {

bool IsLineEnd(std::string_view s, std::size_t i) { return s[i] == '\n' || (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n'); }

}  // namespace

bool ParseCsv(std::string_view text, std::vector<CsvRecord> &records, CsvError &error) {
    records.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        if (IsLineEnd(text, i)) {  // an empty line
            i += text[i] == '\r' ? 2 : 1;
            ++line;
            continue;
        }
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = {opened, "незакрытая кавычка"};
                        return false;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    field += text[i++];
                }
                if (i < text.size() && text[i] != ',' && !IsLineEnd(text, i)) {
                    error = {line, "лишние знаки после закрывающей кавычки"};
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != ',' && !IsLineEnd(text, i)) {
                    if (text[i] == '"') {
                        error = {line, "кавычка внутри поля без кавычек"};
                        return false;
                    }
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        records.push_back(std::move(record));
        if (i < text.size()) {
            i += text[i] == '\r' ? 2 : 1;
            ++line;
        }
    }
    return true;
}

std::string CsvField(std::string_view value) {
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
    return out + "\r\n";
}
