// Running the finite element check for tervin-calc and writing its figures.
#include "FemColumns.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

#include "JsonWriter.h"
#include "platform/NumText.h"

namespace {

std::string Number(double v) { return numtext::ExactText(v); }

// The figures that both methods give, under the names the closed-form results have.
struct Compared {
    const char *name;
    const char *caption;
    double SeepageResults::*closed;
    double FemFigures::*fem;
};

const Compared kCompared[] = {
    {"ExitHeight", "Высота выхода на низовой откос, м", &SeepageResults::ExitHeight, &FemFigures::ExitHeight},
    {"QBody", "Расход через тело плотины, м3/сут.", &SeepageResults::QBody, &FemFigures::QBody},
    {"QFound", "Расход под телом плотины, м3/сут.", &SeepageResults::QFound, &FemFigures::QFound},
    {"QTotal", "Общий расход, м3/сут.", &SeepageResults::QTotal, &FemFigures::QTotal},
};

struct Figure {
    const char *name;
    double FemFigures::*member;
};

const Figure kFigures[] = {
    {"QBody", &FemFigures::QBody},           {"QFound", &FemFigures::QFound},
    {"QTotal", &FemFigures::QTotal},         {"QIn", &FemFigures::QIn},
    {"QOut", &FemFigures::QOut},             {"QSeepageFace", &FemFigures::QSeepageFace},
    {"ExitHeight", &FemFigures::ExitHeight}, {"elementSize", &FemFigures::elementSize},
    {"domainLeft", &FemFigures::domainLeft}, {"domainRight", &FemFigures::domainRight},
    {"transition", &FemFigures::transition}, {"massBalanceError", &FemFigures::massBalanceError},
};

struct Count {
    const char *name;
    int FemFigures::*member;
};

const Count kCounts[] = {
    {"nodeCount", &FemFigures::nodeCount},
    {"elementCount", &FemFigures::elementCount},
    {"iterations", &FemFigures::iterations},
};

std::string Padded(const std::string &text, std::size_t width) {
    std::size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars < width ? text + std::string(width - chars, ' ') : text + " ";
}

std::string Scientific(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1e", v);
    return buf;
}

std::string Percent(double v) { return std::isfinite(v) ? numtext::FormatFixed(v, 10, 1) : std::string(10 - 1, ' ') + "—"; }

}  // namespace

fem::FemOptions FemOptionsOf(const FemSettings &settings) {
    fem::FemOptions options;
    options.elementSize = settings.elementSize;
    options.upstreamExtent = settings.extent;
    options.downstreamExtent = settings.extent;
    return options;
}

FemFigures RunFem(const DamParams &dam, const FemSettings &settings) {
    FemFigures f;
    const fem::FemOptions options = FemOptionsOf(settings);
    try {
        const fem::FemResult r = fem::CheckSection(dam, options);
        f.QBody = r.QBody;
        f.QFound = r.QFound;
        f.QTotal = r.QTotal;
        f.QIn = r.QIn;
        f.QOut = r.QOut;
        f.QSeepageFace = r.QSeepageFace;
        f.ExitHeight = r.ExitHeight;
        f.elementSize = r.elementSize;
        f.domainLeft = r.domainLeft;
        f.domainRight = r.domainRight;
        f.transition = r.transition;
        f.massBalanceError = r.massBalanceError;
        f.nodeCount = r.nodeCount;
        f.elementCount = r.elementCount;
        f.iterations = r.iterations;
        f.phreatic = r.phreatic;
    } catch (const fem::FemError &e) {
        f.error = std::string("Проверка МКЭ не выполнена: ") + e.what();
    }
    return f;
}

double PercentDifference(double fem, double closed) {
    if (closed == 0) return std::numeric_limits<double>::quiet_NaN();
    return (fem - closed) / std::fabs(closed) * 100;
}

std::string FemHumanTable(const SeepageResults &res, const FemFigures &fem) {
    constexpr std::size_t kCaption = 36;
    std::string out = "\nПроверка методом конечных элементов (МКЭ):\n";
    out += Padded("", kCaption) + "  Формулы       МКЭ  Разница, %\n";
    for (const Compared &c : kCompared)
        out += Padded(c.caption, kCaption) + numtext::FormatFixed(res.*c.closed, 9, 3) +
               numtext::FormatFixed(fem.*c.fem, 10, 3) + "  " + Percent(PercentDifference(fem.*c.fem, res.*c.closed)) + "\n";
    out += "Сетка: " + std::to_string(fem.nodeCount) + " узлов, " + std::to_string(fem.elementCount) +
           " элементов, размер " + numtext::FormatFixed(fem.elementSize, 1, 3) + " м; итераций " +
           std::to_string(fem.iterations) + "; невязка баланса " + Scientific(fem.massBalanceError) + " от расхода\n";
    return out;
}

std::string FemJson(const SeepageResults &res, const FemFigures &fem) {
    if (!fem.error.empty()) return "{\"error\":" + JsonString(fem.error) + "}";
    std::string out = "{";
    for (const Figure &f : kFigures) out += JsonString(f.name) + ":" + JsonNumber(fem.*f.member) + ",";
    for (const Count &c : kCounts) out += JsonString(c.name) + ":" + std::to_string(fem.*c.member) + ",";
    out += "\"differencePercent\":{";
    for (const Compared &c : kCompared)
        out += std::string(&c == kCompared ? "" : ",") + JsonString(c.name) + ":" +
               JsonNumber(PercentDifference(fem.*c.fem, res.*c.closed));
    out += "},\"phreatic\":[";
    for (std::size_t i = 0; i < fem.phreatic.size(); ++i)
        out += std::string(i ? "," : "") + "{\"x\":" + JsonNumber(fem.phreatic[i].x) + ",\"y\":" + JsonNumber(fem.phreatic[i].y) + "}";
    return out + "]}";
}

std::vector<std::string> FemColumnNames() {
    std::vector<std::string> names;
    for (const Compared &c : kCompared) names.push_back(std::string("Fem") + c.name);
    for (const Compared &c : kCompared) names.push_back(std::string("Fem") + c.name + "DiffPercent");
    names.insert(names.end(), {"FemNodes", "FemElements", "FemIterations", "FemMassBalanceError"});
    return names;
}

std::vector<std::string> FemCells(const SeepageResults &res, const FemFigures *fem) {
    const std::size_t columns = FemColumnNames().size();
    if (!fem || !fem->error.empty()) return std::vector<std::string>(columns);
    std::vector<std::string> cells;
    for (const Compared &c : kCompared) cells.push_back(Number(fem->*c.fem));
    for (const Compared &c : kCompared) {
        const double d = PercentDifference(fem->*c.fem, res.*c.closed);
        cells.push_back(std::isfinite(d) ? Number(d) : "");
    }
    cells.push_back(std::to_string(fem->nodeCount));
    cells.push_back(std::to_string(fem->elementCount));
    cells.push_back(std::to_string(fem->iterations));
    cells.push_back(Number(fem->massBalanceError));
    return cells;
}
