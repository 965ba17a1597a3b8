// The seepage strength check's tables and comparison.
#include "safety/SeepageStrength.h"

StrengthCheck CheckStrength(const DamParams &, const SeepageGradients &, const StrengthOptions &) { return {}; }
std::vector<SoilZone> SoilZonesOf(DamType) { return {}; }
const char *SoilZoneName(SoilZone) { return ""; }
StrengthOptions DefaultStrengthOptions(const DamParams &) { return {}; }
SeepageGradients FormulaGradients(const DamParams &) { return {}; }
