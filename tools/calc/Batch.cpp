// Batch cases, sweeps and the curve table, with exact numbers in CSV and JSON.
#include "Batch.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "Csv.h"
#include "input/DamInput.h"
#include "platform/NumText.h"

namespace {

// Marks the type column; input columns use their index 0 … kInputCount - 1, so -1 cannot clash.
constexpr int kTypeColumn = -1;

// Strips only spaces and tabs from both ends; other whitespace stays in the cell.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Which parameter each column feeds: kTypeColumn or the index of the input.
std::optional<FileProblem> MapHeader(const CsvRecord &header, std::vector<int> &columns) {
    // Names are matched after trimming; `columns` gets one entry per header field in file order,
    // and the first unknown or repeated name stops the mapping with problem code 7 and the
    // header's line.
    std::map<std::string, int> known{{"type", kTypeColumn}};
    for (int i = 0; i < kInputCount; ++i) known[kInputFields[i].name] = i;
    std::map<int, bool> seen;
    for (const std::string &raw : header.fields) {
        const std::string name = Trimmed(raw);
        const auto it = known.find(name);
        if (it == known.end())
            return FileProblem{7, "строка " + std::to_string(header.line) + ": неизвестный столбец «" + name + "»"};
        if (seen[it->second])
            return FileProblem{7, "строка " + std::to_string(header.line) + ": столбец «" + name + "» повторяется"};
        seen[it->second] = true;
        columns.push_back(it->second);
    }
    return std::nullopt;
}

std::string CellError(int line, const std::string &column, const std::string &what) {
    return "строка " + std::to_string(line) + ", столбец " + column + ": " + what;
}

// Reads the cells of one record into a row seeded with the defaults.
CaseRow ReadRow(const CsvRecord &record, const CsvRecord &header, const std::vector<int> &columns) {
    // The row is numbered by the record's line in the file; cells left empty keep the defaults,
    // and the type defaults to 1.
    CaseRow row;
    row.number = record.line;
    SetDefaultInputs(row.dam);
    row.dam.DamType = 1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string cell = Trimmed(record.fields[c]);
        if (cell.empty()) continue;
        const std::string column = Trimmed(header.fields[c]);
        const auto value = numtext::StrToFloatC(cell);
        if (columns[c] == kTypeColumn) {
            // The type must be a whole number from 1 to kDamTypeCount: "3" and "3.0" pass, "2.5"
            // and "0" fail; the first bad cell ends the row with inputsKnown false and the message
            // in status.
            if (!value || *value != std::floor(*value) || *value < 1 || *value > kDamTypeCount) {
                row.inputsKnown = false;
                row.status = CellError(record.line, column, "тип плотины должен быть целым числом от 1 до 7");
                return row;
            }
            row.dam.DamType = static_cast<int>(*value);
        } else if (!value) {
            row.inputsKnown = false;
            row.status = CellError(record.line, column, "«" + cell + "» не является числом");
            return row;
        } else {
            row.dam.*kInputFields[columns[c]].member = *value;
        }
    }
    return row;
}

std::string Number(double v) { return numtext::ExactText(v); }

// Column order here is the order RowsCsv writes each row's fields in.
std::vector<std::string> Header() {
    std::vector<std::string> h{"case", "type"};
    for (const InputField &f : kInputFields) h.push_back(f.name);
    for (const ResultField &r : kResultFields) h.push_back(r.name);
    h.push_back("status");
    return h;
}

}  // namespace

// Any CSV error, an empty file or a record whose field count differs from the header's stops the
// whole read with code 6; rows read before that record stay in `rows`.
std::optional<FileProblem> ReadCases(std::string_view csv, std::vector<CaseRow> &rows) {
    rows.clear();
    std::vector<CsvRecord> records;
    CsvError error;
    if (!ParseCsv(csv, records, error))
        return FileProblem{6, "строка " + std::to_string(error.line) + ": " + error.message};
    if (records.empty()) return FileProblem{6, "в файле нет строки заголовка"};
    std::vector<int> columns;
    if (auto problem = MapHeader(records.front(), columns)) return problem;
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].fields.size() != columns.size())
            return FileProblem{6, "строка " + std::to_string(records[r].line) + ": " +
                                      std::to_string(records[r].fields.size()) + " полей вместо " +
                                      std::to_string(columns.size())};
        // ReadRow indexes record fields by column, which relies on the field-count check just
        // above.
        rows.push_back(ReadRow(records[r], records.front(), columns));
    }
    return std::nullopt;
}

// Rows whose cells could not be read keep their message and are skipped; `asStored` skips
// CompleteAndValidate; `computed` is set only when Compute returns, and a SeepageError becomes the
// row's status.
void RunCase(CaseRow &row, bool asStored) {
    if (!row.inputsKnown) return;
    if (!asStored) {
        const InputCheck check = CompleteAndValidate(row.dam);
        if (check != InputCheck::Ok) {
            row.status = InputCheckMessage(check);
            return;
        }
    }
    try {
        Compute(row.dam, row.res);
        row.computed = true;
    } catch (const SeepageError &e) {
        row.status = e.what();
    }
}

void RunCases(std::vector<CaseRow> &rows, bool asStored,
              const std::function<void(std::size_t, std::size_t)> &progress) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RunCase(rows[i], asStored);
        // Called after each row with rows done and the total, for example (1, 3), (2, 3), (3, 3);
        // an empty function is skipped.
        if (progress) progress(i + 1, rows.size());
    }
}

std::optional<std::string> SweepValues(double from, double to, double step, std::vector<double> &values) {
    values.clear();
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) return "границы и шаг должны быть числами";
    if (step == 0) return "шаг не может быть равен нулю";
    // Rejects a step pointing away from TO; FROM equal to TO gives span 0 and a single value.
    if ((to - from) / step < 0) return "шаг направлен от FROM в сторону, противоположную TO";
    const double span = (to - from) / step;
    // Written as !(span < max) so an infinite span, from a TO - FROM that overflows, is refused
    // too.
    if (!(span < static_cast<double>(kMaxSweepValues)))
        return "слишком много значений: не более " + std::to_string(kMaxSweepValues);
    // A last value within a millionth of a step of TO is TO itself.
    const auto count = static_cast<std::size_t>(std::floor(span + 1e-6)) + 1;
    for (std::size_t i = 0; i < count; ++i) values.push_back(from + static_cast<double>(i) * step);
    // Accumulated rounding can leave the last value a hair off TO, as 1 + 10 * 0.1 may be; it is
    // then set to TO exactly.
    if (std::fabs(values.back() - to) <= std::fabs(step) * 1e-6) values.back() = to;
    return std::nullopt;
}

// Input cells are blank when the row's inputs could not be read, and result cells when it was not
// computed.
std::string RowsCsv(const std::vector<CaseRow> &rows) {
    std::string out = CsvLine(Header());
    for (const CaseRow &row : rows) {
        std::vector<std::string> f{std::to_string(row.number)};
        f.push_back(row.inputsKnown ? std::to_string(row.dam.DamType) : "");
        for (const InputField &in : kInputFields) f.push_back(row.inputsKnown ? Number(row.dam.*in.member) : "");
        for (const ResultField &r : kResultFields) f.push_back(row.computed ? Number(row.res.*r.member) : "");
        f.push_back(row.status);
        out += CsvLine(f);
    }
    return out;
}

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// One object per line, with null where CSV would leave a blank; no rows gives "[\n]\n".
std::string RowsJson(const std::vector<CaseRow> &rows) {
    std::string out = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CaseRow &row = rows[r];
        out += r ? ",\n{" : "\n{";
        out += "\"case\":" + std::to_string(row.number);
        out += ",\"type\":" + (row.inputsKnown ? std::to_string(row.dam.DamType) : std::string("null"));
        for (const InputField &in : kInputFields)
            out += ",\"" + std::string(in.name) + "\":" + (row.inputsKnown ? Number(row.dam.*in.member) : "null");
        for (const ResultField &r : kResultFields)
            out += ",\"" + std::string(r.name) + "\":" + (row.computed ? Number(row.res.*r.member) : "null");
        out += ",\"status\":" + JsonString(row.status) + "}";
    }
    return out + "\n]\n";
}

// Picks n points evenly by rounded index, keeping the first and the last: 101 points thinned to 5
// gives indices 0, 25, 50, 75, 100; fewer than two wanted, or no more than n held, returns the
// points unchanged.
std::vector<seepage::CurvePoint> ThinPoints(const std::vector<seepage::CurvePoint> &points, std::size_t n) {
    if (points.size() <= n || n < 2) return points;
    std::vector<seepage::CurvePoint> out;
    for (std::size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * static_cast<double>(points.size() - 1) / static_cast<double>(n - 1);
        out.push_back(points[static_cast<std::size_t>(std::llround(at))]);
    }
    return out;
}

// Screened types trace the curve with EntryTrace and are thinned to `points`; the others ask
// BodyParabola for that many points directly.
std::vector<seepage::CurvePoint> CurveTable(const DamParams &dam, const SeepageResults &res, int points) {
    if (IsScreenedType(dam.DamType))
        return ThinPoints(seepage::EntryTrace(dam, res.ExitHeight), static_cast<std::size_t>(points));
    return seepage::BodyParabola(dam, res.ExitHeight, points);
}

// A header line "x,y", then one line per point with the numbers in exact text.
std::string CurveCsv(const std::vector<seepage::CurvePoint> &points) {
    std::string out = CsvLine({"x", "y"});
    for (const auto &p : points) out += CsvLine({Number(p.x), Number(p.y)});
    return out;
}

// One object per line, as RowsJson does, ending with a newline.
std::string CurveJson(const std::vector<seepage::CurvePoint> &points) {
    std::string out = "[";
    for (std::size_t i = 0; i < points.size(); ++i)
        out += std::string(i ? ",\n" : "\n") + "{\"x\":" + Number(points[i].x) + ",\"y\":" + Number(points[i].y) + "}";
    return out + "\n]\n";
}
