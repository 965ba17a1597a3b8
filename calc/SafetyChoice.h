// What the command line asks of the seepage strength check, over each dam's own defaults.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "safety/SeepageStrength.h"
#include "seepage/DamParams.h"

// The soils, class, safety factor and critical values given as options; what is not given comes
// from the dam (DefaultStrengthOptions), so that a batch's rows each keep their own.
struct SafetyChoice {
    std::array<std::optional<SoilClass>, kSoilZoneCount> soil;
    int structureClass = 0;                                // 0: the default
    double safetyFactor = 0;                               // 0: the default
    std::array<double, kSoilZoneCount> criticalAverage{};  // 0: the table's
    double criticalHeave = 0;                              // 0: the table's

    // The options of the check for `dam`.
    StrengthOptions For(const DamParams &dam) const;
    // The option naming a zone that `dam` does not have (as "--soil-screen"), with the Russian
    // reason; nullopt when every zone named is there. `layersVary`: the foundation layers'
    // thicknesses change from dam to dam (a sweep of one), so only the type can lack them.
    std::optional<std::string> ZoneMissing(const DamParams &dam, bool layersVary = false) const;
};
