// The body search: the fast search against the linear scan and the checked search, bit for bit,
// on awkward and on random dams, and the closed form of the running sum it relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "DefaultDam.h"
#include "seepage/DamInput.h"
#include "seepage/BodyBracket.h"
#include "seepage/BodyStep.h"
#include "seepage/Seepage.h"
#include "seepage/TrialLadder.h"

namespace {

using seepage::BodySearchResult;

// The k-th trial height of a search that starts at `from`: the running double sum.
double TrialHeight(double from, std::int64_t k) {
    for (std::int64_t i = 0; i < k; ++i) from = from + kBodyStep;
    return from;
}

bool SameBits(double a, double b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
    return std::memcmp(&a, &b, sizeof a) == 0;
}  // NOLINT(bugprone-suspicious-memory-comparison): the bits, -0 and NaN included, are what must match

// Everything a search hands back: its result, or its message and the trial height it stored.
struct Outcome {
    BodySearchResult r;
    std::string message;
    double stored = -7.25;  // untouched unless the search faults

    friend bool operator==(const Outcome &a, const Outcome &b) {
        return SameBits(a.r.ExitHeight, b.r.ExitHeight) && SameBits(a.r.QUp, b.r.QUp) &&
               SameBits(a.r.QDown, b.r.QDown) && a.r.steps == b.r.steps && a.message == b.message &&
               SameBits(a.stored, b.stored);
    }
    friend std::ostream &operator<<(std::ostream &os, const Outcome &o) {
        return os << (o.message.empty() ? "done" : o.message) << " after " << o.r.steps << " steps at "
                  << o.r.ExitHeight << " (stored " << o.stored << "), QUp " << o.r.QUp << ", QDown " << o.r.QDown;
    }
};

struct Dam {
    DamParams d;
    bool screened = false;
    double extra = 0;
};

template <class Searcher>
Outcome Search(const Dam &dam, Searcher search) {
    Outcome o;
    try {
        o.r = search(dam.d, dam.screened, dam.extra, &o.stored);
    } catch (const SeepageError &e) {
        o.message = e.what();
    }
    return o;
}

// The checked search run whole from the start.
Outcome SearchChecked(const Dam &dam) {
    Outcome o;
    double exit = 0;
    try {
        o.r = seepage::BodySearchChecked(dam.d, dam.screened, dam.extra, exit);
    } catch (const SeepageError &e) {
        o.message = e.what();
        o.stored = exit;
    }
    return o;
}

Dam TypeOne(void (*tweak)(DamParams &)) {
    Dam dam;
    dam.d = testdam::DefaultDam(1, tweak);
    return dam;
}

// A dam whose seepage path is `ulpsAbove` units in the last place long at the k-th trial height (of
// no length at all for 0): with no upstream slope and no crest the path is DamHeight - ExitHeight.
Dam PathEndsAtStep(std::int64_t k, double bodyK, int ulpsAbove) {
    Dam dam = TypeOne([](DamParams &d) {
        d.UpSlope = 0;
        d.CrestWidth = 0;
        d.DownSlope = 1;
        d.DownLevel = 0;
        d.UpLevel = 30;
    });
    dam.d.BodyK = bodyK;
    dam.d.DamHeight = TrialHeight(0, k);
    for (int i = 0; i < ulpsAbove; ++i) dam.d.DamHeight = std::nextafter(dam.d.DamHeight, 100.0);
    return dam;
}

// The walk on plain doubles hands a step whose values are not finite to the checked search, which
// redoes that step alone; the fault, its message and the stored trial height are those of the checked
// search run whole from the start.
TEST(BodySearch, FastAndCheckedAgreeBitForBit) {
    const std::pair<const char *, Dam> cases[] = {
        {"type 1", TypeOne([](DamParams &) {})},
        {"type 2", {TypeOne([](DamParams &) {}).d, true, std::sqrt(2.5 * 2.5 + 1) * (10 / 0.07 - 1) * 0.5}},
        {"no tailwater", TypeOne([](DamParams &d) { d.DownLevel = 0; })},
        {"high dam", TypeOne([](DamParams &d) {
             d.UpLevel = 37.25;
             d.DamHeight = 40;
             d.BodyK = 0.3;
         })},
        {"screen more pervious than the body",
         {TypeOne([](DamParams &) {}).d, true, std::sqrt(2.5 * 2.5 + 1) * (10.0 / 25 - 1) * 0.5}},
        {"fault in the terms", TypeOne([](DamParams &d) { d.UpSlope = -0.5; })},
        {"fault at the first step", PathEndsAtStep(1, 1, 0)},
        {"fault at a late step", PathEndsAtStep(123457, 1, 0)},
        {"overflow at a late step", PathEndsAtStep(123457, 1e300, 1)},
    };
    for (const auto &[what, dam] : cases) {
        SCOPED_TRACE(what);
        const Outcome checked = SearchChecked(dam);
        EXPECT_EQ(Search(dam, seepage::BodySearch), checked);
        EXPECT_EQ(Search(dam, seepage::BodySearchScan), checked);
    }
}

// Faults at the first and at a late step are in the test above.
TEST(BodySearch, AwkwardDamsAgreeWithTheScanBitForBit) {
    const std::pair<const char *, Dam> cases[] = {
        {"negative tailwater", TypeOne([](DamParams &d) { d.DownLevel = -3; })},
        {"heights crossing zero", TypeOne([](DamParams &d) {
             d.DownLevel = -0.00037;
             d.BodyK = 0.02;
         })},
        {"a trial height of exactly zero", TypeOne([](DamParams &d) { d.DownLevel = -3 * kBodyStep; })},
        {"tailwater at a binade edge", TypeOne([](DamParams &d) {
             d.DownLevel = 1 - 2.5 * kBodyStep;
             d.BodyK = 0.3;
         })},
        {"negative tailwater at a binade edge", TypeOne([](DamParams &d) {
             d.DownLevel = -2;
             d.BodyK = 0.01;
         })},
        {"tailwater at the lowest ladder", TypeOne([](DamParams &d) { d.DownLevel = 0x1p-12; })},
        {"headwater exactly on a trial height", TypeOne([](DamParams &d) {
             d.BodyK = 0;
             d.UpLevel = TrialHeight(d.DownLevel, 31416);
         })},
        {"headwater at a binade edge", TypeOne([](DamParams &d) {
             d.BodyK = 0;
             d.UpLevel = 4;
         })},
        {"no permeability over 50 m", TypeOne([](DamParams &d) {
             d.BodyK = 0;
             d.DownLevel = 0;
             d.UpLevel = 50;
             d.DamHeight = 55;
         })},
        {"permeability below the smallest normal double", TypeOne([](DamParams &d) { d.BodyK = 3e-321; })},
        {"downstream slope of 1e-10", TypeOne([](DamParams &d) { d.DownSlope = 1e-10; })},
        {"screen shorter than nothing", {TypeOne([](DamParams &) {}).d, true, -12.5}},
        {"path through zero between two steps", TypeOne([](DamParams &d) {
             d.UpSlope = 0;
             d.CrestWidth = 0;
             d.DownSlope = 1;
             d.DamHeight = 3.00005;
         })},
        {"tailwater above headwater", TypeOne([](DamParams &d) { d.DownLevel = 6; })},
        // The crest width is tuned to the last bit: QUp equals QDown at step 8064, which goes on,
        // and one bit more makes QUp fall short of QDown there by one unit in the last place.
        {"QUp equal to QDown", TypeOne([](DamParams &d) { d.CrestWidth = 0x1.3ff63c12c4a0dp+2; })},
        {"QUp an ulp below QDown", TypeOne([](DamParams &d) { d.CrestWidth = 0x1.3ff63c12c4a0ep+2; })},
        {"50 m head, QUp an ulp above QDown at step 180007", TypeOne([](DamParams &d) {
             d.CrestWidth = 0x1.fff90e588c1aap+2;
             d.DamHeight = 55;
             d.UpSlope = 3;
             d.DownSlope = 2.5;
             d.UpLevel = 50;
             d.DownLevel = 2;
             d.BodyK = 1;
         })},
        {"50 m head, QUp an ulp below QDown at step 180007", TypeOne([](DamParams &d) {
             d.CrestWidth = 0x1.fff90e588c1abp+2;
             d.DamHeight = 55;
             d.UpSlope = 3;
             d.DownSlope = 2.5;
             d.UpLevel = 50;
             d.DownLevel = 2;
             d.BodyK = 1;
         })},
        {"tailwater where the step is lost", TypeOne([](DamParams &d) {
             d.DownLevel = 1e13;
             d.UpLevel = 2e13;
         })},
        {"not a number", TypeOne([](DamParams &d) { d.UpLevel = NAN; })},
        {"no downstream slope", TypeOne([](DamParams &d) { d.DownSlope = 0; })},
        {"step cap", TypeOne([](DamParams &d) {
             d.UpLevel = 2000;
             d.DamHeight = 2000;
             d.BodyK = 0;
         })},
        {"step cap where the sum stops moving", TypeOne([](DamParams &d) {
             d.DownLevel = 0x1p40 - 0.001;
             d.UpLevel = 0x1p41;
             d.DamHeight = 0x1p41;
             d.BodyK = 0;
         })},
    };
    for (const auto &[what, dam] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Search(dam, seepage::BodySearch), Search(dam, seepage::BodySearchScan));
    }
}

// At a tie the search goes on: QUp equal to QDown is not yet a stop.
TEST(BodySearch, TieGoesOnAndAnUlpStops) {
    Dam tie = TypeOne([](DamParams &d) { d.CrestWidth = 0x1.3ff63c12c4a0dp+2; });
    Dam ulp = TypeOne([](DamParams &d) { d.CrestWidth = 0x1.3ff63c12c4a0ep+2; });
    const BodySearchResult atTie = seepage::BodySearch(tie.d, false, 0);
    const BodySearchResult atUlp = seepage::BodySearch(ulp.d, false, 0);
    EXPECT_EQ(atUlp.steps, 8064);
    EXPECT_EQ(atUlp.QDown, std::nextafter(atUlp.QUp, 1e9));
    EXPECT_EQ(atTie.steps, 8065);
    EXPECT_EQ(atTie.ExitHeight, TrialHeight(0.5, 8065));
}

// A reproducible stream of numbers.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = state_ += 0x9E3779B97F4A7C15u;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    int Pick(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    double Uniform(double from, double to) { return from + (to - from) * static_cast<double>(Next() >> 11) * 0x1p-53; }
    double LogUniform(double from, double to) { return std::exp(Uniform(std::log(from), std::log(to))); }

private:
    std::uint64_t state_;
};

// Dams of every shape the search can meet, the odd ones often: tailwater at zero, around binade
// edges and a few ulps off them, near zero and negative; heads up to 30 m and below zero; dams lower
// than their headwater; slopes of nothing and below zero; permeabilities of nothing, huge and below
// the smallest normal double; screens of any equivalent length.
Dam RandomDam(SplitMix &g) {
    Dam dam;
    DamParams &d = dam.d;
    switch (g.Pick(5)) {
    case 0: d.DownLevel = 0; break;
    case 1: d.DownLevel = g.Uniform(-5, 10); break;
    case 2: {
        const double sign = g.Pick(2) ? 1.0 : -1.0;
        const double edge = std::ldexp(sign, g.Pick(21) - 12);
        d.DownLevel = edge - g.Pick(50) * kBodyStep;
        for (int i = g.Pick(5); i > 0; --i) d.DownLevel = std::nextafter(d.DownLevel, g.Pick(2) ? 1e9 : -1e9);
        break;
    }
    case 3: d.DownLevel = g.Uniform(-1e-3, 1e-3); break;
    default: d.DownLevel = g.Uniform(-50, 50); break;
    }
    d.UpLevel = d.DownLevel + (g.Pick(10) == 0 ? -g.LogUniform(1e-5, 10) : g.LogUniform(1e-5, 30));
    d.DamHeight = g.Pick(8) ? d.UpLevel + g.Uniform(0, 10) : d.UpLevel - g.Uniform(0, 5);
    d.UpSlope = g.Pick(10) == 0 ? 0 : g.Pick(10) == 0 ? -g.Uniform(0, 1) : g.Uniform(0.1, 5);
    d.DownSlope = g.Pick(10) == 0 ? 1e-10 : g.Uniform(0.1, 5);
    d.CrestWidth = g.Uniform(0, 20);
    switch (g.Pick(8)) {
    case 0: d.BodyK = 0; break;
    case 1: d.BodyK = 1e290; break;
    case 2: d.BodyK = 5e-324 * g.Pick(1000); break;
    default: d.BodyK = g.LogUniform(1e-6, 1e3); break;
    }
    dam.screened = g.Pick(2) != 0;
    dam.extra = dam.screened ? g.Uniform(-20, 500) : 0.0;
    return dam;
}

TEST(BodySearch, RandomDamsAgreeWithTheScanBitForBit) {
    SplitMix g(20261213);
    for (int i = 0; i < 5000; ++i) {
        const Dam dam = RandomDam(g);
        const Outcome fast = Search(dam, seepage::BodySearch);
        const Outcome scan = Search(dam, seepage::BodySearchScan);
        ASSERT_EQ(fast, scan) << "dam " << i << ": DownLevel " << dam.d.DownLevel << ", UpLevel " << dam.d.UpLevel
                              << ", DamHeight " << dam.d.DamHeight;
    }
}

// How a walk on plain doubles ended: its end and state, or its message.
struct WalkOutcome {
    seepage::WalkEnd end = seepage::WalkEnd::Open;
    BodySearchResult state;
    std::string message;

    friend bool operator==(const WalkOutcome &a, const WalkOutcome &b) {
        return a.end == b.end && a.message == b.message && Outcome{a.state, ""} == Outcome{b.state, ""};
    }
    friend std::ostream &operator<<(std::ostream &os, const WalkOutcome &w) {
        return os << "end " << static_cast<int>(w.end) << ": " << Outcome{w.state, w.message};
    }
};

template <class Walk>
WalkOutcome Walked(const seepage::BodyTerms &t, double from, Walk walk) {
    WalkOutcome w;
    w.state = {from, 0, 0, 0};
    try {
        w.end = walk(t, w.state);
    } catch (const SeepageError &e) {
        w.message = e.what();
    }
    return w;
}

// The fast walk is exact whatever runs it bounds: with runs and walks of random lengths, that start,
// end and stop anywhere, short and long, it ends exactly as the scan does.
TEST(BodySearch, ExactWhateverRunsAreChosen) {
    SplitMix g(31337);
    for (int i = 0; i < 3000; ++i) {
        const Dam dam = RandomDam(g);
        seepage::BodyTerms t;
        if (!seepage::MakeBodyTerms(dam.d, dam.screened, dam.extra, t)) continue;
        const WalkOutcome scan = Walked(t, dam.d.DownLevel, [](const seepage::BodyTerms &t, BodySearchResult &s) {
            return seepage::ScanSteps(t, s, INT64_MAX);
        });
        const std::int64_t first = 1 + g.Pick(300);
        const std::uint64_t chooser = g.Next() | 1;
        const WalkOutcome fast = Walked(t, dam.d.DownLevel, [&](const seepage::BodyTerms &t, BodySearchResult &s) {
            const seepage::WalkEnd end = seepage::ScanSteps(t, s, first);
            return end == seepage::WalkEnd::Open ? seepage::BracketSteps(t, s, chooser) : end;
        });
        ASSERT_EQ(fast, scan) << "dam " << i;
    }
}

// Within a binade the running sum moves by the same amount every step: checked here step by step
// over every binade from 2^-12 to 2^8 m on both sides of zero, ladder after ladder, with single
// steps only where no ladder is promised, from -256 m to 256 m.
TEST(TrialLadder, EveryBinadeFollowsTheRunningSum) {
    {
        double e = -256;
        std::int64_t single = 0;
        while (std::fabs(e) <= 256) {
            const seepage::TrialLadder ladder = seepage::LadderFrom(e);
            if (ladder.length == 0) {
                e = e + kBodyStep;
                ++single;
                continue;
            }
            ASSERT_GT(ladder.delta, 0);
            const double start = e;
            for (std::int64_t j = 1; j <= ladder.length; ++j) {
                e = e + kBodyStep;
                ASSERT_EQ(e, start + static_cast<double>(j) * ladder.delta) << "from " << start << ", step " << j;
            }
        }
        // A single step or two at each of the 40 binade edges, and a few around zero.
        EXPECT_LT(single, 100);
    }
    // From 2^40 m on the step is lost in rounding: the sum stops, for ever.
    const seepage::TrialLadder stalled = seepage::LadderFrom(0x1p40 + 0x1p-11);
    EXPECT_EQ(stalled.delta, 0);
    EXPECT_EQ(0x1p40 + 0x1p-11 + kBodyStep, 0x1p40 + 0x1p-11);
    EXPECT_EQ(stalled.length, INT64_MAX);
    // Below 2^-12 m the step ties in one binade and spans whole binades in the next: no ladder.
    EXPECT_EQ(seepage::LadderFrom(0x1.8p-13).length, 0);
    EXPECT_EQ(seepage::LadderFrom(-0x1.8p-13).length, 0);
}

// Where a ladder ends is where it can go wrong: from a few doubles off each edge of every binade up
// to where the sum stops, both signs, the first and the last steps a ladder promises are the sum's.
TEST(TrialLadder, PromisesHoldUpToTheBinadeEdges) {
    const auto follows = [](double start, const seepage::TrialLadder &ladder, std::int64_t from, std::int64_t to) {
        double e = start + static_cast<double>(from) * ladder.delta;
        for (std::int64_t j = from + 1; j <= to; ++j) {
            e = e + kBodyStep;
            if (e != start + static_cast<double>(j) * ladder.delta) return false;
        }
        return true;
    };
    constexpr std::int64_t kEnds = 2000;
    for (int p = -12; p <= 41; ++p) {
        const double low = std::ldexp(1.0, p), high = std::ldexp(1.0, p + 1), spacing = std::ldexp(1.0, p - 52);
        for (const double sign : {1.0, -1.0}) {
            for (int i = 0; i < 4; ++i) {
                for (const double start : {sign * (low + i * spacing), sign * (high - (i + 1) * spacing)}) {
                    const seepage::TrialLadder ladder = seepage::LadderFrom(start);
                    const std::int64_t n = ladder.length;
                    if (n > 0 && ladder.delta == 0) {
                        EXPECT_EQ(start + kBodyStep, start) << start;
                    } else {
                        EXPECT_TRUE(follows(start, ladder, 0, std::min(n, kEnds))) << start;
                        EXPECT_TRUE(n <= kEnds || follows(start, ladder, n - kEnds, n)) << start;
                    }
                }
            }
        }
    }
}

// A point of the box [x.lo, x.hi].
double Inside(SplitMix &g, const seepage::Interval &x) {
    const int pick = g.Pick(4);
    if (pick == 0) return x.lo;
    if (pick == 1) return x.hi;
    return std::clamp(x.lo + (x.hi - x.lo) * g.Uniform(0, 1), x.lo, x.hi);
}

seepage::Interval RandomBox(SplitMix &g) {
    double a = g.Uniform(-10, 10), b = g.Uniform(-10, 10);
    if (g.Pick(4) == 0) b = a;                               // a single point
    if (g.Pick(4) == 0) a = std::fabs(a), b = std::fabs(b);  // one sign
    if (g.Pick(8) == 0) a = 0;
    return {std::min(a, b), std::max(a, b)};
}

bool Holds(const seepage::Interval &bounds, double v) { return !bounds.ok || (bounds.lo <= v && v <= bounds.hi); }

// The bounds hold for the rounded result at every point of the box: each operation on its own, the
// wedge coefficient, and a whole step over a run of heights.
TEST(Interval, BoundsHoldAtEveryPointInside) {
    using seepage::Interval;
    SplitMix g(4242);
    for (int box = 0; box < 3000; ++box) {
        const Interval x = RandomBox(g), y = RandomBox(g);
        const double c = Inside(g, RandomBox(g));
        const double rFrom = g.Uniform(-1, 3);
        const Interval r(rFrom, rFrom + g.Uniform(0, 4));
        for (int i = 0; i < 30; ++i) {
            const double a = Inside(g, x), b = Inside(g, y);
            ASSERT_TRUE(Holds(x + y, a + b) && Holds(x - y, a - b) && Holds(x * y, a * b) && Holds(x / y, a / b))
                << "[" << x.lo << ", " << x.hi << "], [" << y.lo << ", " << y.hi << "] at " << a << ", " << b;
            ASSERT_TRUE(Holds(c * y, c * b) && Holds(x * c, a * c) && Holds(x / c, a / c)) << c;
            const double rr = Inside(g, r);
            ASSERT_TRUE(Holds(seepage::WedgeCoef(r), seepage::WedgeCoef(rr))) << rr;
        }
    }
    // The ratio of the wedge over a few hundred consecutive doubles, where rounding, not the
    // function, decides which is largest.
    for (int run = 0; run < 300; ++run) {
        const double downLevel = g.Uniform(-3, 3);
        const double side = g.Pick(2) ? 1 : -1;
        const double from = downLevel + g.LogUniform(1e-4, 10) * side;
        double to = from;
        for (int i = 0; i < 300; ++i) to = std::nextafter(to, INFINITY);
        const Interval bounds = seepage::WedgeRatio(Interval(from, to), downLevel);
        for (double e = from; e <= to; e = std::nextafter(e, INFINITY))
            ASSERT_TRUE(Holds(bounds, seepage::WedgeRatio(e, downLevel))) << e << " over " << downLevel;
    }
    SplitMix dams(99);
    for (int i = 0; i < 2000; ++i) {
        const Dam dam = RandomDam(dams);
        seepage::BodyTerms t;
        if (!seepage::MakeBodyTerms(dam.d, dam.screened, dam.extra, t)) continue;
        const double from = dam.d.DownLevel + dams.Uniform(0, 2), to = from + dams.LogUniform(1e-6, 1);
        const seepage::StepValues<Interval> run = seepage::StepAt(t, Interval(from, to));
        for (int j = 0; j < 30; ++j) {
            const double e = Inside(dams, {from, to});
            const seepage::StepValues<double> v = seepage::StepAt(t, e);
            ASSERT_TRUE(Holds(run.path, v.path) && Holds(run.up, v.up) && Holds(run.r, v.r) && Holds(run.down, v.down))
                << "dam " << i << " at " << e;
        }
    }
}

}  // namespace
