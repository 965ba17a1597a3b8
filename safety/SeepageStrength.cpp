// The seepage strength check's tables and comparison.
#include "safety/SeepageStrength.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "seepage/Seepage.h"

namespace {

// The critical average gradients are those of the norms for the foundations of hydraulic
// structures; the particle densities and porosities are typical mid values of textbook ranges.
constexpr const char *kNormsAverage =
    "СП 23.13330 (СНиП 2.02.02-85), критические средние градиенты I_cr,m; "
    "Gs — Цытович, Механика грунтов; n — Das, Principles of Geotechnical Engineering";
// The gravel row takes coarse sand's critical average gradient, and this note is stored as that
// row's source so the borrowed value can be traced.
constexpr const char *kGravelAverage =
    "в таблице норм гравия нет: принят I_cr,m крупного песка (нижняя граница); Gs, n — как у песков";

// SoilClassOf indexes this array by the SoilClass value, so the rows must stay in the enum's
// order: Clay, Loam, SandyLoam, CoarseSand, MediumSand, FineSand, Gravel.
const std::array<SoilClassRow, kSoilClassCount> kSoilClasses{{
    {SoilClass::Clay, "глина", "clay", 1.35, 2.74, 0.45, kNormsAverage},
    {SoilClass::Loam, "суглинок", "loam", 0.80, 2.71, 0.40, kNormsAverage},
    {SoilClass::SandyLoam, "супесь", "sandy-loam", 0.60, 2.70, 0.37, kNormsAverage},
    {SoilClass::CoarseSand, "песок крупный", "coarse-sand", 0.48, 2.66, 0.36, kNormsAverage},
    {SoilClass::MediumSand, "песок средней крупности", "medium-sand", 0.42, 2.66, 0.38, kNormsAverage},
    {SoilClass::FineSand, "песок мелкий", "fine-sand", 0.32, 2.66, 0.40, kNormsAverage},
    {SoilClass::Gravel, "гравий, галечник", "gravel", 0.48, 2.65, 0.30, kGravelAverage},
}};

constexpr const char *kNormsClasses = "СП 58.13330 «Гидротехнические сооружения. Основные положения», γn";

const std::array<StructureClassRow, kMaxStructureClass> kStructureClasses{{
    {1, "I", 1.25, kNormsClasses},
    {2, "II", 1.20, kNormsClasses},
    {3, "III", 1.15, kNormsClasses},
    {4, "IV", 1.10, kNormsClasses},
}};

struct ZoneText {
    SoilZone zone;
    const char *name;
    const char *key;
};

// SoilZoneName and SoilZoneKey index this array by the SoilZone value, so the entries must follow
// the enum's order.
const ZoneText kZoneTexts[kSoilZoneCount] = {
    {SoilZone::Body, "тело плотины", "body"},          {SoilZone::Screen, "экран", "screen"},
    {SoilZone::Blanket, "понур", "blanket"},           {SoilZone::Cutoff, "зуб", "cutoff"},
    {SoilZone::Layer1, "основание, слой 1", "layer1"}, {SoilZone::Layer2, "основание, слой 2", "layer2"},
};

constexpr const char *kExitName = "выход потока (местный градиент)";
constexpr const char *kHeaveName = "выпор за низовым откосом";

std::size_t Index(SoilZone zone) { return static_cast<std::size_t>(zone); }

// A first layer of no thickness is none; the flow formulas take a second one of no permeability
// for none too.
bool HasFirstLayer(const DamParams &dam) { return dam.Layer1Thick != 0; }
bool HasSecondLayer(const DamParams &dam) { return dam.Layer2Thick != 0 && dam.Layer2K != 0; }

// Formats with printf's fixed notation, then swaps the point for `separator`; for example
// Fixed(0.4567, 3, ",") gives "0,457", and Fixed(25.4, 0, ",") gives "25" with no point to
// replace.
std::string Fixed(double v, int decimals, std::string_view separator) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string text = buf;
    if (const std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

// The row's margin and verdict once gradient and allowable value are known.
void Judge(StrengthRow &row) {
    // A row with no gradient is left as passing so that it cannot turn check.ok false; its gap is
    // counted separately through `known` in check.complete, and its margin is NaN.
    if (!row.known) {
        row.ok = true;
        row.margin = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // Allowable 0.4 against gradient 0.2 gives a margin of 1 (a 100 % reserve); a zero gradient
    // gives an infinite margin and passes.
    row.margin = row.gradient > 0 ? row.allowable / row.gradient - 1 : std::numeric_limits<double>::infinity();
    row.ok = row.gradient <= row.allowable;
}

// The note tells the reader where the missing gradient should have come from: the finite element
// check, or the formulas, which need that check.
void Unknown(StrengthRow &row, bool fromCheck) {
    row.known = false;
    row.gradient = std::numeric_limits<double>::quiet_NaN();
    row.note = fromCheck ? "проверка МКЭ градиента не дала" : "по формулам не определяется, нужна проверка МКЭ";
}

}  // namespace

const std::array<SoilClassRow, kSoilClassCount> &SoilClasses() { return kSoilClasses; }

const SoilClassRow &SoilClassOf(SoilClass soil) { return kSoilClasses[static_cast<std::size_t>(soil)]; }

// A linear search with an exact, case-sensitive match against the command-line keys.
const SoilClassRow *FindSoilClass(std::string_view key) {
    for (const SoilClassRow &row : kSoilClasses)
        if (key == row.key) return &row;
    return nullptr;
}

// Clay gives (2.74 − 1)(1 − 0.45) = 0.957.
double HeaveCritical(SoilClass soil) {
    const SoilClassRow &row = SoilClassOf(soil);
    return (row.particleDensity - 1) * (1 - row.porosity);
}

SoilClass SoilClassForPermeability(double k) {
    // The negated comparison also sends zero, negative and NaN permeabilities to clay. The later
    // tests go up by K, so k = 2 lands on fine sand and k = 50 on coarse sand.
    if (!(k >= kClayMaxK)) return SoilClass::Clay;  // a zone without K (0) or no number too
    if (k < kLoamMaxK) return SoilClass::Loam;
    if (k < kSandyLoamMaxK) return SoilClass::SandyLoam;
    if (k < kFineSandMaxK) return SoilClass::FineSand;
    if (k < kMediumSandMaxK) return SoilClass::MediumSand;
    if (k < kCoarseSandMaxK) return SoilClass::CoarseSand;
    return SoilClass::Gravel;
}

const std::array<StructureClassRow, kMaxStructureClass> &StructureClasses() { return kStructureClasses; }

// Out-of-range numbers are clamped rather than rejected: 0 gives class I, and 7 gives class IV.
const StructureClassRow &StructureClassOf(int number) {
    const int clamped = number < kMinStructureClass   ? kMinStructureClass
                        : number > kMaxStructureClass ? kMaxStructureClass
                                                      : number;
    return kStructureClasses[static_cast<std::size_t>(clamped - kMinStructureClass)];
}

// An unknown type has no zones. Otherwise the zones are appended in SoilZone order, starting with
// the body, which every known type has.
std::vector<SoilZone> SoilZonesOf(DamType type) {
    if (!IsKnownType(type)) return {};
    std::vector<SoilZone> zones{SoilZone::Body};
    if (IsScreened(type)) zones.push_back(SoilZone::Screen);
    if (HasBlanket(type)) zones.push_back(SoilZone::Blanket);
    if (HasCutoff(type)) zones.push_back(SoilZone::Cutoff);
    if (HasPerviousFoundation(type)) zones.insert(zones.end(), {SoilZone::Layer1, SoilZone::Layer2});
    return zones;
}

std::vector<SoilZone> SoilZonesOf(const DamParams &dam) {
    std::vector<SoilZone> zones = SoilZonesOf(dam.DamType);
    std::erase_if(zones, [&dam](SoilZone zone) {
        return (zone == SoilZone::Layer1 && !HasFirstLayer(dam)) || (zone == SoilZone::Layer2 && !HasSecondLayer(dam));
    });
    return zones;
}

const char *SoilZoneName(SoilZone zone) { return kZoneTexts[Index(zone)].name; }

const char *SoilZoneKey(SoilZone zone) { return kZoneTexts[Index(zone)].key; }

SoilZone GroundSoilZone(const DamParams &dam) {
    if (!HasPerviousFoundation(dam.DamType)) return SoilZone::Body;
    // The second layer becomes the ground only when the first is absent and the second present;
    // with neither layer, Layer1 is still returned.
    return !HasFirstLayer(dam) && HasSecondLayer(dam) ? SoilZone::Layer2 : SoilZone::Layer1;
}

SoilZone ExitSoilZone(const DamParams &dam, const SeepageGradients &gradients) {
    const GradientPeak &exit = gradients.exit;
    // Only the finite element check places the exit: a point above the ground (y > 0) lies on the
    // downstream slope, so the body's soil is judged there.
    const bool onSlope = gradients.fromCheck && exit.found && exit.at.y > 0;
    return onSlope ? SoilZone::Body : GroundSoilZone(dam);
}

StrengthOptions DefaultStrengthOptions(const DamParams &dam) {
    StrengthOptions o;
    // This array is indexed like o.soil, so it must list the permeabilities in SoilZone order.
    const double permeability[kSoilZoneCount] = {dam.BodyK,   dam.ScreenK, dam.BlanketK,
                                                 dam.CutoffK, dam.Layer1K, dam.Layer2K};
    for (std::size_t z = 0; z < o.soil.size(); ++z) o.soil[z] = SoilClassForPermeability(permeability[z]);
    o.structureClass = kDefaultStructureClass;
    o.safetyFactor = kDefaultSafetyFactor;
    return o;
}

SeepageGradients FormulaGradients(const DamParams &dam) {
    SeepageGradients g;
    // On an impervious foundation no gradient is given, so every zone row of such a dam becomes
    // unknown unless the check supplies one.
    if (!HasPerviousFoundation(dam.DamType)) return g;
    const double head = dam.UpLevel - dam.DownLevel;
    const double path = seepage::UnderDamPathPlain(dam);
    // For example, levels 10 and 2 over a 40 m path give 8 / 40 = 0.2. A zero path gives an
    // infinite gradient, which CheckStrength treats as no gradient.
    const double gradient = head / path;
    // Both layers carry the flow under the dam; with no first layer the second is the top one.
    if (HasFirstLayer(dam) || !HasSecondLayer(dam)) g.zones.push_back({SoilZone::Layer1, gradient, head, path});
    if (HasSecondLayer(dam)) g.zones.push_back({SoilZone::Layer2, gradient, head, path});
    return g;
}

StrengthCheck CheckStrength(const DamParams &dam, const SeepageGradients &gradients, const StrengthOptions &options) {
    StrengthCheck check;
    check.fromCheck = gradients.fromCheck;
    check.structureClass = options.structureClass ? options.structureClass : kDefaultStructureClass;
    check.reliability = StructureClassOf(check.structureClass).reliability;
    // A zero or negative safety factor falls back to the default of 3.
    check.safetyFactor = options.safetyFactor > 0 ? options.safetyFactor : kDefaultSafetyFactor;

    for (SoilZone zone : SoilZonesOf(dam)) {
        StrengthRow row;
        row.name = SoilZoneName(zone);
        row.key = SoilZoneKey(zone);
        row.soil = options.soil[Index(zone)];
        const double user = options.criticalAverage[Index(zone)];
        row.userCritical = user > 0;
        // For example, loam with no user value takes 0.80; for class I, with γn 1.25, the
        // allowable gradient is 0.64.
        row.critical = row.userCritical ? user : SoilClassOf(row.soil).criticalAverage;
        row.allowable = row.critical / check.reliability;
        const ZoneGradient *found = nullptr;
        // If a zone appears more than once in the gradients, the last entry wins.
        for (const ZoneGradient &z : gradients.zones)
            if (z.zone == zone) found = &z;
        // Negative, NaN or infinite gradients count as none rather than as a comparison.
        if (found && std::isfinite(found->gradient) && found->gradient >= 0)
            row.gradient = found->gradient;
        else
            Unknown(row, gradients.fromCheck);
        Judge(row);
        check.rows.push_back(row);
    }

    // The local criteria: the soil the flow leaves, against heave with the safety factor.
    auto local = [&](const char *name, const char *key, const GradientPeak &peak, SoilZone soilZone) {
        StrengthRow row;
        row.name = name;
        row.key = key;
        row.soil = options.soil[Index(soilZone)];
        row.userCritical = options.criticalHeave > 0;
        row.critical = row.userCritical ? options.criticalHeave : HeaveCritical(row.soil);
        // For example, clay's heave value of 0.957 with the default factor of 3 allows 0.319.
        row.allowable = row.critical / check.safetyFactor;
        // Local gradients are taken only from the finite element check, so with formula gradients
        // these rows are always unknown.
        if (gradients.fromCheck && peak.found && std::isfinite(peak.gradient) && peak.gradient >= 0) {
            row.gradient = peak.gradient;
            // The position is shown only when the peak's x is finite; the gradient is used either
            // way.
            row.placed = std::isfinite(peak.at.x);
            row.at = peak.at.x;
        } else {
            Unknown(row, gradients.fromCheck);
        }
        Judge(row);
        check.rows.push_back(row);
    };
    // An unknown dam type gets no local rows.
    if (IsKnownType(dam.DamType)) {
        local(kExitName, "exit", gradients.exit, ExitSoilZone(dam, gradients));
        // Over an impervious base the ground downstream carries no flow to lift.
        if (HasPerviousFoundation(dam.DamType)) local(kHeaveName, "heave", gradients.heave, GroundSoilZone(dam));
    }

    // Both flags start true, so a check with no rows is both ok and complete; its summary then
    // says that nothing was checked.
    for (const StrengthRow &row : check.rows) {
        check.ok = check.ok && row.ok;
        check.complete = check.complete && row.known;
    }
    // The summary is built with a point; callers that show the user's decimal separator call
    // StrengthSummary again.
    check.summary = StrengthSummary(check, ".");
    return check;
}

std::string StrengthSummary(const StrengthCheck &check, std::string_view decimalSeparator) {
    std::string failed, unchecked, checked;
    for (const StrengthRow &row : check.rows) {
        if (!row.known) {
            unchecked += (unchecked.empty() ? "" : ", ") + row.name;
            continue;
        }
        checked += (checked.empty() ? "" : ", ") + row.name;
        if (row.ok) continue;
        // For example, gradient 0.4 against allowable 0.32 gives an excess of 25 %.
        const double excess = (row.gradient / row.allowable - 1) * 100;
        failed += (failed.empty() ? "" : "; ") + row.name + " — градиент " + Fixed(row.gradient, 3, decimalSeparator) +
                  " больше допустимого " + Fixed(row.allowable, 3, decimalSeparator) + " на " +
                  Fixed(excess, 0, decimalSeparator) + " %";
    }
    // The hint asking for the finite element check is appended only when the gradients came from
    // the formulas.
    const std::string why = check.fromCheck ? "" : " (нужна проверка МКЭ)";
    // The cases are tested in order: nothing compared, then any failure (listing the unchecked
    // rows as well), then everything passing, then a partial pass.
    if (checked.empty()) return "Фильтрационная прочность не проверена: нет градиентов для сравнения" + why;
    if (!failed.empty())
        return "Фильтрационная прочность не обеспечена: " + failed +
               (unchecked.empty() ? "" : "; не проверены: " + unchecked + why);
    if (unchecked.empty()) return "Фильтрационная прочность обеспечена";
    return "Фильтрационная прочность обеспечена по проверенным градиентам (" + checked +
           "); не проверены: " + unchecked + why;
}
