// The seepage strength check: its tables against their sources, the soil guessed from K, the
// zones of each type, the formulas' gradient under the dam, and the rows for hand-made gradients.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "DefaultDam.h"
#include "safety/SeepageStrength.h"
#include "seepage/Seepage.h"

namespace {

// Linear search of the check's rows by key; it returns nullptr when no row has that key, which the
// tests use to tell an absent zone or criterion from a present one.
const StrengthRow *Row(const StrengthCheck &check, const std::string &key) {
    for (const StrengthRow &row : check.rows)
        if (row.key == key) return &row;
    return nullptr;
}

// The defaults of the given type, reached through its type number, with no edits.
DamParams Dam(DamType type) { return testdam::DefaultDam(DamTypeNumber(type)); }

// A zone gradient that sets only the zone and the gradient, with its remaining two members zero.
ZoneGradient Zone(SoilZone zone, double gradient) { return {zone, gradient, 0, 0}; }

}  // namespace

TEST(SafetyTables, SoilValuesAreThoseOfTheSources) {
    // The norms' critical average gradients; Gs after Tsytovich, n after Das (mid values).
    struct Case {
        SoilClass soil;
        const char *key, *name;
        double criticalAverage, gs, n;
    };
    const Case cases[] = {
        {SoilClass::Clay, "clay", "глина", 1.35, 2.74, 0.45},
        {SoilClass::Loam, "loam", "суглинок", 0.80, 2.71, 0.40},
        {SoilClass::SandyLoam, "sandy-loam", "супесь", 0.60, 2.70, 0.37},
        {SoilClass::CoarseSand, "coarse-sand", "песок крупный", 0.48, 2.66, 0.36},
        {SoilClass::MediumSand, "medium-sand", "песок средней крупности", 0.42, 2.66, 0.38},
        {SoilClass::FineSand, "fine-sand", "песок мелкий", 0.32, 2.66, 0.40},
        {SoilClass::Gravel, "gravel", "гравий, галечник", 0.48, 2.65, 0.30},
    };
    // The case list must cover the whole table, so a row added to SoilClasses without a matching
    // case here fails.
    ASSERT_EQ(std::size(cases), SoilClasses().size());
    for (const Case &c : cases) {
        const SoilClassRow &row = SoilClassOf(c.soil);
        EXPECT_EQ(row.soil, c.soil) << c.key;
        EXPECT_STREQ(row.key, c.key);
        EXPECT_STREQ(row.name, c.name) << c.key;
        EXPECT_EQ(row.criticalAverage, c.criticalAverage) << c.key;
        EXPECT_EQ(row.particleDensity, c.gs) << c.key;
        EXPECT_EQ(row.porosity, c.n) << c.key;
        EXPECT_NE(std::string(row.source), "") << c.key;
        // Lookup by key must return the table's own row, compared by address.
        EXPECT_EQ(FindSoilClass(c.key), &row) << c.key;
        // The heave critical gradient is built from Gs and n: clay gives (2.74 − 1)(1 − 0.45) =
        // 0.957, and medium sand gives (2.66 − 1)(1 − 0.38) = 1.0292.
        EXPECT_DOUBLE_EQ(HeaveCritical(c.soil), (c.gs - 1) * (1 - c.n)) << c.key;
    }
    // Key lookup is exact, so a partial key and a key written in another case both give nullptr.
    EXPECT_EQ(FindSoilClass("sand"), nullptr);
    EXPECT_EQ(FindSoilClass("Clay"), nullptr);
}

TEST(SafetyTables, ReliabilityFactorsOfTheStructureClasses) {
    const double expected[] = {1.25, 1.20, 1.15, 1.10};
    const char *roman[] = {"I", "II", "III", "IV"};
    // Indexing the expected arrays by c − 1 ties them to classes numbered from 1; the reliability
    // falls by 0.05 per class, from 1.25 to 1.10.
    for (int c = kMinStructureClass; c <= kMaxStructureClass; ++c) {
        const StructureClassRow &row = StructureClassOf(c);
        EXPECT_EQ(row.number, c);
        EXPECT_STREQ(row.roman, roman[c - 1]);
        EXPECT_EQ(row.reliability, expected[c - 1]) << c;
    }
}

TEST(SafetyTables, SoilGuessedFromPermeability) {
    // The values are taken on both sides of each change of class; 4.99 against 5 and 99 against
    // 100 show that the boundary value itself goes to the coarser soil, and NaN and negative K
    // fall to clay, as 0 does.
    const std::pair<double, SoilClass> cases[] = {
        {0, SoilClass::Clay},        {0.0005, SoilClass::Clay},   {0.001, SoilClass::Loam},
        {0.07, SoilClass::Loam},     {0.1, SoilClass::SandyLoam}, {0.3, SoilClass::SandyLoam},
        {0.5, SoilClass::FineSand},  {4.99, SoilClass::FineSand}, {5, SoilClass::MediumSand},
        {10, SoilClass::MediumSand}, {20, SoilClass::CoarseSand}, {99, SoilClass::CoarseSand},
        {100, SoilClass::Gravel},    {1e6, SoilClass::Gravel},    {std::nan(""), SoilClass::Clay},
        {-1, SoilClass::Clay},
    };
    for (const auto &[k, soil] : cases) EXPECT_EQ(SoilClassForPermeability(k), soil) << k;
}

TEST(SafetyZones, EachTypeHasItsParts) {
    using Z = SoilZone;
    // Zones per type number, in the order the table lists them; 0 and 8 lie outside the types and
    // give no zones.
    const std::pair<int, std::vector<SoilZone>> cases[] = {
        {1, {Z::Body}},
        {2, {Z::Body, Z::Screen}},
        {3, {Z::Body, Z::Layer1, Z::Layer2}},
        {4, {Z::Body, Z::Cutoff, Z::Layer1, Z::Layer2}},
        {5, {Z::Body, Z::Screen, Z::Layer1, Z::Layer2}},
        {6, {Z::Body, Z::Screen, Z::Blanket, Z::Layer1, Z::Layer2}},
        {7, {Z::Body, Z::Screen, Z::Cutoff, Z::Layer1, Z::Layer2}},
        {0, {}},
        {8, {}},
    };
    for (const auto &[type, zones] : cases) EXPECT_EQ(SoilZonesOf(DamTypeFromNumber(type)), zones) << type;
    EXPECT_STREQ(SoilZoneKey(Z::Layer2), "layer2");
    EXPECT_STREQ(SoilZoneName(Z::Cutoff), "зуб");
}

TEST(SafetyZones, ALayerOfNoThicknessIsNoZone) {
    // The foundation's layers as the dam has them; the top one that is there is the ground's soil.
    using Z = SoilZone;
    struct Case {
        DamType type;
        double layer1Thick, layer2Thick, layer2K;
        std::vector<SoilZone> zones;
        SoilZone ground;
    };
    // Here the dam's own layers decide, not its type, and a second layer that has thickness but K
    // 0 counts as absent, just like a layer of no thickness.
    const Case cases[] = {
        {DamType::Pervious, 2.5, 0, 0, {Z::Body, Z::Layer1}, Z::Layer1},
        {DamType::Pervious, 2.5, 2, 5, {Z::Body, Z::Layer1, Z::Layer2}, Z::Layer1},
        {DamType::Pervious, 2.5, 2, 0, {Z::Body, Z::Layer1}, Z::Layer1},  // no K: no layer to the formulas
        {DamType::Pervious, 0, 2, 5, {Z::Body, Z::Layer2}, Z::Layer2},
        {DamType::PerviousScreenCutoff, 0, 2, 5, {Z::Body, Z::Screen, Z::Cutoff, Z::Layer2}, Z::Layer2},
        {DamType::Impervious, 0, 0, 0, {Z::Body}, Z::Body},
        {DamType::ImperviousScreen, 0, 0, 0, {Z::Body, Z::Screen}, Z::Body},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << DamTypeNumber(c.type) << ": " << c.layer1Thick << ", " << c.layer2Thick);
        DamParams dam = Dam(c.type);
        dam.Layer1Thick = c.layer1Thick;
        dam.Layer2Thick = c.layer2Thick;
        dam.Layer2K = c.layer2K;
        // SoilZonesOf on the dam, rather than on its type, drops the layers this edit removed.
        EXPECT_EQ(SoilZonesOf(dam), c.zones);
        // The ground zone is the upper layer that is present, or the body itself when no
        // foundation layer is present.
        EXPECT_EQ(GroundSoilZone(dam), c.ground);
        // The formulas' gradient under the dam goes to the layers there are.
        const SeepageGradients g = FormulaGradients(dam);
        std::vector<SoilZone> layers;
        for (const ZoneGradient &z : g.zones) layers.push_back(z.zone);
        std::vector<SoilZone> expected = c.zones;
        // Only the foundation layers carry a formula gradient, so the expected list is c.zones
        // with every other zone erased.
        std::erase_if(expected, [](SoilZone z) { return z != Z::Layer1 && z != Z::Layer2; });
        EXPECT_EQ(layers, expected);
        // The check's table has a row for each zone there is, and none for an absent layer.
        StrengthOptions options = DefaultStrengthOptions(dam);
        options.soil[static_cast<int>(Z::Layer1)] = SoilClass::Clay;
        options.soil[static_cast<int>(Z::Layer2)] = SoilClass::Gravel;
        const StrengthCheck check = CheckStrength(dam, g, options);
        for (const SoilZone zone : {Z::Layer1, Z::Layer2}) {
            // A layer's row must exist exactly when that layer is among the dam's zones.
            const bool listed = std::find(c.zones.begin(), c.zones.end(), zone) != c.zones.end();
            EXPECT_EQ(Row(check, SoilZoneKey(zone)) != nullptr, listed) << SoilZoneKey(zone);
        }
        // The summary names the first layer only when that layer has thickness.
        EXPECT_EQ(check.summary.find("слой 1") != std::string::npos, c.layer1Thick > 0) << check.summary;
        // The exit row is read in every case and takes the ground zone's soil; the heave row is
        // checked only when present, and when present it takes the same soil.
        EXPECT_EQ(Row(check, "exit")->soil, options.soil[static_cast<int>(c.ground)]);
        if (const StrengthRow *heave = Row(check, "heave")) {
            EXPECT_EQ(heave->soil, options.soil[static_cast<int>(c.ground)]);
        }
    }
}

TEST(SafetyDefaults, SoilsFromTheDamsPermeabilities) {
    const DamParams dam = Dam(DamType::PerviousScreenCutoff);
    const StrengthOptions o = DefaultStrengthOptions(dam);
    EXPECT_EQ(o.soil[static_cast<int>(SoilZone::Body)], SoilClass::MediumSand);  // K 10 m/day
    EXPECT_EQ(o.soil[static_cast<int>(SoilZone::Screen)], SoilClass::Loam);      // K 0.07 m/day
    EXPECT_EQ(o.soil[static_cast<int>(SoilZone::Cutoff)], SoilClass::Loam);
    EXPECT_EQ(o.soil[static_cast<int>(SoilZone::Layer1)], SoilClass::MediumSand);
    // The class and the safety factor come from the defaults, and the default options hold no
    // heave value of their own.
    EXPECT_EQ(o.structureClass, kDefaultStructureClass);
    EXPECT_EQ(o.safetyFactor, kDefaultSafetyFactor);
    EXPECT_EQ(o.criticalHeave, 0);
}

TEST(SafetyFormulas, AverageGradientUnderTheDam) {
    // Head 4 m over the path under the dam: the base width 27.5 m, around or through the cutoff.
    struct Case {
        DamType type;
        double cutoffDepth, layer2Thick, layer2K, path;
    };
    // The base width of the default dams; each case's path is the value that UnderDamPathPlain
    // must return.
    const double base = 27.5;
    // A hanging cutoff 1.5 m deep adds its depth going down and again coming up, 27.5 + 3 = 30.5
    // m; a cutoff reaching the base adds (10 / 0.07 − 1) · 2 ≈ 283.7 m, about 311.2 m in all.
    const Case cases[] = {
        {DamType::Pervious, 2.5, 0, 0, base},
        {DamType::PerviousScreen, 2.5, 0, 0, base},
        {DamType::PerviousCutoff, 1.5, 0, 0, base + 2 * 1.5},              // hanging
        {DamType::PerviousCutoff, 2.5, 0, 0, base + (10 / 0.07 - 1) * 2},  // to the base
        {DamType::PerviousScreenCutoff, 2.5, 2, 20, base + 2 * 2.5},       // layer 2 below
        {DamType::Pervious, 2.5, 2, 20, base + 2 * 2.5},                   // down and back up
    };
    for (const Case &c : cases) {
        DamParams dam = Dam(c.type);
        dam.CutoffDepth = c.cutoffDepth;
        dam.Layer2Thick = c.layer2Thick;
        dam.Layer2K = c.layer2K;
        EXPECT_DOUBLE_EQ(seepage::UnderDamPathPlain(dam), c.path) << DamTypeNumber(c.type);
        const SeepageGradients g = FormulaGradients(dam);
        EXPECT_FALSE(g.fromCheck);
        // There is one zone gradient per foundation layer: two when the second layer has
        // thickness, otherwise one.
        ASSERT_EQ(g.zones.size(), c.layer2Thick > 0 ? 2u : 1u);
        EXPECT_EQ(g.zones[0].zone, SoilZone::Layer1);
        // The whole 4 m head is spread over the path of the first layer: 4 / 27.5 ≈ 0.145 for the
        // plain cases and 4 / 30.5 ≈ 0.131 for the hanging cutoff.
        EXPECT_DOUBLE_EQ(g.zones[0].gradient, 4 / c.path);
        EXPECT_EQ(g.zones[0].headLoss, 4);
        // The formulas never place an exit gradient.
        EXPECT_FALSE(g.exit.found);
    }
    // Two layers, the lower less pervious: the path the layered formula stretches.
    DamParams layered = Dam(DamType::Pervious);
    layered.Layer2Thick = 2.5;
    layered.Layer2K = 1;
    // kAlong is the thickness-weighted mean, (25 + 2.5) / 5 = 5.5, and kEquiv is the harmonic one,
    // 5 / 2.75 ≈ 1.82; their ratio 3.025 has a root of about 1.74, so the expected path is 27.5 /
    // 1.74 ≈ 15.8 m.
    const double kAlong = (10 * 2.5 + 1 * 2.5) / 5, kEquiv = 5 / (2.5 / 10 + 2.5 / 1);
    EXPECT_DOUBLE_EQ(seepage::UnderDamPathPlain(layered), base / std::sqrt(kAlong / kEquiv));
    // The blanket lengthens the path by its effective length, less than its own.
    const DamParams blanket = Dam(DamType::PerviousScreenBlanket);
    const double path = seepage::UnderDamPathPlain(blanket);
    // The base less twice 0.5, plus kBlanketExitLengthFactor times 2.5 − 0.5; the real path must
    // fall strictly between this value and this value plus the whole blanket length.
    const double withoutBlanket = base - 0.5 * 2 + (2.5 - 0.5) * kBlanketExitLengthFactor;
    EXPECT_GT(path, withoutBlanket);
    EXPECT_LT(path, withoutBlanket + blanket.BlanketLength);
    // No foundation, no gradient under the dam.
    EXPECT_TRUE(FormulaGradients(Dam(DamType::Impervious)).zones.empty());
    EXPECT_TRUE(FormulaGradients(Dam(DamType::ImperviousScreen)).zones.empty());
}

TEST(SafetyCheck, RowsForHandMadeGradients) {
    // Type 3, medium sand everywhere, class I: the average's allowable 0.42 / 1.25 = 0.336; the
    // exit's i_cr (2.66 − 1)(1 − 0.38) = 1.0292, allowable 1.0292 / 3.
    const DamParams dam = Dam(DamType::Pervious);
    const StrengthOptions options = DefaultStrengthOptions(dam);
    SeepageGradients g;
    g.fromCheck = true;
    g.zones = {Zone(SoilZone::Body, 0.2), Zone(SoilZone::Layer1, 0.4)};
    g.exit = {true, 0.3, {30, 0}};
    g.heave = {true, 0.5, {31, 0}};
    const StrengthCheck check = CheckStrength(dam, g, options);
    ASSERT_EQ(check.rows.size(), 4u);  // body, layer 1, exit, heave: no second layer
    // The exit's allowable, 1.66 · 0.62 / 3 ≈ 0.3431, also bounds the heave row.
    const double averageAllowable = 0.42 / 1.25, localAllowable = 1.66 * 0.62 / 3;
    struct Expect {
        const char *key;
        double gradient, allowable;
        bool ok;
    };
    // The gradients 0.2 and 0.3 stay below their allowables, while 0.4 and 0.5 exceed theirs.
    const Expect expected[] = {{"body", 0.2, averageAllowable, true},
                               {"layer1", 0.4, averageAllowable, false},
                               {"exit", 0.3, localAllowable, true},
                               {"heave", 0.5, localAllowable, false}};
    for (const Expect &e : expected) {
        const StrengthRow *row = Row(check, e.key);
        ASSERT_NE(row, nullptr) << e.key;
        EXPECT_TRUE(row->known) << e.key;
        EXPECT_DOUBLE_EQ(row->gradient, e.gradient) << e.key;
        EXPECT_DOUBLE_EQ(row->allowable, e.allowable) << e.key;
        // The margin is allowable / gradient − 1: layer 1 gives 0.336 / 0.4 − 1 = −0.16, and the
        // heave gives 0.3431 / 0.5 − 1 ≈ −0.31.
        EXPECT_NEAR(row->margin, e.allowable / e.gradient - 1, 1e-12) << e.key;
        EXPECT_EQ(row->ok, e.ok) << e.key;
        EXPECT_EQ(row->ok, row->margin >= 0) << e.key;
    }
    EXPECT_TRUE(Row(check, "exit")->placed);
    EXPECT_EQ(Row(check, "exit")->at, 30);
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(check.complete);
    // Only the failing rows appear, each with the excess gradient / allowable − 1: 0.4 / 0.336
    // gives 19 %, and 0.5 / 0.3431 gives 46 %.
    EXPECT_EQ(check.summary,
              "Фильтрационная прочность не обеспечена: основание, слой 1 — градиент 0.400 больше допустимого 0.336 на "
              "19 %; выпор за низовым откосом — градиент 0.500 больше допустимого 0.343 на 46 %");
    // With "," as the separator, the same numbers are written with decimal commas.
    EXPECT_NE(StrengthSummary(check, ",").find("основание, слой 1 — градиент 0,400 больше допустимого 0,336"),
              std::string::npos);
}

TEST(SafetyCheck, EnsuredAtTheLimitAndWithTheUsersValues) {
    const DamParams dam = Dam(DamType::Pervious);
    StrengthOptions options = DefaultStrengthOptions(dam);
    SeepageGradients g;
    g.fromCheck = true;
    // Layer 1 sits exactly at its allowable, and the body has no gradient at all.
    g.zones = {Zone(SoilZone::Body, 0), Zone(SoilZone::Layer1, 0.42 / 1.25)};
    g.exit = {true, 0.1, {}};
    g.heave = {true, 0.1, {}};
    StrengthCheck check = CheckStrength(dam, g, options);
    // A margin at 0 still holds, since a row passes when its margin is at least 0.
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.summary, "Фильтрационная прочность обеспечена");
    EXPECT_TRUE(std::isinf(Row(check, "body")->margin));  // no flow, no limit to reach
    EXPECT_NEAR(Row(check, "layer1")->margin, 0, 1e-15);

    // Class IV, the user's critical values and safety factor replace the table's.
    options.structureClass = 4;
    options.criticalAverage[static_cast<int>(SoilZone::Layer1)] = 0.3;
    options.criticalHeave = 0.9;
    // Class IV gives a reliability of 1.10, so layer 1's allowable becomes 0.3 / 1.10 ≈ 0.273; the
    // user's heave critical of 0.9 over a safety factor of 10 sets the exit's allowable to 0.09,
    // which the exit gradient 0.1 exceeds by 11 %.
    options.safetyFactor = 10;
    check = CheckStrength(dam, g, options);
    EXPECT_EQ(check.reliability, 1.10);
    EXPECT_DOUBLE_EQ(Row(check, "layer1")->allowable, 0.3 / 1.10);
    EXPECT_TRUE(Row(check, "layer1")->userCritical);
    // The body keeps the table's critical value, because only layer 1 was given a user value.
    EXPECT_FALSE(Row(check, "body")->userCritical);
    EXPECT_DOUBLE_EQ(Row(check, "exit")->allowable, 0.09);
    EXPECT_FALSE(Row(check, "exit")->ok);
    EXPECT_NE(check.summary.find("выход потока (местный градиент) — градиент 0.100 больше допустимого 0.090 на 11 %"),
              std::string::npos)
        << check.summary;
}

TEST(SafetyCheck, TheExitSoilIsWhereTheExitGradientIs) {
    // Clay body on gravel: the exit's critical value follows the soil the flow leaves where its
    // gradient is largest, on the slope's seepage face (y > 0) or on the ground downstream; the
    // heave is always at the ground. The toe of the default dams is at x = 27.5 m.
    struct Case {
        DamType type;
        bool fromCheck, found;
        SectionPoint at;
        SoilClass exit;
    };
    // Different soils for the body and the ground make the exit row's soil show which zone was
    // chosen.
    const SoilClass body = SoilClass::Clay, ground = SoilClass::Gravel;
    const Case cases[] = {
        {DamType::Impervious, true, true, {26.33, 0.4}, body},
        {DamType::Impervious, true, true, {27.5, 0}, body},  // no ground soil over an impervious base
        {DamType::Pervious, true, true, {26.33, 0.4}, body},
        {DamType::PerviousScreenCutoff, true, true, {26.33, 0.4}, body},
        {DamType::Pervious, true, true, {27.5, 0}, ground},  // the toe: on the ground
        {DamType::Pervious, true, true, {31, 0}, ground},
        {DamType::Pervious, true, false, {26.33, 0.4}, ground},  // no exit found: as without the check
        {DamType::Pervious, false, true, {26.33, 0.4}, ground},  // the formulas place no exit
        {DamType::Impervious, false, false, {}, body},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << DamTypeNumber(c.type) << " at " << c.at.x << ", " << c.at.y
                                        << (c.fromCheck ? " check" : " formulas") << (c.found ? "" : " none"));
        const DamParams dam = Dam(c.type);
        StrengthOptions options = DefaultStrengthOptions(dam);
        options.soil[static_cast<int>(SoilZone::Body)] = body;
        options.soil[static_cast<int>(SoilZone::Layer1)] = ground;
        SeepageGradients g;
        g.fromCheck = c.fromCheck;
        g.exit = {c.found, 0.1, c.at};
        // The heave is placed at the ground downstream of the toe in every case.
        g.heave = {true, 0.1, {31, 0}};
        const StrengthCheck check = CheckStrength(dam, g, options);
        // ExitSoilZone picks the zone, and the options map that zone to the expected soil.
        EXPECT_EQ(options.soil[static_cast<int>(ExitSoilZone(dam, g))], c.exit);
        EXPECT_EQ(Row(check, "exit")->soil, c.exit);
        // The exit's critical gradient is the heave formula applied to that soil, so clay and
        // gravel give different values.
        EXPECT_DOUBLE_EQ(Row(check, "exit")->critical, HeaveCritical(c.exit));
        const StrengthRow *heave = Row(check, "heave");
        // A heave row exists exactly for the types with a pervious foundation, and it always takes
        // the ground soil.
        ASSERT_EQ(heave != nullptr, HasPerviousFoundation(c.type));
        if (heave) {
            EXPECT_EQ(heave->soil, ground);
        }
    }
}

TEST(SafetyCheck, WithoutTheCheckTheLocalGradientsAreNotPassed) {
    const DamParams dam = Dam(DamType::PerviousCutoff);
    // The gradients come from the formulas alone, without the check.
    const StrengthCheck check = CheckStrength(dam, FormulaGradients(dam), DefaultStrengthOptions(dam));
    EXPECT_FALSE(check.fromCheck);
    EXPECT_FALSE(check.complete);
    // Only the first layer's average gradient comes from the formulas.
    EXPECT_TRUE(Row(check, "layer1")->known);
    // Every other criterion stays unknown, with a NaN gradient and a note that the check is
    // needed.
    for (const char *key : {"body", "cutoff", "exit", "heave"}) {
        const StrengthRow *row = Row(check, key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_FALSE(row->known) << key;
        EXPECT_TRUE(std::isnan(row->gradient)) << key;
        EXPECT_EQ(row->note, "по формулам не определяется, нужна проверка МКЭ") << key;
    }
    // The summary names the zone that was compared and lists the ones that were not, so the pass
    // stated here is only partial.
    EXPECT_EQ(check.summary,
              "Фильтрационная прочность обеспечена по проверенным градиентам (основание, слой 1); не проверены: тело "
              "плотины, зуб, выход потока (местный градиент), выпор за низовым откосом (нужна проверка МКЭ)");
    // A local peak that does not come from the check is no exit gradient of the formulas.
    SeepageGradients stray = FormulaGradients(dam);
    stray.exit = {true, 0.01, {}};
    stray.heave = {true, 0.01, {}};
    const StrengthCheck strayCheck = CheckStrength(dam, stray, DefaultStrengthOptions(dam));
    EXPECT_FALSE(Row(strayCheck, "exit")->known);
    EXPECT_FALSE(Row(strayCheck, "heave")->known);
    // Type 1 has nothing the formulas can give.
    const DamParams type1 = Dam(DamType::Impervious);
    // Type 1 has no foundation layer, so no row is known and the summary says that nothing could
    // be compared.
    const StrengthCheck none = CheckStrength(type1, FormulaGradients(type1), DefaultStrengthOptions(type1));
    EXPECT_EQ(none.summary, "Фильтрационная прочность не проверена: нет градиентов для сравнения (нужна проверка МКЭ)");
}

TEST(SafetyCheck, EnsuredOnlyWhenEveryCriterionWasComparedAndHolds) {
    // A criterion never compared neither passes nor fails, and so the strength is not ensured.
    const DamParams dam = Dam(DamType::Pervious);
    struct Case {
        const char *what;
        double layer1, exit;  // NaN: no gradient
        bool ok, complete, ensured;
    };
    const double none = std::nan("");
    // Ensured requires ok and complete together; a NaN gradient leaves its row uncompared, which
    // makes complete false without making ok false.
    const Case cases[] = {
        {"every criterion compared and holding", 0.1, 0.1, true, true, true},
        {"one failing", 0.5, 0.1, false, true, false},
        {"one not compared, the rest holding", 0.1, none, true, false, false},
        {"one not compared, one failing", 0.5, none, false, false, false},
        {"none compared", none, none, true, false, false},
    };
    for (const Case &c : cases) {
        SeepageGradients g;
        g.fromCheck = true;
        g.zones = {Zone(SoilZone::Body, 0.1), Zone(SoilZone::Layer1, c.layer1)};
        g.exit = {true, c.exit, {30, 0}};
        g.heave = {true, 0.1, {31, 0}};
        const StrengthCheck check = CheckStrength(dam, g, DefaultStrengthOptions(dam));
        EXPECT_EQ(check.ok, c.ok) << c.what;
        EXPECT_EQ(check.complete, c.complete) << c.what;
        EXPECT_EQ(check.Ensured(), c.ensured) << c.what;
    }
}

TEST(SafetyCheck, GradientsThatAreNoNumbersAreNotCompared) {
    const DamParams dam = Dam(DamType::Pervious);
    SeepageGradients g;
    g.fromCheck = true;
    // NaN, negative and infinite gradients are all refused, and the heave is left as
    // default-constructed, so every row ends up unknown with the same note.
    g.zones = {Zone(SoilZone::Body, std::nan("")), Zone(SoilZone::Layer1, -1)};
    g.exit = {true, INFINITY, {}};
    const StrengthCheck check = CheckStrength(dam, g, DefaultStrengthOptions(dam));
    for (const StrengthRow &row : check.rows) {
        EXPECT_FALSE(row.known) << row.key;
        EXPECT_EQ(row.note, "проверка МКЭ градиента не дала") << row.key;
    }
    // Nothing failed, so ok holds, but nothing was compared, so complete is false.
    EXPECT_TRUE(check.ok);
    EXPECT_FALSE(check.complete);
    // A dam of no known type has no rows at all.
    DamParams none = dam;
    // DamType::None has no zones, so it gets no rows whatever the gradients.
    none.DamType = DamType::None;
    EXPECT_TRUE(CheckStrength(none, g, DefaultStrengthOptions(none)).rows.empty());
}
