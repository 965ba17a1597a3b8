// The seepage strength check: soil classes and their critical gradients, the structure's class,
// and the table of gradients found against the allowable ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/SeepageGradients.h"

enum class SoilClass : std::uint8_t { Clay, Loam, SandyLoam, CoarseSand, MediumSand, FineSand, Gravel };
inline constexpr int kSoilClassCount = 7;

// One row of the soil table, with the source of its values.
struct SoilClassRow {
    SoilClass soil;
    const char *name;        // as the windows and the report show it, Russian
    const char *key;         // as the command line takes it
    double criticalAverage;  // critical average gradient of a foundation zone, dimensionless
    double particleDensity;  // Gs, dimensionless
    double porosity;         // n, dimensionless
    const char *source;
};
const std::array<SoilClassRow, kSoilClassCount> &SoilClasses();
const SoilClassRow &SoilClassOf(SoilClass soil);
// The row whose key is `key` (as the command line takes it), or nullptr.
const SoilClassRow *FindSoilClass(std::string_view key);
// The critical gradient of heave of a soil, i_cr = γ′/γw = (Gs − 1)(1 − n), dimensionless.
double HeaveCritical(SoilClass soil);

// The upper bounds of the typical permeability of each class, m/day, by which a zone's soil is
// guessed from its K: below kClayMaxK clay, then loam, sandy loam, fine, medium and coarse sand,
// and gravel from kCoarseSandMaxK up.
inline constexpr double kClayMaxK = 0.001;
inline constexpr double kLoamMaxK = 0.1;
inline constexpr double kSandyLoamMaxK = 0.5;
inline constexpr double kFineSandMaxK = 5;
inline constexpr double kMediumSandMaxK = 20;
inline constexpr double kCoarseSandMaxK = 100;
SoilClass SoilClassForPermeability(double k);

// Structure classes I–IV.
inline constexpr int kMinStructureClass = 1, kMaxStructureClass = 4;

// One structure class with the reliability factor γn by which the critical average gradient is
// divided, and its source.
struct StructureClassRow {
    int number;
    const char *roman;
    double reliability;  // γn, dimensionless
    const char *source;
};
const std::array<StructureClassRow, kMaxStructureClass> &StructureClasses();
// The row of class `number` (kMinStructureClass…kMaxStructureClass).
const StructureClassRow &StructureClassOf(int number);

// Where no class is given the strictest is taken: the check errs on the safe side for a dam whose
// class nobody named.
inline constexpr int kDefaultStructureClass = 1;
// The safety factor against heave at the exit: default, and the range a user may set (practice
// uses 1.5 to 5; below 1 the check would allow more than the soil bears).
inline constexpr double kDefaultSafetyFactor = 3;
inline constexpr double kMinSafetyFactor = 1, kMaxSafetyFactor = 10;
// The largest critical gradient a user may give instead of the table's; no soil bears more.
inline constexpr double kMaxCriticalGradient = 10;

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
    // The criterion's key in JSON and CSV: a zone's key (SoilZoneKey), "exit" or "heave".
    const char *key = "";
    SoilClass soil = SoilClass::Clay;  // the soil whose critical value is taken
    bool userCritical = false;         // the critical value is the user's, not the table's
    // false: no gradient to compare (the formulas give none for this criterion); `note` says
    // why, and the row neither passes nor fails.
    bool known = true;
    std::string note;
    bool placed = false;  // the exit's and the heave's largest gradient: `at` holds where
    double at = 0;        // x from the body's upstream toe, m
};

struct StrengthCheck {
    std::vector<StrengthRow> rows;
    bool ok = true;       // no criterion compared fails (the unchecked neither pass nor fail)
    std::string summary;  // "Фильтрационная прочность обеспечена" or which zone fails and by how much
    bool complete = true;    // every row had a gradient to compare
    bool fromCheck = false;  // the gradients came from the finite element check
    int structureClass = kDefaultStructureClass;
    double reliability = 0;  // γn of the class
    double safetyFactor = kDefaultSafetyFactor;

    // The strength is ensured: every criterion was compared and none fails. A check never made
    // must not pass as one that was.
    bool Ensured() const { return ok && complete; }
};

// The zones the dam type has, in SoilZone order, and a zone's name as the windows show it.
std::vector<SoilZone> SoilZonesOf(DamType type);
// The zones this dam has: its type's, less a foundation layer of no thickness (a second layer
// of no permeability too, as the flow formulas take it).
std::vector<SoilZone> SoilZonesOf(const DamParams &dam);
const char *SoilZoneName(SoilZone zone);
// A zone's key as the command line (--soil-KEY, --critical-KEY), JSON and CSV name it.
const char *SoilZoneKey(SoilZone zone);
// The zone whose soil the flow leaves where the exit gradient is largest: the body when that
// point lies on the downstream slope's seepage face (above the ground, y > 0) or the foundation
// is impervious, else the top foundation layer the dam has. Only the check's gradients place
// the exit; without them the top foundation layer stands on a pervious foundation.
SoilZone ExitSoilZone(const DamParams &dam, const SeepageGradients &gradients);
// The zone at the ground downstream of the toe, where the heave is: the top foundation layer the
// dam has on a pervious foundation, the body on an impervious one.
SoilZone GroundSoilZone(const DamParams &dam);

// The defaults for `dam`: each zone's soil class from its permeability, the default structure
// class and safety factor, no critical value of the user's.
StrengthOptions DefaultStrengthOptions(const DamParams &dam);

// The gradients the formulas give without the check: the average gradient under the dam for the
// types on a pervious foundation (the head drop over the underground flow path).
SeepageGradients FormulaGradients(const DamParams &dam);

StrengthCheck CheckStrength(const DamParams &dam, const SeepageGradients &gradients, const StrengthOptions &options);

// The summing-up line of a check with numbers written with `decimalSeparator` (CheckStrength's
// `summary` has a point): which criteria fail and by how much, which had no gradient.
std::string StrengthSummary(const StrengthCheck &check, std::string_view decimalSeparator);
