// The strength check's table and CSV cells.
#include "SafetyColumns.h"
#include "Padded.h"

#include <cmath>

#include "datafiles/UserText.h"
#include "platform/NumText.h"

namespace {

// A non-finite value shows as a dash right-aligned in the column: width 10 gives nine spaces and
// "—".
std::string Cell(double v, int width, int decimals) {
    return std::isfinite(v) ? numtext::FormatFitted(v, width, decimals)
                            : std::string(static_cast<std::size_t>(width - 1), ' ') + "—";
}

// A non-finite value, such as a margin at gradient 0, leaves the CSV cell empty.
std::string CsvNumber(double v) { return std::isfinite(v) ? numtext::ExactText(v) : ""; }

// "layer1" → "Layer1", for the column names.
std::string Capitalised(const std::string &key) {
    // Only an ASCII lowercase first letter is raised; anything else is returned unchanged.
    std::string text = key;
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Linear search by key; nullptr when the check has no row for that criterion.
const StrengthRow *RowOf(const StrengthCheck &check, const std::string &key) {
    for (const StrengthRow &row : check.rows)
        if (key == row.key) return &row;
    return nullptr;
}

}  // namespace

const std::vector<std::string> &SafetyCriterionKeys() {
    // Built once, on the first call. The order is fixed, with the zones by enum index, then "exit"
    // and "heave", so every CSV row puts the criteria in the same columns.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int z = 0; z < kSoilZoneCount; ++z) k.push_back(SoilZoneKey(static_cast<SoilZone>(z)));
        k.push_back("exit");
        k.push_back("heave");
        return k;
    }();
    return keys;
}

std::string SafetyHumanTable(const StrengthCheck &check, bool femRan) {
    constexpr std::size_t kName = 34, kSoil = 25;
    // The table uses the locale's decimal separator, while the CSV summary is always written with
    // ".".
    const std::string &separator = numtext::DecimalSeparator();
    std::string out = "\nФильтрационная прочность (градиенты ";
    out += check.fromCheck ? "по проверке МКЭ" : "по формулам";
    out += "; класс сооружения " + std::string(StructureClassOf(check.structureClass).roman) +
           ", γn = " + numtext::FormatFixed(check.reliability, 0, 2) + "; коэффициент запаса на выходе " +
           numtext::FormatFixed(check.safetyFactor, 0, 2) + "):\n";
    out += Padded("", kName) + Padded("Грунт", kSoil) + "  Градиент  Критический  Допустимый  Запас, %\n";
    for (const StrengthRow &row : check.rows) {
        // The critical value is followed by "*" when the user gave it, and the margin is shown in
        // per cent with one decimal: 0.253 shows as 25.3.
        out += Padded(row.name, kName) + Padded(SoilClassOf(row.soil).name, kSoil) + Cell(row.gradient, 10, 3) +
               Cell(row.critical, 13, 3) + (row.userCritical ? "*" : " ") + Cell(row.allowable, 11, 3) +
               Cell(row.margin * 100, 10, 1) + "  ";
        out += row.known ? (row.ok ? "обеспечена" : "не обеспечена") : "не проверена";
        // The position is printed only for a row that was compared and has a place.
        if (row.known && row.placed) out += " (x = " + numtext::FormatFixed(row.at, 0, 2) + " м)";
        out += "\n";
    }
    bool user = false;
    // The footnote is printed once, and only when at least one row has a user critical value.
    for (const StrengthRow &row : check.rows) user = user || row.userCritical;
    if (user) out += "* критическое значение задано пользователем\n";
    // The rows say only that they were not checked; why is the same for all of them.
    if (!check.complete)
        out += check.fromCheck ? "Для непроверенных критериев проверка МКЭ градиента не дала\n"
               : femRan ? "Непроверенные критерии по формулам не определяются, а проверка МКЭ градиентов не дала\n"
                        : "Непроверенные критерии по формулам не определяются; нужна проверка МКЭ (--fem)\n";
    return out + StrengthSummary(check, separator) + "\n";
}

// The names are four fixed columns, then three per criterion, then the summary, so there are 4 +
// 3·(kSoilZoneCount + 2) + 1 names. Key "layer1" gives SafetyLayer1Gradient, SafetyLayer1Allowable
// and SafetyLayer1Margin.
std::vector<std::string> SafetyColumnNames() {
    std::vector<std::string> names{"SafetySource", "SafetyClass", "SafetyEnsured", "SafetyComplete"};
    for (const std::string &key : SafetyCriterionKeys())
        for (const char *what : {"Gradient", "Allowable", "Margin"})
            names.push_back("Safety" + Capitalised(key) + what);
    names.push_back("SafetySummary");
    return names;
}

std::vector<std::string> SafetyCells(const StrengthCheck *check) {
    // A dam not checked still gets one empty cell per column, so its row keeps the header's width.
    if (!check) return std::vector<std::string>(SafetyColumnNames().size());
    std::vector<std::string> cells{check->fromCheck ? "fem" : "formulas", std::to_string(check->structureClass),
                                   check->Ensured() ? "1" : "0", check->complete ? "1" : "0"};
    for (const std::string &key : SafetyCriterionKeys()) {
        const StrengthRow *row = RowOf(*check, key);
        if (!row) {
            // A criterion the check lacks fills its three columns with empty cells.
            cells.insert(cells.end(), 3, "");
            continue;
        }
        // The gradient and margin are empty for a criterion not compared; the allowable value is
        // written whatever the state, and is empty only when it is not finite.
        cells.push_back(row->known ? CsvNumber(row->gradient) : "");
        cells.push_back(CsvNumber(row->allowable));
        cells.push_back(row->known ? CsvNumber(row->margin) : "");
    }
    cells.push_back(ValidUtf8(StrengthSummary(*check, ".")));
    return cells;
}
