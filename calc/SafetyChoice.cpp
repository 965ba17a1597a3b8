// The command line's choices for the strength check laid over a dam's defaults.
#include "SafetyChoice.h"

#include <algorithm>

namespace {

// What a dam without the zone lacks, in the genitive.
const char *Lacking(SoilZone zone) {
    // Both foundation layers give the same phrase. The empty return after the switch covers a
    // value outside the enumerators.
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

// Starts from the dam's own defaults and overrides only what was given: a zone's soil when set,
// the class when nonzero, the factor when positive. The critical values are copied as they are,
// since a 0 in them already means the table's value.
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

// When layersVary, only the type's zones count; otherwise the dam's own, so a layer of zero
// thickness counts as absent. Zones are checked in enum order, and the first one named by an
// option but absent is reported, --soil before --critical. Example: the type has Layer2 but this
// dam does not, and a --soil option names it, giving "--soil-" plus that zone's key plus " — у
// плотины нет второго слоя основания".
std::optional<std::string> SafetyChoice::ZoneMissing(const DamParams &dam, bool layersVary) const {
    const std::vector<SoilZone> ofType = SoilZonesOf(dam.DamType);
    const std::vector<SoilZone> zones = layersVary ? ofType : SoilZonesOf(dam);
    auto has = [](const std::vector<SoilZone> &in, SoilZone zone) {
        return std::find(in.begin(), in.end(), zone) != in.end();
    };
    for (int z = 0; z < kSoilZoneCount; ++z) {
        const SoilZone zone = static_cast<SoilZone>(z);
        if (has(zones, zone)) continue;
        // The type has the layer, this dam has it of no thickness.
        const std::string what = has(ofType, zone)
                                     ? std::string(" — у плотины нет ") +
                                           (zone == SoilZone::Layer1 ? "первого" : "второго") + " слоя основания"
                                     : std::string(" — у плотины типа ") + std::to_string(DamTypeNumber(dam.DamType)) +
                                           " нет " + Lacking(zone);
        if (soil[static_cast<std::size_t>(z)]) return std::string("--soil-") + SoilZoneKey(zone) + what;
        if (criticalAverage[static_cast<std::size_t>(z)] > 0)
            return std::string("--critical-") + SoilZoneKey(zone) + what;
    }
    return std::nullopt;
}
