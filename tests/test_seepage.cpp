// The computation against its worked examples, its faults and its limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "DefaultDam.h"
#include "seepage/DamInput.h"
#include "seepage/Checked.h"
#include "seepage/ExactSolutions.h"
#include "seepage/Seepage.h"

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// The input form's defaults for a type, completed as the form completes them on accept.
DamParams Accepted(int type, void (*tweak)(DamParams &) = nullptr) { return testdam::AcceptedDam(type, tweak); }

// Runs Compute on a fresh SeepageResults and returns it. The dam goes by non-const reference
// because Compute writes guard values back into it: zero slopes become 1e-10, which the tests
// below read from the dam afterwards.
SeepageResults Computed(DamParams &dam) {
    SeepageResults res;
    Compute(dam, res);
    return res;
}

// Rounds to three decimals so results compare with the tables' printed values. For example,
// 1.30648 becomes 1306.48, rounds to 1306 and divides back to the double nearest 1.306, the same
// double as the literal.
double R3(double v) { return std::round(v * 1000) / 1000; }

// One row of expected defaults per dam type: exit and entry heights, body, foundation and total
// discharge, and the picture's right edge and bottom.
struct DefaultsCase {
    int type;
    double exit, entry, qBody, qFound, qTotal, xmax, ymin;
};

TEST(Compute, DefaultsOfEveryType) {
    // In every row qTotal is qBody plus qFound, e.g. type 3: 5.977 + 6.746 = 12.723. Types 1, 3
    // and 4 share one body result and types 2, 5, 6 and 7 share the other; only type 6 widens the
    // picture to 50.
    const DefaultsCase cases[] = {
        {1, 1.306, 4.5, 5.977, 0, 5.977, 44, -1},       {2, 0.523, 1.567, 0.480, 0, 0.480, 44, -1},
        {3, 1.306, 4.5, 5.977, 6.746, 12.723, 44, -3},  {4, 1.306, 4.5, 5.977, 0.304, 6.281, 44, -3},
        {5, 0.523, 1.567, 0.480, 6.746, 7.226, 44, -3}, {6, 0.523, 1.567, 0.480, 2.772, 3.252, 50, -3},
        {7, 0.523, 1.567, 0.480, 0.304, 0.784, 44, -3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        DamParams dam = Accepted(c.type);
        const SeepageResults r = Computed(dam);
        // Computed values are compared only after rounding to three decimals, while the extents
        // below are compared exactly because they are whole numbers.
        EXPECT_DOUBLE_EQ(R3(r.ExitHeight), c.exit);
        EXPECT_DOUBLE_EQ(R3(r.EntryHeight), c.entry);
        EXPECT_DOUBLE_EQ(R3(r.QBody), c.qBody);
        EXPECT_DOUBLE_EQ(R3(r.QFound), c.qFound);
        EXPECT_DOUBLE_EQ(R3(r.QTotal), c.qTotal);
        EXPECT_EQ(r.PlotXmax, c.xmax);
        // In every defaults row the left edge is 0 and the top is 7; only the right edge and the
        // bottom vary with the type.
        EXPECT_EQ(r.PlotXmin, 0);
        EXPECT_EQ(r.PlotYmax, 7);
        EXPECT_EQ(r.PlotYmin, c.ymin);
    }
}

TEST(BodySearch, StepCountAndRunningSum) {
    DamParams dam = Accepted(2);
    dam.UpSlope = 2.5;
    // A derived value passed as the third argument of the search, with the second argument true;
    // the expected step count of 234 holds only for this exact value and UpSlope 2.5.
    const double extra = std::sqrt(2.5 * 2.5 + 1) * (10 / 0.07 - 1) * 0.5;
    EXPECT_EQ(seepage::BodySearch(dam, true, extra).steps, 234);

    // With no permeability the search walks the whole head; the running double sum drifts
    // a few 1e-12 above the level instead of landing on 4.5 + 0.0001.
    DamParams dry = Accepted(1, [](DamParams &d) { d.BodyK = 0; });
    // With BodyK zero the search never stops early, so it takes 40000 steps of 0.0001, four metres
    // in all, and reports no upstream discharge.
    const auto r = seepage::BodySearch(dry, false, 0);
    EXPECT_EQ(r.steps, 40000);
    EXPECT_GT(r.ExitHeight, 4.5);
    EXPECT_LT(r.ExitHeight - 4.5, 1e-10);
    // The closed form 0.5 + 40000·0.0001 differs from the result, so the exit height comes from
    // repeated addition. A loop rewritten as start plus steps times step would fail this check.
    EXPECT_NE(r.ExitHeight, 0.5 + 40000 * 0.0001);
    EXPECT_EQ(r.QUp, 0);
}

TEST(Compute, AllZeroInputsAfterCloseBox) {
    DamParams dam;
    dam.DamType = DamType::Impervious;
    const SeepageResults r = Computed(dam);
    EXPECT_EQ(dam.UpSlope, 1e-10);
    EXPECT_EQ(dam.DownSlope, 1e-10);
    EXPECT_EQ(dam.ScreenK, 1e-10);
    EXPECT_EQ(dam.ScreenThick, 1e-10);
    EXPECT_EQ(dam.Layer1K, 1e-10);
    EXPECT_EQ(r.ExitHeight, 0.0001);
    EXPECT_EQ(r.EntryHeight, 0);
    EXPECT_EQ(r.QBody, 0);
    EXPECT_EQ(r.QTotal, 0);
    EXPECT_EQ(r.PlotXmax, 1);
    EXPECT_EQ(r.PlotYmax, 0);
    EXPECT_EQ(r.PlotYmin, 0);
}

TEST(Compute, BodySearchEdges) {
    // A downstream level of 6 puts the exit one 0.0001 step above that level with no body
    // discharge.
    DamParams high = Accepted(1, [](DamParams &d) { d.DownLevel = 6; });
    SeepageResults r = Computed(high);
    EXPECT_EQ(r.ExitHeight, 6 + 0.0001);
    EXPECT_EQ(r.QBody, 0);

    // A zero downstream slope is replaced by 1e-10, and the exit again lands one step above 0.5.
    DamParams flat = Accepted(1, [](DamParams &d) { d.DownSlope = 0; });
    r = Computed(flat);
    EXPECT_EQ(flat.DownSlope, 1e-10);
    EXPECT_EQ(r.ExitHeight, 0.5 + 0.0001);

    // Giving the type 2 screen a permeability of 10 reproduces the type 1 defaults row: exit 1.306
    // and entry 4.5.
    DamParams same = Accepted(2, [](DamParams &d) { d.ScreenK = 10; });
    r = Computed(same);
    EXPECT_DOUBLE_EQ(R3(r.ExitHeight), 1.306);
    EXPECT_DOUBLE_EQ(R3(r.EntryHeight), 4.5);
}

// A foundation case: its label for SCOPED_TRACE, the type whose accepted defaults it starts from,
// the change made to them, and the expected rounded foundation discharge.
struct FoundationCase {
    const char *what;
    int type;
    void (*tweak)(DamParams &);
    double qFound;
};

TEST(Compute, FoundationRules) {
    const FoundationCase cases[] = {
        {"layer 2 more pervious", 3,
         [](DamParams &d) {
             // With layer 2 five metres thick, a permeability of 20 gives 6.154. The rows that
             // follow give 8.148 for 5 and 11.238 for 10, so the result does not grow steadily
             // with k2.
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         6.154},
        {"layer 2 less pervious", 3,
         [](DamParams &d) {
             d.Layer2Thick = 5;
             d.Layer2K = 5;
         },
         8.148},
        {"layer 2 as pervious", 3,
         [](DamParams &d) {
             d.Layer2Thick = 5;
             d.Layer2K = 10;
         },
         11.238},
        {"layer 1 of no thickness", 3, [](DamParams &d) { d.Layer1Thick = 0; }, 2.156},
        {"layer beyond the root", 5, [](DamParams &d) { d.Layer1Thick = 27.5 * 23.6; }, 0},
        {"cutoff A with layer 2", 4,
         [](DamParams &d) {
             // The cutoff keeps the type 4 default depth; only the second layer is added.
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         11.543},
        {"cutoff B", 4, [](DamParams &d) { d.CutoffDepth = 1.5; }, 1.528},
        {"cutoff B, k2 without thickness", 7,
         [](DamParams &d) {
             // With Layer2Thick left at zero, Layer2K 20 changes nothing: this type 7 row gives
             // the same 1.528 as the type 4 row above it.
             d.CutoffDepth = 1.5;
             d.Layer2K = 20;
         },
         1.528},
        {"cutoff B with layer 2", 4,
         [](DamParams &d) {
             d.CutoffDepth = 1.5;
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         10.233},
        {"cutoff C", 4,
         [](DamParams &d) {
             d.CutoffDepth = 4;
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         9.082},
        {"cutoff D at the base", 7,
         [](DamParams &d) {
             // A depth of 7.5 and a depth of 9 (next row) both give 0.927, so a cutoff going past
             // the base counts the same as one ending at it.
             d.CutoffDepth = 7.5;
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         0.927},
        {"cutoff D below the base", 4,
         [](DamParams &d) {
             d.CutoffDepth = 9;
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         0.927},
        {"blanket of no permeability", 6, [](DamParams &d) { d.BlanketK = 0; }, 2.643},
        {"blanket on two layers", 6,
         [](DamParams &d) {
             // The same two-layer foundation under the type 6 blanket gives 14.769, against the
             // defaults row's 2.772.
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         14.769},
        {"blanket thicker than the foundation", 6, [](DamParams &d) { d.BlanketThick = 3; }, 1.805},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DamParams dam = Accepted(c.type, c.tweak);
        // Only the foundation discharge is checked here, after rounding to three decimals.
        EXPECT_DOUBLE_EQ(R3(Computed(dam).QFound), c.qFound);
    }
}

TEST(Compute, CutoffBelowLayerOneWithoutLayerTwoCountsTheCutoffOnly) {
    DamParams dam = Accepted(4, [](DamParams &d) { d.CutoffDepth = 4; });
    // The expected value is built from CutoffCoef with 4 and 10 as factors. It rounds to the type
    // 4 defaults row's 0.304, which ties this formula to the table.
    const double expected = 4 * 10 * seepage::CutoffCoef(2.5, 27.5 + (10 / 0.07 - 1) * 2);
    EXPECT_DOUBLE_EQ(Computed(dam).QFound, expected);
    EXPECT_DOUBLE_EQ(R3(expected), 0.304);
}

TEST(Compute, ZeroGuardsOfCutoffAndBlanket) {
    // CutoffK and BlanketThick are raised from zero to 1e-10 only for the types that use them:
    // type 7 and type 6 here. Type 3 below keeps both at zero.
    DamParams cutoff = Accepted(7, [](DamParams &d) { d.CutoffK = 0; });
    Computed(cutoff);
    EXPECT_EQ(cutoff.CutoffK, 1e-10);
    DamParams blanket = Accepted(6, [](DamParams &d) { d.BlanketThick = 0; });
    Computed(blanket);
    EXPECT_EQ(blanket.BlanketThick, 1e-10);
    DamParams other = Accepted(3, [](DamParams &d) {
        d.CutoffK = 0;
        d.BlanketThick = 0;
    });
    Computed(other);
    EXPECT_EQ(other.CutoffK, 0);
    EXPECT_EQ(other.BlanketThick, 0);
}

TEST(Compute, ExtentsStayWholeNumbers) {
    // A dam height of 10 gives a picture top of 13.
    DamParams tall = Accepted(1, [](DamParams &d) { d.DamHeight = 10; });
    EXPECT_EQ(Computed(tall).PlotYmax, 13);
    DamParams layered = Accepted(3, [](DamParams &d) {
        // Layers of 2 m and 1 m give a bottom of -3, their summed depth, as a whole number.
        d.Layer1Thick = 2;
        d.Layer2Thick = 1;
        d.Layer2K = 5;
    });
    EXPECT_EQ(Computed(layered).PlotYmin, -3);
}

struct FaultCase {
    const char *what;
    int type;
    void (*tweak)(DamParams &);
    const char *message;
};

// Each case must throw SeepageError with exactly its message; a normal return is recorded as a
// failure.
TEST(Compute, FaultsStopWithTheirMessage) {
    const FaultCase cases[] = {
        {"path of no length", 1, [](DamParams &d) { d.UpSlope = -0.5; }, "Floating point division by zero"},
        {"discharge overflow", 1, [](DamParams &d) { d.BodyK = 1e308; }, "Floating point overflow"},
        {"root of a negative layer", 3,
         [](DamParams &d) {
             // A negative first layer makes the foundation formula take a root of a negative
             // number.
             d.Layer1Thick = -2.5;
             d.Layer2Thick = 5;
             d.Layer2K = 20;
         },
         "Invalid floating point operation"},
        {"cutoff of no depth", 4, [](DamParams &d) { d.CutoffDepth = 0; }, "Floating point division by zero"},
        {"blanket as thick as the foundation", 6, [](DamParams &d) { d.BlanketThick = 2.5; },
         "Floating point division by zero"},
        {"picture too large", 1, [](DamParams &d) { d.DamHeight = 1e10; }, kExtentsTooLargeMessage},
        {"head too large", 1,
         [](DamParams &d) {
             // With no permeability, steps of 0.0001 through a 2000 m head would take about twenty
             // million steps. The test expects the head-too-large fault instead.
             d.UpLevel = 2000;
             d.DamHeight = 2000;
             d.BodyK = 0;
         },
         kHeadTooLargeMessage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DamParams dam = Accepted(c.type, c.tweak);
        SeepageResults res;
        try {
            Compute(dam, res);
            ADD_FAILURE() << "no fault";
        } catch (const SeepageError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Two faults in one formula: the message is that of the left one, whatever order the compiler
// evaluates the operands in.
TEST(CheckedArithmetic, FirstFaultFromTheLeft) {
    const Num one = 1, zero = 0, huge = 1e308, minus = -1;
    // Each pair holds a formula whose faults are deferred to Num and the message it must raise.
    // Swapping the operands in the second row turns the division-by-zero message into the overflow
    // one.
    const std::pair<std::function<void()>, const char *> cases[] = {
        {[&] { (void)Num(one / zero + huge * Num(10)); }, "Floating point division by zero"},
        {[&] { (void)Num(huge * Num(10) + one / zero); }, "Floating point overflow"},
        {[&] { (void)Num(Sqrt(minus) * (one / zero)); }, "Invalid floating point operation"},
        {[&] { (void)Num(one / zero - Sqrt(minus)); }, "Floating point division by zero"},
        {[&] { (void)(huge * Num(10) < one / zero); }, "Floating point overflow"},
        {[&] { (void)Num(zero / zero); }, "Invalid floating point operation"},
    };
    for (const auto &[formula, message] : cases) {
        try {
            formula();
            ADD_FAILURE() << "no fault: " << message;
        } catch (const SeepageError &e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

// This test checks which result fields a fault leaves changed.
TEST(Compute, ValuesBeforeAFaultKeepWhatTheyReceived) {
    DamParams dam = Accepted(3, [](DamParams &d) {
        d.Layer1Thick = -2.5;
        d.Layer2Thick = 5;
        d.Layer2K = 20;
    });
    SeepageResults res;
    // The sentinel values 77 and 88 show which fields Compute rewrote before the fault.
    res.QFound = 77;
    res.EntryHeight = 88;
    bool published = false;
    // The callback receives the results only after all of them are computed; a fault in the
    // foundation step means it is never called.
    EXPECT_THAT([&] { Compute(dam, res, [&](const SeepageResults &) { published = true; }); },
                ThrowsMessage<SeepageError>(StrEq("Invalid floating point operation")));
    EXPECT_FALSE(published);
    EXPECT_EQ(res.QFound, 0);        // cleared at the start
    EXPECT_GT(res.QBody, 5);         // the body search had finished
    EXPECT_EQ(res.EntryHeight, 88);  // never reached

    // Here the fault comes from the picture's extents, after the callback has already run, so the
    // caller has the results even though Compute throws.
    DamParams huge = Accepted(1, [](DamParams &d) { d.DamHeight = 1e10; });
    EXPECT_THAT([&] { Compute(huge, res, [&](const SeepageResults &) { published = true; }); },
                ThrowsMessage<SeepageError>(StrEq("Размеры плотины слишком велики для построения рисунка!")));
    EXPECT_TRUE(published);  // the results were shown before the extents failed
}

TEST(Compute, NonFiniteInputsFaultInsteadOfHanging) {
    // Each non-finite value goes into each listed input field for each of the seven types, one at
    // a time, on the accepted defaults.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        for (const InputField &f : kInputFields) {
            for (int type = 1; type <= 7; ++type) {
                DamParams dam = Accepted(type);
                // f.member is a pointer to a double member of DamParams, so this writes the chosen
                // field.
                dam.*f.member = bad;
                SeepageResults res;
                // Either a fault with its message, or nine results that are numbers, but for the
                // entry of an unscreened dam, which is the headwater level as stored.
                try {
                    Compute(dam, res);
                    for (const ResultField &r : kResultFields) {
                        const double v = res.*r.member;
                        // An unscreened dam's entry height is its stored UpLevel. A NaN level
                        // therefore gives a NaN entry, checked with isnan because NaN never equals
                        // itself.
                        if (r.member == &SeepageResults::EntryHeight && !IsScreened(dam.DamType))
                            EXPECT_TRUE(v == dam.UpLevel || (std::isnan(v) && std::isnan(dam.UpLevel)))
                                << f.name << " " << type;
                        else
                            EXPECT_TRUE(std::isfinite(v)) << f.name << " " << type << " " << r.name;
                    }
                } catch (const SeepageError &e) {
                    // A fault passes here with any non-empty message.
                    EXPECT_STRNE(e.what(), "") << f.name << " " << type;
                }
            }
        }
    }
}

TEST(DamInput, CompletionAndChecks) {
    // DefaultDam, unlike Accepted, is not yet completed; the comma expression sets both fields.
    DamParams dam = testdam::DefaultDam(1, [](DamParams &d) { d.Layer2Thick = 5, d.Layer2K = 0; });
    // For type 1, completion fills BlanketLength with 5.15, zeroes both layer thicknesses and sets
    // Layer1K to 10.
    EXPECT_EQ(CompleteAndValidate(dam), InputCheck::Ok);
    EXPECT_EQ(dam.BlanketLength, 5.15);
    EXPECT_EQ(dam.Layer1Thick, 0);
    EXPECT_EQ(dam.Layer2Thick, 0);
    EXPECT_EQ(dam.Layer1K, 10);

    // Each case starts from the type 3 defaults. When several inputs are wrong, the check listed
    // first wins: a missing blanket is reported before a zero dam height.
    const std::pair<void (*)(DamParams &), InputCheck> cases[] = {
        {[](DamParams &d) {
             d.DamType = DamType::PerviousScreenBlanket;
             d.BlanketLength = 0;
             d.DamHeight = 0;
         },
         InputCheck::Blanket},
        {[](DamParams &d) { d.DamHeight = 0; }, InputCheck::Dam},
        {[](DamParams &d) { d.UpLevel = -0.0; }, InputCheck::Dam},
        {[](DamParams &d) {
             d.DamType = DamType::Pervious;
             d.Layer2Thick = 1;
             d.Layer1K = 0;
         },
         InputCheck::Layer2},
        {[](DamParams &d) {
             d.DamType = DamType::PerviousScreen;
             d.Layer1K = 0;
         },
         InputCheck::Layer1},
        {[](DamParams &d) { d.DamType = DamType::PerviousScreenBlanket; }, InputCheck::Ok},
        // A blanket margin that overflows (inf) or is inf − inf (nan); a designed refusal comes first.
        {[](DamParams &d) { d.DownSlope = 1e308; }, InputCheck::NotFinite},
        {[](DamParams &d) {
             d.UpSlope = 1e308;
             d.DownSlope = 1e308;
             d.UpLevel = -1;
         },
         InputCheck::NotFinite},
        {[](DamParams &d) {
             // A zero dam height is reported as Dam even though the slope alone would be
             // NotFinite.
             d.DownSlope = 1e308;
             d.DamHeight = 0;
         },
         InputCheck::Dam},
        {[](DamParams &d) {
             // The same huge slope is accepted for PerviousScreenBlanket.
             d.DamType = DamType::PerviousScreenBlanket;
             d.DownSlope = 1e308;
         },
         InputCheck::Ok},
    };
    for (const auto &[tweak, expected] : cases) {
        DamParams d = testdam::DefaultDam(3, tweak);
        EXPECT_EQ(CompleteAndValidate(d), expected);
    }
    EXPECT_STREQ(InputCheckMessage(InputCheck::Layer1), "Ошибка ввода данных первого слоя!");
    EXPECT_STREQ(InputCheckMessage(InputCheck::NotFinite), "Ошибка ввода данных!");
}

TEST(DamInput, FieldVisibility) {
    auto visible = [](int type) {
        std::string s;
        // One character per field, 8 to 19 inclusive, so each string has twelve places.
        for (int f = 8; f <= 19; ++f) s += FieldVisibleForType(f, DamTypeFromNumber(type)) ? '1' : '0';
        return s;
    };
    // Type 1 shows none of these fields; types 4 and 7 share the last seven.
    EXPECT_EQ(visible(1), "000000000000");
    EXPECT_EQ(visible(2), "110000000000");
    EXPECT_EQ(visible(3), "000001111000");
    EXPECT_EQ(visible(4), "000001111111");
    EXPECT_EQ(visible(5), "110001111000");
    EXPECT_EQ(visible(6), "111111111000");
    EXPECT_EQ(visible(7), "110001111111");
}

}  // namespace

// The curve a type has: the entry search's trace for the screened types, the parabola of the asked
// number of chords for the others; checked and plain alike for the form's dams.
TEST(DepressionCurve, EachTypeHasItsOwn) {
    const struct {
        int type;
        bool trace;
    } cases[] = {{1, false}, {2, true}, {3, false}, {4, false}, {5, true}, {6, true}, {7, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        DamParams dam = testdam::AcceptedDam(c.type);
        SeepageResults res;
        Compute(dam, res);
        // The curve is built with the checked flag true and false, and both must match the
        // expected points exactly.
        const seepage::TypeCurve checked = seepage::DepressionCurveOf(dam, res.ExitHeight, 7, true);
        const seepage::TypeCurve plain = seepage::DepressionCurveOf(dam, res.ExitHeight, 7, false);
        EXPECT_EQ(checked.entryTrace, c.trace);
        EXPECT_EQ(plain.entryTrace, c.trace);
        const std::vector<seepage::CurvePoint> expected =
            c.trace ? seepage::EntryTrace(dam, res.ExitHeight) : seepage::BodyParabola(dam, res.ExitHeight, 7);
        ASSERT_EQ(checked.points.size(), expected.size());
        ASSERT_EQ(plain.points.size(), expected.size());
        if (!c.trace) {
            // Seven chords give eight points.
            EXPECT_EQ(expected.size(), 8u);
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(checked.points[i].x, expected[i].x);
            EXPECT_EQ(checked.points[i].y, expected[i].y);
            EXPECT_EQ(plain.points[i].x, expected[i].x);
            EXPECT_EQ(plain.points[i].y, expected[i].y);
        }
    }
}

// The exact solutions the check is held to, against values worked out apart from them (the
// elliptic integrals to 30 digits by a multiple-precision library) and against their limits.
TEST(ExactSolutions, AgreeWithIndependentValues) {
    const struct {
        const char *name;
        double value, expected, tolerance;
    } cases[] = {
        {"block", seepage::exact::BlockDischarge(3, 6, 4, 20), 3.6, 1e-15},
        {"Dupuit", seepage::exact::DupuitDischarge(10, 6, 2, 8), 20, 1e-15},
        {"Dupuit's parabola upstream", seepage::exact::DupuitHeight(6, 2, 8, 0), 6, 1e-15},
        {"Dupuit's parabola downstream", seepage::exact::DupuitHeight(6, 2, 8, 8), 2, 1e-15},
        {"Dupuit's parabola between", seepage::exact::DupuitHeight(6, 2, 8, 2), std::sqrt(28.0), 1e-15},
        {"flat base, T = 2.5 m", seepage::exact::FlatBaseDischarge(10, 4, 27.5, 2.5), 3.36628295960841904, 1e-13},
        {"flat base, T = 10 m", seepage::exact::FlatBaseDischarge(10, 4, 27.5, 10), 11.0116567979355927, 1e-13},
        // A layer thin against the base: the block's flow under a base longer by 4·ln2·T/π, to
        // terms of the order of exp(−π·B/(2·T)).
        {"flat base, thin layer", seepage::exact::FlatBaseDischarge(10, 4, 100, 1),
         10 * 4 * 1.0 / (100 + 4 * std::log(2.0) / std::numbers::pi), 1e-12},
    };
    // The tolerance is relative: it is scaled by the size of the expected value.
    for (const auto &c : cases)
        EXPECT_NEAR(c.value, c.expected, c.tolerance * std::fabs(c.expected)) << c.name;
}
