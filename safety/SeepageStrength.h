// The seepage strength check: soil classes and their critical gradients, the structure's class,
// and the table of gradients found against the allowable ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/SeepageGradients.h"

enum class SoilClass : std::uint8_t { Clay, Loam, SandyLoam, CoarseSand, MediumSand, FineSand, Gravel };
inline constexpr int kSoilClassCount = 7;

// One row of the soil table, with the source of its values.
struct SoilClassRow {
    SoilClass soil;
    const char *name;      // as the windows and the report show it, Russian
    const char *key;       // as the command line takes it
    double criticalAverage;  // critical average gradient of a foundation zone, dimensionless
    double particleDensity;  // Gs, dimensionless
    double porosity;         // n, dimensionless
    const char *source;
};
const std::array<SoilClassRow, kSoilClassCount> &SoilClasses();
const SoilClassRow &SoilClassOf(SoilClass soil);

// Structure classes I–IV.
inline constexpr int kMinStructureClass = 1, kMaxStructureClass = 4;

struct StrengthOptions {
    std::array<SoilClass, kSoilZoneCount> soil{};  // per SoilZone
    int structureClass = 0;                        // 1–4; 0: the default
    double safetyFactor = 0;                       // against heave; 0: the default
    // A user's critical average gradient per zone and critical heave gradient; 0: the table's.
    std::array<double, kSoilZoneCount> criticalAverage{};
    double criticalHeave = 0;
};

// One criterion of the table.
struct StrengthRow {
    std::string name;  // the zone or the criterion, Russian
    double gradient = 0, critical = 0, allowable = 0;
    double margin = 0;  // allowable / gradient − 1; negative: not ensured
    bool ok = true;
};

struct StrengthCheck {
    std::vector<StrengthRow> rows;
    bool ok = true;
    std::string summary;  // "Фильтрационная прочность обеспечена" or which zone fails and by how much
};

// The zones the dam type has, in SoilZone order, and a zone's name as the windows show it.
std::vector<SoilZone> SoilZonesOf(DamType type);
const char *SoilZoneName(SoilZone zone);

// The defaults for `dam`: each zone's soil class from its permeability, the default structure
// class and safety factor, no critical value of the user's.
StrengthOptions DefaultStrengthOptions(const DamParams &dam);

// The gradients the formulas give without the check: the average gradient under the dam for the
// types on a pervious foundation (the head drop over the underground flow path).
SeepageGradients FormulaGradients(const DamParams &dam);

StrengthCheck CheckStrength(const DamParams &dam, const SeepageGradients &gradients, const StrengthOptions &options);
