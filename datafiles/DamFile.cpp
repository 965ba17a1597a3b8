// Dam files through the batch's CSV reader and cell rules.
#include "DamFile.h"

#include <vector>

#include "CaseReader.h"
#include "Csv.h"
#include "platform/FileIn.h"
#include "platform/NumText.h"

std::string DamFileText(const DamParams &dam) {
    std::vector<std::string> header{"type"}, row{std::to_string(DamTypeNumber(dam.DamType))};
    for (const InputField &f : kInputFields) {
        header.push_back(f.name);
        row.push_back(numtext::ExactText(dam.*f.member));
    }
    return CsvLine(header) + CsvLine(row);
}

std::optional<std::string> ReadDamFile(const std::string &path, DamParams &dam) {
    FileIn file;
    if (!file.Open(path)) return "не удалось открыть файл: " + file.Error();
    CsvReader csv([&file](char *buffer, std::size_t size) { return file.Read(buffer, size); });
    CaseReader reader(csv);
    auto failure = [&file](const std::string &message) -> std::string {
        return file.Failed() ? "не удалось прочитать файл: " + file.Error() : message;
    };
    if (const auto problem = reader.ReadHeader()) return failure(problem->message);
    DamCase row;
    if (!reader.Next(row)) {
        if (reader.Problem()) return failure(reader.Problem()->message);
        return failure("в файле нет строки данных");
    }
    if (!row.inputsKnown) return row.status;
    DamCase more;
    if (reader.Next(more)) return "строка " + std::to_string(more.number) + ": в файле больше одной строки данных";
    if (reader.Problem()) return failure(reader.Problem()->message);
    if (file.Failed()) return failure("");
    dam = row.dam;
    return std::nullopt;
}
