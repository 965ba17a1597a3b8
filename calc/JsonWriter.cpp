// Exact numbers and valid UTF-8 in JSON for tervin-calc.
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>

#include "platform/NumText.h"

// Builds the object field by field in a fixed order: "case", "type", every input of kInputFields,
// then every result of kResultFields, each read through its pointer to member. When the row's
// inputs are unknown, "type" and every input are null together, while each result is nulled on its
// own by ResultKnown.
std::string JsonRow(const CaseRow &row, bool fem, bool safety) {
    std::string out = "{\"case\":" + std::to_string(row.number);
    out += ",\"type\":" + (row.inputsKnown ? std::to_string(DamTypeNumber(row.dam.DamType)) : std::string("null"));
    for (const InputField &in : kInputFields)
        out += ",\"" + std::string(in.name) + "\":" + (row.inputsKnown ? JsonNumber(row.dam.*in.member) : "null");
    for (const ResultField &r : kResultFields)
        out += ",\"" + std::string(r.name) + "\":" + (ResultKnown(row, r) ? JsonNumber(row.res.*r.member) : "null");
    // "fem" and "safety" appear only when asked for, so all rows of one output share the same
    // keys; a row without the check still gets the key, as null.
    if (fem) out += ",\"fem\":" + (row.fem ? FemJson(row.res, *row.fem) : std::string("null"));
    if (safety) out += ",\"safety\":" + (row.safety ? SafetyJson(*row.safety) : std::string("null"));
    // "status" is always a string, while "plausibility" turns null when its text is empty.
    const std::string plausibility = RowPlausibility(row);
    return out + ",\"status\":" + JsonString(row.status) +
           ",\"plausibility\":" + (plausibility.empty() ? std::string("null") : JsonString(plausibility)) + "}";
}

// Unlike JsonRow, the object ends with a newline, and "warning" is left out entirely when empty
// while "plausibility" is always present. femJson and safetyJson are spliced in as they are, so
// they must already be JSON, as FemJson and SafetyJson return.
std::string ResultsJson(const SeepageResults &res, bool extentsKnown, const std::string &warning,
                        const std::string &plausibility, const std::string &femJson, const std::string &safetyJson) {
    std::string out = "{";
    for (const ResultField &r : kResultFields) {
        // `out` starts as "{", so a size above 1 means a field is already written and a comma is
        // due.
        if (out.size() > 1) out += ",";
        // Only the plot extents depend on extentsKnown: with it false, an extent field is written
        // as null and every other result still as its number.
        out += JsonString(r.name) + ":" + (extentsKnown || !IsPlotExtent(r) ? JsonNumber(res.*r.member) : "null");
    }
    if (!warning.empty()) out += ",\"warning\":" + JsonString(warning);
    out += ",\"plausibility\":" + (plausibility.empty() ? std::string("null") : JsonString(plausibility));
    if (!femJson.empty()) out += ",\"fem\":" + femJson;
    if (!safetyJson.empty()) out += ",\"safety\":" + safetyJson;
    return out + "}\n";
}

std::string FemJson(const SeepageResults &res, const FemFigures &fem) {
    // A failed check yields {"error": …} and none of the figures.
    if (!fem.error.empty()) return "{\"error\":" + JsonString(fem.error) + "}";
    std::string out = "{";
    // Each figure is either a real number (through `real`) or a whole count (through `count`)
    // written with std::to_string. The trailing comma is always right, because "differencePercent"
    // follows.
    for (const FemFigureName &f : kFemFigureNames)
        out += JsonString(f.json) + ":" + (f.real ? JsonNumber(fem.*f.real) : std::to_string(fem.*f.count)) + ",";
    out += "\"differencePercent\":{";
    // Comparing the entry's address with the array's start leaves the comma off the first entry
    // only. Each value is PercentDifference between the FEM figure and the matching closed-form
    // result.
    for (const FemCompared &c : kFemCompared)
        out += std::string(&c == kFemCompared ? "" : ",") + JsonString(c.name) + ":" +
               JsonNumber(PercentDifference(fem.*c.fem, res.*c.closed));
    out += "},\"phreatic\":[";
    // One {"x","y"} object per phreatic point, comma-joined; an empty line gives [].
    for (std::size_t i = 0; i < fem.phreatic.size(); ++i)
        out += std::string(i ? "," : "") + "{\"x\":" + JsonNumber(fem.phreatic[i].x) +
               ",\"y\":" + JsonNumber(fem.phreatic[i].y) + "}";
    return out + "]}";
}

// The object's "ensured" comes from check.Ensured(). In each row, "ensured" is null when the
// criterion was not compared, "note" is null when empty, "x" is null when the row has no place,
// and the soil is written as its class key.
std::string SafetyJson(const StrengthCheck &check) {
    std::string out = "{\"source\":" + JsonString(check.fromCheck ? "fem" : "formulas") +
                      ",\"structureClass\":" + std::to_string(check.structureClass) +
                      ",\"reliability\":" + JsonNumber(check.reliability) +
                      ",\"safetyFactor\":" + JsonNumber(check.safetyFactor) +
                      ",\"ensured\":" + (check.Ensured() ? "true" : "false") +
                      ",\"complete\":" + (check.complete ? "true" : "false") +
                      ",\"summary\":" + JsonString(check.summary) + ",\"rows\":[";
    for (std::size_t i = 0; i < check.rows.size(); ++i) {
        const StrengthRow &r = check.rows[i];
        out += std::string(i ? "," : "") + "{\"key\":" + JsonString(r.key) + ",\"name\":" + JsonString(r.name) +
               ",\"soil\":" + JsonString(SoilClassOf(r.soil).key) + ",\"gradient\":" + JsonNumber(r.gradient) +
               ",\"critical\":" + JsonNumber(r.critical) + ",\"userCritical\":" + (r.userCritical ? "true" : "false") +
               ",\"allowable\":" + JsonNumber(r.allowable) + ",\"margin\":" + JsonNumber(r.margin) +
               ",\"ensured\":" + (r.known ? (r.ok ? "true" : "false") : "null") +
               ",\"note\":" + (r.note.empty() ? std::string("null") : JsonString(r.note)) +
               ",\"x\":" + (r.placed ? JsonNumber(r.at) : std::string("null")) + "}";
    }
    return out + "]}";
}

// Each point goes on its own line, written with numtext::ExactText; with no points the result is
// "[\n]\n".
std::string CurveJson(const std::vector<seepage::CurvePoint> &points) {
    std::string out = "[";
    for (std::size_t i = 0; i < points.size(); ++i)
        out += std::string(i ? ",\n" : "\n") + "{\"x\":" + numtext::ExactText(points[i].x) +
               ",\"y\":" + numtext::ExactText(points[i].y) + "}";
    return out + "\n]\n";
}
