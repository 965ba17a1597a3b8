// The seepage strength check's table as text for people and as the batch's CSV columns.
#pragma once

#include <string>
#include <vector>

#include "safety/SeepageStrength.h"

// The table of criteria (gradient, critical, allowable, margin, verdict) and the summing-up line;
// `femRan`: the finite element check was run (and gave no gradients when the check has the formulas').
std::string SafetyHumanTable(const StrengthCheck &check, bool femRan = false);

// The batch's strength columns: their names, and a row's cells (empty for a dam not checked,
// and for the criteria the dam has no gradient for or does not have).
std::vector<std::string> SafetyColumnNames();
std::vector<std::string> SafetyCells(const StrengthCheck *check);

// The criteria in the order the CSV columns and JSON list them: the zones' keys, then "exit"
// and "heave".
const std::vector<std::string> &SafetyCriterionKeys();
