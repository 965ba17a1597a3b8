// The exact fast walk: a run of trial heights is bounded all at once and skipped when the bounds
// prove that every step in it goes on; everything else is walked with the scan's own steps.
#include "BodyBracket.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "SeepageError.h"
#include "TrialLadder.h"

namespace seepage {

namespace {

// Bounding a run costs about as much as eight steps (the ladder and the bounds), so a run is only
// bounded when it saves a good deal more; shorter stretches are walked, at least kCloseCall steps at a
// time and, for where the search is expected to end, at most kWalkAhead.
constexpr std::int64_t kShortestRun = 32;
constexpr std::int64_t kCloseCall = 16;
constexpr double kWalkAhead = 64;
constexpr std::int64_t kBoundCost = 8;    // steps
constexpr std::int64_t kBoundShare = 16;  // failed bounds cost at most 1/16 of the steps covered
constexpr std::int64_t kLongestRun = std::int64_t(1) << 40;
constexpr double kFar = 0x1p60;  // steps: a gap that does not shrink

// Discharges (or a permeability) this small are coarse steps of the smallest doubles: a gap between
// them tells nothing of where the search ends, and every operation on them is many times slower,
// bounds most of all.
bool Subnormal(double v) { return v != 0 && std::fabs(v) < DBL_MIN; }

// The first j in 1..n whose height e0 + j * delta lies above level; n + 1 if none does.
std::int64_t FirstAbove(double e0, double delta, std::int64_t n, double level) {
    if (e0 + static_cast<double>(n) * delta <= level) return n + 1;
    const double guess = std::floor((level - e0) / delta);
    std::int64_t j = guess <= 0 ? 0 : guess >= static_cast<double>(n) ? n - 1 : static_cast<std::int64_t>(guess);
    while (j < n && e0 + static_cast<double>(j + 1) * delta <= level) ++j;
    while (j > 0 && e0 + static_cast<double>(j) * delta > level) --j;
    return j + 1;
}

// Steps k0 + 1 .. last of the search lie on one ladder from the height e0: their heights are
// e0 + (k - k0) * delta exactly, none passes UpLevel, and none reaches past the step cap.
struct LadderRun {
    double e0 = 0, delta = 0;
    std::int64_t k0 = 0, last = -1;
    bool stalled = false;  // the height no longer moves
};

LadderRun LadderAt(const BodyTerms &t, const BodySearchResult &s) {
    const TrialLadder ladder = LadderFrom(s.ExitHeight);
    const std::int64_t n = std::min(ladder.length, kMaxBodySteps - s.steps);
    LadderRun run{s.ExitHeight, ladder.delta, s.steps, s.steps, false};
    if (n < 1) return run;
    run.stalled = ladder.delta == 0;
    if (!run.stalled) run.last = s.steps + FirstAbove(s.ExitHeight, ladder.delta, n, t.upLevel) - 1;
    return run;
}

// Walks the search from `state` to its end. The gap QUp - QDown shrinks towards the step that ends
// the search, and its slope over the last stretch tells how far away that step is expected to be.
// Bounds over a run of steps are wider than the values' true range, by an amount that grows with the
// run; how much per step is learnt from each bound. The next run is the shorter of half the expected
// distance and the length whose bounds should leave half the gap standing. If the bounds prove the
// run, the search moves to its last step at once and computes that step's values, exactly as the scan
// would have them there. Bounds that fail are paid for out of the steps covered so far: all of them
// together cost at most a sixteenth of those, so that no data make this walk much slower than the scan.
class FastWalk {
public:
    // Takes over after the first `walked` steps, walked as the scan walks them.
    FastWalk(const BodyTerms &t, const BodySearchResult &s, std::int64_t walked, std::uint64_t chooser)
        : t_(t), s_(s), covered_(walked), chooser_(chooser) {}

    WalkEnd Run(BodySearchResult &state) {
        for (;;) {
            std::int64_t walk = 0;
            const std::int64_t len = chooser_ != 0 ? Drawn(walk) : Next(walk);
            if (len >= (chooser_ != 0 ? 1 : kShortestRun)) {
                if (!Bound(len)) ++failures_;
                continue;
            }
            const double gapBefore = Gap();
            const std::int64_t stepsBefore = s_.steps;
            const WalkEnd end = ScanSteps(t_, s_, walk);
            if (end != WalkEnd::Open) {
                state = s_;
                return end;
            }
            covered_ += walk;
            slope_ = (Gap() - gapBefore) / static_cast<double>(s_.steps - stepsBefore);
            // Runs shortened by failures are tried again after a walk, from the shortest worth it.
            run_ = std::max(run_, kShortestRun);
        }
    }

private:
    double Gap() const { return s_.QUp - s_.QDown; }

    // Steps still to be covered before the next bound is paid for.
    std::int64_t Owed() const { return kBoundCost * kBoundShare * (failures_ + 1) - covered_; }

    // What to do next: the length of the run to bound, or less than kShortestRun and in `walk` the
    // steps to walk. A walk goes on in one piece to where the budget pays for the next bound, to
    // UpLevel or past a ladder's end when they are near, and a little past where the search is
    // expected to end.
    std::int64_t Next(std::int64_t &walk) {
        // Steps left below UpLevel, roughly.
        const double left = (t_.upLevel - s_.ExitHeight) * (1 / kBodyStep);
        walk = std::max(kCloseCall, Owed());
        if (left < kWalkAhead) walk = std::max(walk, static_cast<std::int64_t>(left) + 1);
        if (walk > kCloseCall || run_ < kShortestRun || Subnormal(s_.QUp) || Subnormal(s_.QDown)) return 0;
        // The gap's slope where the walk took over is had from a point that need not be a trial height.
        if (std::isnan(slope_)) {
            const StepValues<double> back = StepAt(t_, s_.ExitHeight - kCloseCall * kBodyStep);
            slope_ = (Gap() - (back.up - back.down)) / kCloseCall;
        }
        // Steps to where the search is expected to end; unknown (from gaps that are not finite)
        // counts as near.
        const double expected = slope_ < 0 ? Gap() / -slope_ : slope_ >= 0 ? kFar : 0;
        walk = std::max(walk, static_cast<std::int64_t>(std::min(expected, kWalkAhead)) + 1);
        // A gap too small for any run to be proven is tried now and then with a short run all the
        // same, which is how the widening is learnt anew.
        const double provable = widening_ > 0 ? std::max(Gap() / 2 / widening_, double{kShortestRun}) : kFar;
        const double want = std::min({expected / 2, provable, left, static_cast<double>(run_)});
        if (!(want >= kShortestRun)) return 0;
        if (!(ladder_.k0 <= s_.steps && s_.steps < ladder_.last)) ladder_ = LadderAt(t_, s_);
        // Step k went on (the search walked before it got here), and every later step repeats it.
        if (ladder_.stalled) throw SeepageError(kHeadTooLargeMessage);
        const std::int64_t room = ladder_.last - s_.steps;
        walk = std::max(walk, std::min(room + 1, static_cast<std::int64_t>(kWalkAhead)));
        return want < static_cast<double>(room) ? static_cast<std::int64_t>(want) : room;
    }

    // Runs and walks of lengths drawn at random, for tests.
    std::int64_t Drawn(std::int64_t &walk) {
        walk = 1 + static_cast<std::int64_t>(Draw() % 48);
        if (Draw() % 3 == 0) return 0;
        if (!(ladder_.k0 <= s_.steps && s_.steps < ladder_.last)) ladder_ = LadderAt(t_, s_);
        if (ladder_.stalled) throw SeepageError(kHeadTooLargeMessage);
        const auto len = 1 + static_cast<std::int64_t>(Draw() % (std::uint64_t{2} << (Draw() % 24)));
        return std::min(len, ladder_.last - s_.steps);
    }

    std::uint64_t Draw() {
        std::uint64_t z = chooser_ += 0x9E3779B97F4A7C15u;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // Bounds the next `len` steps; if they all go on, moves to the last of them.
    bool Bound(std::int64_t len) {
        const auto height = [this](std::int64_t k) {
            return ladder_.e0 + static_cast<double>(k - ladder_.k0) * ladder_.delta;
        };
        const std::int64_t last = s_.steps + len;
        const StepValues<Interval> run = StepAt(t_, Interval(height(s_.steps + 1), height(last)));
        const double gapBefore = Gap();
        if (run.up.ok && run.down.ok)
            widening_ = std::max(0.0, (gapBefore - (run.up.lo - run.down.hi)) / static_cast<double>(len));
        if (!GoesOn(run)) {
            run_ = len / 2;
            return false;
        }
        run_ = std::min(2 * len, kLongestRun);
        const double e = height(last);
        const StepValues<double> v = StepAt(t_, e);
        s_ = {e, v.up, v.down, last};
        covered_ += len;
        slope_ = (Gap() - gapBefore) / static_cast<double>(len);
        return true;
    }

    const BodyTerms &t_;
    BodySearchResult s_;
    std::int64_t covered_;                                     // steps walked or skipped
    double slope_ = std::numeric_limits<double>::quiet_NaN();  // the gap's change per step lately
    double widening_ = 0;  // how much the bounds of a run lose of the gap per step of its length
    LadderRun ladder_;
    std::int64_t run_ = kLongestRun;
    std::int64_t failures_ = 0;
    std::uint64_t chooser_;
};

}  // namespace

static_assert(kWalkBeforeBounds >= kBoundCost * kBoundShare, "the first bound is paid for by the first walk");

WalkEnd BracketSteps(const BodyTerms &t, BodySearchResult &state, std::uint64_t chooser) {
    if (chooser == 0 && (Subnormal(t.bodyK) || Subnormal(t.halfBodyK)))
        return ScanSteps(t, state, std::numeric_limits<std::int64_t>::max());
    return FastWalk(t, state, kWalkBeforeBounds, chooser).Run(state);
}

}  // namespace seepage
