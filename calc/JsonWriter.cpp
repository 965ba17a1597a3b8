// Exact numbers and valid UTF-8 in JSON for tervin-calc.
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>

#include "platform/NumText.h"

namespace {

struct Figure {
    const char *name;
    double FemFigures::*member;
};

const Figure kFigures[] = {
    {"QBody", &FemFigures::QBody},
    {"QFound", &FemFigures::QFound},
    {"QTotal", &FemFigures::QTotal},
    {"QIn", &FemFigures::QIn},
    {"QOut", &FemFigures::QOut},
    {"QSeepageFace", &FemFigures::QSeepageFace},
    {"ExitHeight", &FemFigures::ExitHeight},
    {"elementSize", &FemFigures::elementSize},
    {"domainLeft", &FemFigures::domainLeft},
    {"domainRight", &FemFigures::domainRight},
    {"transition", &FemFigures::transition},
    {"massBalanceError", &FemFigures::massBalanceError},
    {"exitHeightResolution", &FemFigures::exitHeightResolution},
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

}  // namespace

std::string JsonRow(const CaseRow &row, bool fem) {
    std::string out = "{\"case\":" + std::to_string(row.number);
    out += ",\"type\":" + (row.inputsKnown ? std::to_string(DamTypeNumber(row.dam.DamType)) : std::string("null"));
    for (const InputField &in : kInputFields)
        out += ",\"" + std::string(in.name) + "\":" + (row.inputsKnown ? JsonNumber(row.dam.*in.member) : "null");
    for (const ResultField &r : kResultFields)
        out += ",\"" + std::string(r.name) + "\":" + (ResultKnown(row, r) ? JsonNumber(row.res.*r.member) : "null");
    if (fem) out += ",\"fem\":" + (row.fem ? FemJson(row.res, *row.fem) : std::string("null"));
    const std::string plausibility = RowPlausibility(row);
    return out + ",\"status\":" + JsonString(row.status) +
           ",\"plausibility\":" + (plausibility.empty() ? std::string("null") : JsonString(plausibility)) + "}";
}

std::string ResultsJson(const SeepageResults &res, bool extentsKnown, const std::string &warning,
                        const std::string &plausibility, const std::string &femJson) {
    std::string out = "{";
    for (const ResultField &r : kResultFields) {
        if (out.size() > 1) out += ",";
        out += JsonString(r.name) + ":" + (extentsKnown || !IsPlotExtent(r) ? JsonNumber(res.*r.member) : "null");
    }
    if (!warning.empty()) out += ",\"warning\":" + JsonString(warning);
    out += ",\"plausibility\":" + (plausibility.empty() ? std::string("null") : JsonString(plausibility));
    if (!femJson.empty()) out += ",\"fem\":" + femJson;
    return out + "}\n";
}

std::string FemJson(const SeepageResults &res, const FemFigures &fem) {
    if (!fem.error.empty()) return "{\"error\":" + JsonString(fem.error) + "}";
    std::string out = "{";
    for (const Figure &f : kFigures) out += JsonString(f.name) + ":" + JsonNumber(fem.*f.member) + ",";
    for (const Count &c : kCounts) out += JsonString(c.name) + ":" + std::to_string(fem.*c.member) + ",";
    out += "\"differencePercent\":{";
    for (const FemCompared &c : kFemCompared)
        out += std::string(&c == kFemCompared ? "" : ",") + JsonString(c.name) + ":" +
               JsonNumber(PercentDifference(fem.*c.fem, res.*c.closed));
    out += "},\"phreatic\":[";
    for (std::size_t i = 0; i < fem.phreatic.size(); ++i)
        out += std::string(i ? "," : "") + "{\"x\":" + JsonNumber(fem.phreatic[i].x) +
               ",\"y\":" + JsonNumber(fem.phreatic[i].y) + "}";
    return out + "]}";
}

std::string CurveJson(const std::vector<seepage::CurvePoint> &points) {
    std::string out = "[";
    for (std::size_t i = 0; i < points.size(); ++i)
        out += std::string(i ? ",\n" : "\n") + "{\"x\":" + numtext::ExactText(points[i].x) +
               ",\"y\":" + numtext::ExactText(points[i].y) + "}";
    return out + "\n]\n";
}
