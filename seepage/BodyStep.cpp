// The body search's terms and its walk on plain doubles, step by step.
#include "BodyStep.h"

#include "Checked.h"

namespace seepage {

bool MakeBodyTerms(const DamParams &d, bool screened, double extraLength, BodyTerms &t) {
    try {
        t.baseRunHead = ((Num(d.DamHeight) - d.UpLevel) * d.UpSlope + d.CrestWidth).v();
        t.upWedge = (Num(d.UpLevel) * d.UpSlope / (Num(2) * d.UpSlope + 1)).v();
        t.halfBodyK = (Num(0.5) * d.BodyK).v();
        t.upLevelSq = (Num(d.UpLevel) * d.UpLevel).v();
    } catch (const SeepageError &) {
        return false;
    }
    t.damHeight = d.DamHeight;
    t.downSlope = d.DownSlope;
    t.upLevel = d.UpLevel;
    t.downLevel = d.DownLevel;
    t.bodyK = d.BodyK;
    t.screened = screened;
    t.extraLength = screened ? extraLength : 0.0;
    return std::isfinite(d.DamHeight) && std::isfinite(d.DownSlope) && std::isfinite(d.DownLevel) &&
           std::isfinite(d.BodyK) && std::isfinite(extraLength);
}

namespace {

// Leaves a walk at `e` after `steps` steps, with the discharges of the last step taken: those of the
// height `last`, computed again if the walk moved at all, else those the walk started with.
WalkEnd LeaveWalk(const BodyTerms &t, BodySearchResult &state, bool moved, double last, double e, std::int64_t steps,
                  WalkEnd end) {
    if (moved) {
        const StepValues<double> v = StepAt(t, last);
        state.QUp = v.up;
        state.QDown = v.down;
    }
    state.ExitHeight = e;
    state.steps = steps;
    return end;
}

}  // namespace

// Only the height and the step count are carried from step to step; the discharges of the step
// before are computed again where a walk ends without them. Carried along, they let the compiler
// pack them with the height, which ties each step to the divisions of the one before and makes the
// walk three times slower.
WalkEnd ScanSteps(const BodyTerms &t, BodySearchResult &state, std::int64_t count) {
    if (!(state.QUp >= state.QDown)) return WalkEnd::Done;
    double e = state.ExitHeight;
    std::int64_t steps = state.steps;
    for (std::int64_t i = 0; i < count; ++i) {
        const double next = e + kBodyStep;
        if (++steps > kMaxBodySteps) throw SeepageError(kHeadTooLargeMessage);
        if (next > t.upLevel) return LeaveWalk(t, state, i > 0, e, next, steps, WalkEnd::Done);
        const StepValues<double> v = StepAt(t, next);
        if (!Finite(v)) return LeaveWalk(t, state, i > 0, e, e, steps - 1, WalkEnd::Fault);
        e = next;
        if (!(v.up >= v.down) || i + 1 == count) {
            state = {e, v.up, v.down, steps};
            return v.up >= v.down ? WalkEnd::Open : WalkEnd::Done;
        }
    }
    return WalkEnd::Open;
}

}  // namespace seepage
