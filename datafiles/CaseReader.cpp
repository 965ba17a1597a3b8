// The batch file's header and cells, read into dams with the same rules as the command line.
#include "CaseReader.h"

#include <map>

#include "NumberArg.h"
#include "UserText.h"
#include "seepage/DamInput.h"

namespace {

// Marks the type column in columns_; every other entry is an index into kInputFields, so -1 cannot
// collide with an input.
constexpr int kTypeColumn = -1;

// Strips only spaces and tabs at both ends, so " 1,5\t" reads as "1,5"; any other whitespace stays
// and is refused by the cell rules.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::string Line(std::int64_t line) { return "строка " + std::to_string(line); }

}  // namespace

// Keeps the problem with its line. NextRecord checks problem_ first, so once it is set every later
// Next and Skip returns false.
bool CaseReader::Stop(int status, std::int64_t line, const std::string &message) {
    problem_ = FileProblem{status, Line(line) + ": " + message};
    return false;
}

std::optional<FileProblem> CaseReader::ReadHeader() {
    // One column more than there are names: a header that long must repeat or misname one.
    csv_.SetMaxFields(kInputCount + 2);
    // With commas between cells a comma cannot be a decimal one.
    decimalComma_ = csv_.DetectSeparator() == ';';
    // Next fails either on a reader error (such as an unclosed quote or an oversized cell) or at
    // the end of a file with no record; both give status 6.
    if (!csv_.Next(record_)) {
        if (const auto &e = csv_.Error())
            Stop(6, e->line, e->message);
        else
            problem_ = FileProblem{6, "в файле нет строки заголовка"};
        return problem_;
    }
    // Maps each column (input index or kTypeColumn) to whether it has appeared; operator[] inserts
    // false for a column not yet seen.
    std::map<int, bool> seen;
    for (const std::string &raw : record_.fields) {
        const std::string name = Trimmed(raw);
        const InputField *field = FindInputField(name);
        if (!field && name != "type") return Stop(7, record_.line, "неизвестный столбец " + Quoted(name)), problem_;
        // The column is the field's position in kInputFields, found by pointer difference, so
        // FindInputField must point into that array.
        const int column = field ? static_cast<int>(field - kInputFields.data()) : kTypeColumn;
        // A name seen twice stops the file with status 7, and so does a second type column.
        if (seen[column]) return Stop(7, record_.line, "столбец " + Quoted(name) + " повторяется"), problem_;
        seen[column] = true;
        columns_.push_back(column);
        names_.push_back(name);
    }
    // From here on, a data row with more cells than the header comes back truncated after one
    // extra cell, and NextRecord refuses it without storing the rest.
    csv_.SetMaxFields(columns_.size());
    return std::nullopt;
}

bool CaseReader::Next(DamCase &row) {
    if (!NextRecord()) return false;
    ReadRow(row);
    return true;
}

bool CaseReader::Skip() { return NextRecord(); }

bool CaseReader::NextRecord() {
    if (problem_) return false;
    if (!csv_.Next(record_)) {
        if (const auto &e = csv_.Error()) return Stop(6, e->line, e->message);
        return false;
    }
    // A row that is too long has set the reader to stop, so this problem also ends the file.
    if (record_.truncated)
        return Stop(6, record_.line,
                    "полей больше, чем столбцов в заголовке (" + std::to_string(columns_.size()) + ")");
    // Empty lines are skipped by the CSV reader, so a row of 3 cells under a 5-column header
    // arrives here and stops the file.
    if (record_.fields.size() != columns_.size())
        return Stop(6, record_.line,
                    "полей " + std::to_string(record_.fields.size()) + ", а столбцов в заголовке " +
                        std::to_string(columns_.size()));
    return true;
}

void CaseReader::ReadRow(DamCase &row) const {
    // Resetting first clears the inputsKnown and status left by the previous row; then a blank
    // cell or a missing column keeps the form default and the impervious type.
    row = DamCase{};
    row.number = record_.line;
    SetDefaultInputs(row.dam);
    row.dam.DamType = DamType::Impervious;
    // Only the first bad cell is recorded: each caller returns at once, so later cells stay unread
    // and the inputs are left partly set.
    auto refuse = [&](std::size_t c, const std::string &what) {
        row.inputsKnown = false;
        row.status = Line(record_.line) + ", столбец " + names_[c] + ": " + what;
    };
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const std::string cell = Trimmed(record_.fields[c]);
        if (cell.empty()) continue;
        if (columns_[c] == kTypeColumn) {
            const auto type = ReadDamType(cell, decimalComma_);
            // The type reads with the same decimal comma as numbers, so under semicolons "2,0"
            // becomes "2.0" and gives 2; it must be whole and within 1..kDamTypeCount.
            if (!type) return refuse(c, Quoted(cell) + ": " + kDamTypeRule);
            row.dam.DamType = DamTypeFromNumber(*type);
            continue;
        }
        std::string problem;
        const auto value = ReadCellNumber(cell, decimalComma_, problem);
        if (!value) return refuse(c, problem);
        // Writes the value through the pointer to member that kInputFields holds for this column.
        row.dam.*kInputFields[static_cast<std::size_t>(columns_[c])].member = *value;
    }
}
