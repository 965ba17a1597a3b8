// The plausibility check: sound sections give no finding, each kind of meaningless one names itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DefaultDam.h"
#include "seepage/DamInput.h"
#include "seepage/Plausibility.h"
#include "seepage/Seepage.h"

namespace {

// A dam of `type` with the form's defaults, changed by `edit`, completed as the form completes it.
DamParams Dam(int type, const std::function<void(DamParams &)> &edit = {}) {
    DamParams dam = testdam::DefaultDam(type, edit);
    CompleteAndValidate(dam);
    return dam;
}

// The findings of a dam computed as the main window computes it; a fault leaves the results at 0.
std::string Findings(DamParams dam) {
    SeepageResults res;
    // SeepageError is caught and dropped because a meaningless section may make Compute throw, and
    // the warning must still come from the inputs, with res left as it was default-constructed.
    try {
        Compute(dam, res);
    } catch (const SeepageError &) {
    }
    // dam is a by-value copy, so the warning judges the dam as Compute left it while the caller's
    // dam stays as built.
    return PlausibilityWarning(dam, &res);
}

TEST(Plausibility, SoundSectionsGiveNone) {
    // Every type number from 1 to kDamTypeCount is built from its defaults alone; an empty string
    // means no finding, and the streamed text names the type that failed.
    for (int type = 1; type <= kDamTypeCount; ++type) EXPECT_EQ(Findings(Dam(type)), "") << "defaults of type " << type;
    struct Case {
        const char *what;
        int type;
        std::function<void(DamParams &)> edit;
    };
    // Each edit sets positive thicknesses and K and keeps the headwater at or below the crest and
    // the tailwater below the headwater, so none of these sections should raise a finding.
    const Case cases[] = {
        {"a 30 m homogeneous dam, dry tailwater", 1,
         [](DamParams &d) {
             d.CrestWidth = 8, d.DamHeight = 30, d.UpSlope = 3, d.DownSlope = 2.5, d.UpLevel = 27, d.DownLevel = 0;
             d.BodyK = 0.5;
         }},
        {"a clay-screened dam at full supply level", 2,
         [](DamParams &d) {
             d.DamHeight = 20, d.UpLevel = 20, d.DownLevel = 2, d.BodyK = 5, d.ScreenThick = 2, d.ScreenK = 1e-4;
         }},
        {"two layers under a 15 m dam", 3,
         [](DamParams &d) {
             d.DamHeight = 15, d.UpLevel = 13, d.Layer1Thick = 4, d.Layer1K = 2, d.Layer2Thick = 6, d.Layer2K = 20;
         }},
        {"a cutoff to the bedrock", 7, [](DamParams &d) { d.CutoffDepth = 2.5, d.CutoffK = 0.001; }},
        {"a clay body", 1, [](DamParams &d) { d.BodyK = 1e-4; }},
        {"a long blanket", 6, [](DamParams &d) { d.BlanketLength = 60, d.BlanketK = 0.01; }},
    };
    for (const Case &c : cases) EXPECT_EQ(Findings(Dam(c.type, c.edit)), "") << c.what;
}

TEST(Plausibility, MeaninglessSectionsAreNamed) {
    struct Case {
        const char *what;
        int type;
        std::function<void(DamParams &)> edit;
        const char *finding;  // a part of the warning expected
    };
    const Case cases[] = {
        {"negative height", 1, [](DamParams &d) { d.DamHeight = -5; }, "высота плотины не больше нуля"},
        {"reservoir above the crest", 1, [](DamParams &d) { d.UpLevel = 10; }, "верхний бьеф выше гребня плотины"},
        {"tailwater at the headwater", 3, [](DamParams &d) { d.DownLevel = 4.5; }, "нижний бьеф не ниже верхнего"},
        {"tailwater above the headwater", 1, [](DamParams &d) { d.DownLevel = 6; }, "нижний бьеф не ниже верхнего"},
        {"a pervious foundation of no thickness", 3, [](DamParams &d) { d.Layer1Thick = 0; }, "нет ни одного слоя"},
        {"a screen that lets nothing through", 2, [](DamParams &d) { d.ScreenK = 0; }, "экрана не больше нуля"},
        {"a body that lets nothing through", 1, [](DamParams &d) { d.BodyK = 0; }, "тела плотины не больше нуля"},
        {"negative slope", 1, [](DamParams &d) { d.DownSlope = -1; }, "низового откоса отрицательно"},
        {"negative crest", 3, [](DamParams &d) { d.CrestWidth = -2; }, "ширина гребня отрицательна"},
        {"negative layer", 3, [](DamParams &d) { d.Layer2Thick = -1, d.Layer2K = 1; },
         "второго слоя основания отрицательна"},
        {"negative level", 1, [](DamParams &d) { d.UpLevel = -1; }, "верхний бьеф не выше основания"},
        {"a cutoff of no thickness", 4, [](DamParams &d) { d.CutoffThick = 0; }, "мощность зуба не больше нуля"},
        {"a blanket of no thickness", 6, [](DamParams &d) { d.BlanketThick = 0; }, "мощность понура не больше нуля"},
    };
    for (const Case &c : cases) {
        const std::string text = Findings(Dam(c.type, c.edit));
        // A case only has to contain its own fragment, so an edit that raises further findings as
        // well still passes.
        EXPECT_NE(text.find(c.finding), std::string::npos) << c.what << ": " << text;
        // rfind starting at position 0 can match only at the very start, so this checks that the
        // warning begins with the common prefix.
        EXPECT_EQ(text.rfind("Результаты не имеют физического смысла: ", 0), 0u) << c.what;
    }
    // Two findings in one sentence, in the order the inputs are listed.
    const std::string both = Findings(Dam(1, [](DamParams &d) { d.DamHeight = -5, d.BodyK = 0; }));
    // find returns npos, the largest size_t, for a missing fragment, so the height finding must be
    // present and must come before the body-permeability one.
    EXPECT_LT(both.find("высота"), both.find("тела плотины")) << both;
    // Several findings share one sentence that closes with a single period.
    EXPECT_EQ(both.back(), '.');
}

TEST(Plausibility, NegativeOrUnknownResultsAreNamed) {
    const DamParams dam = Dam(3);
    SeepageResults res;
    // Compute gets its own copy, so dam stays as built for the warnings below.
    DamParams computed = dam;
    Compute(computed, res);
    // ASSERT stops the test if the sound results already give a finding, because every later case
    // edits a copy of these results and relies on that empty baseline.
    ASSERT_EQ(PlausibilityWarning(dam, &res), "");
    // With no results, only the inputs are judged, and sound inputs give no finding.
    EXPECT_EQ(PlausibilityWarning(dam, nullptr), "");
    SeepageResults negative = res;
    // A single negative discharge in otherwise sound results is enough to be named.
    negative.QBody = -3.587;
    EXPECT_NE(PlausibilityWarning(dam, &negative).find("расход через тело плотины получился отрицательным"),
              std::string::npos);
    SeepageResults unknown = res;
    // A NaN total is named separately from a negative one.
    unknown.QTotal = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(PlausibilityWarning(dam, &unknown).find("общий расход не является числом"), std::string::npos);
    DamParams infinite = dam;
    // An infinite input is named even without results, so the input check also catches values that
    // are not finite, not only zero or negative ones.
    infinite.DownSlope = std::numeric_limits<double>::infinity();
    EXPECT_NE(PlausibilityWarning(infinite, nullptr).find("недопустимое число"), std::string::npos);
}

}  // namespace
