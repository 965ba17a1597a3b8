// Dam files through the batch's CSV reader and cell rules.
#include "DamFile.h"

#include <vector>

#include "CaseReader.h"
#include "Csv.h"
#include "platform/FileIn.h"
#include "platform/NumText.h"

namespace {

// The type, then every input name in kInputFields order: the names ReadHeader looks up, so a
// written file reads back.
std::string HeaderLine() {
    std::vector<std::string> header{"type"};
    for (const InputField &f : kInputFields) header.push_back(f.name);
    return CsvLine(header);
}

std::string RowLine(const DamParams &dam) {
    // The type goes out as its number, on the scale ReadDamType reads back.
    std::vector<std::string> row{std::to_string(DamTypeNumber(dam.DamType))};
    for (const InputField &f : kInputFields) row.push_back(numtext::ExactText(dam.*f.member));
    return CsvLine(row);
}

}  // namespace

std::string DamFileText(const DamParams &dam) { return HeaderLine() + RowLine(dam); }

std::string DamFileText(const std::vector<DamParams> &dams) {
    std::string text = HeaderLine();
    for (const DamParams &dam : dams) text += RowLine(dam);
    return text;
}

std::optional<std::string> ReadDamFileRows(const std::string &path, std::vector<DamFileRow> &rows) {
    FileIn file;
    if (!file.Open(path)) return "не удалось открыть файл: " + file.Error();
    CsvReader csv([&file](char *buffer, std::size_t size) { return file.Read(buffer, size); });
    CaseReader reader(csv);
    // A source read error looks like the end of input to the reader, so whatever the reader then
    // concluded gives way to the file's own error.
    auto failure = [&file](const std::string &message) -> std::string {
        return file.Failed() ? "не удалось прочитать файл: " + file.Error() : message;
    };
    if (const auto problem = reader.ReadHeader()) return failure(problem->message);
    std::vector<DamFileRow> read;
    for (DamCase row; reader.Next(row);) {
        // Unlike a batch, where a bad cell only marks its row, here the first unreadable cell ends
        // the reading with its line and column.
        if (!row.inputsKnown) return row.status;
        // Checked before storing, so the row past the limit is refused with its own line.
        if (read.size() == kMostDamFileRows)
            return "строка " + std::to_string(row.number) + ": в файле больше " + std::to_string(kMostDamFileRows) +
                   " строк данных";
        read.push_back({row.number, row.dam});
    }
    if (reader.Problem()) return failure(reader.Problem()->message);
    // A read error can end the loop with no reader problem; failure("") then reports the file's
    // error.
    if (file.Failed()) return failure("");
    // A header with no rows below it.
    if (read.empty()) return "в файле нет строки данных";
    // `rows` changes only on success; the rows are gathered in `read` until then.
    rows = std::move(read);
    return std::nullopt;
}

std::optional<std::string> ReadDamFile(const std::string &path, DamParams &dam) {
    std::vector<DamFileRow> rows;
    if (auto problem = ReadDamFileRows(path, rows)) return problem;
    // The second data row's line is given as the place where the extra dam starts.
    if (rows.size() > 1) return "строка " + std::to_string(rows[1].line) + ": в файле больше одной строки данных";
    // rows holds at least one dam, since ReadDamFileRows refuses a file without data rows.
    dam = rows.front().dam;
    return std::nullopt;
}
