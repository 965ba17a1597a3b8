// The finite element check's figures as text and CSV cells.
#include "FemColumns.h"
#include "Padded.h"

#include <cmath>
#include <cstdio>

#include "platform/NumText.h"

namespace {

std::string Number(double v) { return numtext::ExactText(v); }

std::string Scientific(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1e", v);
    return buf;
}

std::string Percent(double v) {
    return std::isfinite(v) ? numtext::FormatFixed(v, 10, 1) : std::string(10 - 1, ' ') + "—";
}

}  // namespace

std::string FemHumanTable(const SeepageResults &res, const FemFigures &fem) {
    constexpr std::size_t kCaption = 36;
    std::string out = "\nПроверка методом конечных элементов (МКЭ):\n";
    out += Padded("", kCaption) + "  Формулы       МКЭ  Разница, %\n";
    // A space before each figure: one too wide for its column must not run into its neighbour.
    for (const FemCompared &c : kFemCompared)
        out += Padded(c.caption, kCaption) + " " + numtext::FormatFixed(res.*c.closed, 8, 3) + " " +
               numtext::FormatFixed(fem.*c.fem, 9, 3) + "  " + Percent(PercentDifference(fem.*c.fem, res.*c.closed)) +
               "\n";
    out += "Сетка: " + std::to_string(fem.nodeCount) + " узлов, " + std::to_string(fem.elementCount) +
           " элементов, размер " + numtext::FormatFixed(fem.elementSize, 1, 3) + " м; итераций " +
           std::to_string(fem.iterations) + "; невязка баланса " + Scientific(fem.massBalanceError) + " от расхода\n";
    out += "Высота выхода МКЭ найдена между узлами откоса, отстоящими по высоте на " +
           numtext::FormatFixed(fem.exitHeightResolution, 1, 3) + " м\n";
    return out;
}

std::vector<std::string> FemColumnNames() {
    std::vector<std::string> names;
    for (const FemCompared &c : kFemCompared) names.push_back(std::string("Fem") + c.name);
    for (const FemCompared &c : kFemCompared) names.push_back(std::string("Fem") + c.name + "DiffPercent");
    for (const FemFigureName &f : kFemFigureNames)
        if (f.csv) names.push_back(f.csv);
    return names;
}

std::vector<std::string> FemCells(const SeepageResults &res, const FemFigures *fem) {
    const std::size_t columns = FemColumnNames().size();
    if (!fem || !fem->error.empty()) return std::vector<std::string>(columns);
    std::vector<std::string> cells;
    for (const FemCompared &c : kFemCompared) cells.push_back(Number(fem->*c.fem));
    for (const FemCompared &c : kFemCompared) {
        const double d = PercentDifference(fem->*c.fem, res.*c.closed);
        cells.push_back(std::isfinite(d) ? Number(d) : "");
    }
    for (const FemFigureName &f : kFemFigureNames)
        if (f.csv) cells.push_back(f.real ? Number(fem->*f.real) : std::to_string(fem->*f.count));
    return cells;
}
