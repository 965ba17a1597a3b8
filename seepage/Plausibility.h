// The plausibility check: what makes a computed dam's results meaningless though nothing refused them.
#pragma once

#include <string>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// The input form and the command line refuse only what the formulas cannot take (a zero height, a
// zero level, a layer without permeability); everything else is computed. Some of it is no dam:
// a negative dimension, a reservoir above the crest, a tailwater above the headwater, a pervious
// foundation without thickness, a dry screen. This names each such finding, in Russian, in the
// order the inputs are listed, and then any result that came out negative or not a number.
// `results` may be null to judge the inputs alone. The dam may be the one the computation left,
// with kZeroGuard in place of a zero: that counts as the zero it was. Nothing is changed: the findings sit beside
// the results, which keep every digit the formulas give.
std::vector<std::string> PlausibilityFindings(const DamParams &dam, const SeepageResults *results);

// The findings as one Russian sentence for a warning line, a report or a CSV cell; empty when
// there are none.
std::string PlausibilityText(const std::vector<std::string> &findings);

// Both at once.
inline std::string PlausibilityWarning(const DamParams &dam, const SeepageResults *results) {
    return PlausibilityText(PlausibilityFindings(dam, results));
}
