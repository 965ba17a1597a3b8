// Exact numbers in CSV lines for tervin-calc.
#include "CsvWriter.h"

#include "Csv.h"
#include "UserText.h"
#include "platform/NumText.h"

std::string CsvRowsHeader() {
    std::vector<std::string> h{"case", "type"};
    for (const InputField &f : kInputFields) h.push_back(f.name);
    for (const ResultField &r : kResultFields) h.push_back(r.name);
    h.push_back("status");
    return CsvLine(h);
}

std::string CsvRow(const CaseRow &row) {
    std::vector<std::string> f{std::to_string(row.number)};
    f.push_back(row.inputsKnown ? std::to_string(DamTypeNumber(row.dam.DamType)) : "");
    for (const InputField &in : kInputFields) f.push_back(row.inputsKnown ? numtext::ExactText(row.dam.*in.member) : "");
    for (const ResultField &r : kResultFields) f.push_back(ResultKnown(row, r) ? numtext::ExactText(row.res.*r.member) : "");
    f.push_back(ValidUtf8(row.status));
    return CsvLine(f);
}

std::string CurveCsv(const std::vector<seepage::CurvePoint> &points) {
    std::string out = CsvLine({"x", "y"});
    for (const auto &p : points) out += CsvLine({numtext::ExactText(p.x), numtext::ExactText(p.y)});
    return out;
}
