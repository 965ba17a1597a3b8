// tervin-calc's JSON output: strings, one dam's results, rows of dams, and the curve table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CaseRow.h"
#include "FemFigures.h"
#include "safety/SeepageStrength.h"
#include "datafiles/Json.h"
#include "seepage/Seepage.h"

// One dam of a batch or a sweep as a JSON object; numbers exact, unknown values null; "fem" and
// "safety" when asked for (null for a dam not computed).
std::string JsonRow(const CaseRow &row, bool fem = false, bool safety = false);

// One computed dam as a JSON object: every result, null for the extents when they are not
// known, the warning when there is one, "plausibility" (the warning's text, or null), and the
// objects "fem" and "safety" when they are given.
std::string ResultsJson(const SeepageResults &res, bool extentsKnown, const std::string &warning,
                        const std::string &plausibility, const std::string &femJson = {},
                        const std::string &safetyJson = {});

// The object "fem": every figure of the check, the phreatic line and the differences in per cent
// (null where the closed-form value is 0); {"error": …} when the check was not done.
std::string FemJson(const SeepageResults &res, const FemFigures &fem);

// The object "safety": where the gradients came from, the class, γn and safety factor, whether
// the strength is ensured (every criterion compared, none failing) and whether every criterion
// was compared, the summing-up line, and the rows; a value that is no finite number (a margin at gradient 0, a
// criterion without gradient) is null.
std::string SafetyJson(const StrengthCheck &check);

std::string CurveJson(const std::vector<seepage::CurvePoint> &points);
