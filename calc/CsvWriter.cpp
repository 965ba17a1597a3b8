// Exact numbers in CSV lines for tervin-calc.
#include "CsvWriter.h"

#include <cmath>

#include "datafiles/Csv.h"
#include "FemColumns.h"
#include "SafetyColumns.h"
#include "datafiles/UserText.h"
#include "platform/NumText.h"

namespace {

// An empty cell for a value that is no finite number, as for one not known.
std::string CsvNumber(double v) { return std::isfinite(v) ? numtext::ExactText(v) : ""; }

}  // namespace

std::string CsvRowsHeader(bool fem, bool safety) {
    std::vector<std::string> h{"case", "type"};
    for (const InputField &f : kInputFields) h.push_back(f.name);
    for (const ResultField &r : kResultFields) h.push_back(r.name);
    if (fem)
        for (const std::string &name : FemColumnNames()) h.push_back(name);
    if (safety)
        for (const std::string &name : SafetyColumnNames()) h.push_back(name);
    h.push_back("status");
    h.push_back("plausibility");
    return CsvLine(h);
}

std::string CsvRow(const CaseRow &row, bool fem, bool safety) {
    std::vector<std::string> f{std::to_string(row.number)};
    f.push_back(row.inputsKnown ? std::to_string(DamTypeNumber(row.dam.DamType)) : "");
    for (const InputField &in : kInputFields) f.push_back(row.inputsKnown ? CsvNumber(row.dam.*in.member) : "");
    for (const ResultField &r : kResultFields) f.push_back(ResultKnown(row, r) ? CsvNumber(row.res.*r.member) : "");
    if (fem)
        for (std::string &cell : FemCells(row.res, row.fem ? &*row.fem : nullptr)) f.push_back(std::move(cell));
    if (safety)
        for (std::string &cell : SafetyCells(row.safety ? &*row.safety : nullptr)) f.push_back(std::move(cell));
    f.push_back(ValidUtf8(row.status));
    f.push_back(RowPlausibility(row));
    return CsvLine(f);
}

std::string CurveCsv(const std::vector<seepage::CurvePoint> &points) {
    std::string out = CsvLine({"x", "y"});
    for (const auto &p : points) out += CsvLine({numtext::ExactText(p.x), numtext::ExactText(p.y)});
    return out;
}
