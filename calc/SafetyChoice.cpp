// The command line's choices for the strength check laid over a dam's defaults.
#include "SafetyChoice.h"

#include <algorithm>

namespace {

// What a dam without the zone lacks, in the genitive.
const char *Lacking(SoilZone zone) {
    switch (zone) {
    case SoilZone::Body: return "тела плотины";
    case SoilZone::Screen: return "экрана";
    case SoilZone::Blanket: return "понура";
    case SoilZone::Cutoff: return "зуба";
    case SoilZone::Layer1:
    case SoilZone::Layer2: return "проницаемого основания";
    }
    return "";
}

}  // namespace

StrengthOptions SafetyChoice::For(const DamParams &dam) const {
    StrengthOptions o = DefaultStrengthOptions(dam);
    for (std::size_t z = 0; z < soil.size(); ++z)
        if (soil[z]) o.soil[z] = *soil[z];
    if (structureClass) o.structureClass = structureClass;
    if (safetyFactor > 0) o.safetyFactor = safetyFactor;
    o.criticalAverage = criticalAverage;
    o.criticalHeave = criticalHeave;
    return o;
}

std::optional<std::string> SafetyChoice::ZoneMissing(DamType type) const {
    const std::vector<SoilZone> zones = SoilZonesOf(type);
    for (int z = 0; z < kSoilZoneCount; ++z) {
        const SoilZone zone = static_cast<SoilZone>(z);
        if (std::find(zones.begin(), zones.end(), zone) != zones.end()) continue;
        const std::string what =
            std::string(" — у плотины типа ") + std::to_string(DamTypeNumber(type)) + " нет " + Lacking(zone);
        if (soil[static_cast<std::size_t>(z)]) return std::string("--soil-") + SoilZoneKey(zone) + what;
        if (criticalAverage[static_cast<std::size_t>(z)] > 0)
            return std::string("--critical-") + SoilZoneKey(zone) + what;
    }
    return std::nullopt;
}
