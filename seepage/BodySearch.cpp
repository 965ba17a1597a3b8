// The body search: a walk on plain doubles, handing over to the checked search only for the step
// whose values are not finite.
#include "BodySearch.h"

#include <limits>

#include "BodyBracket.h"
#include "BodyStep.h"
#include "Checked.h"

const char *const kHeadTooLargeMessage = "Напор на плотину слишком велик: поиск выхода кривой депрессии прерван!";

namespace seepage {

BodySearchResult BodySearchChecked(const DamParams &d, bool screened, double extraLength, double &exitHeight,
                                   const BodySearchResult &from) {
    const Num upLevel = d.UpLevel, damHeight = d.DamHeight, upSlope = d.UpSlope;
    const Num downSlope = d.DownSlope, downLevel = d.DownLevel, bodyK = d.BodyK;
    Num e = from.ExitHeight, qUp = from.QUp, qDown = from.QDown;
    exitHeight = e.v();
    std::int64_t steps = from.steps;
    while (qUp >= qDown) {
        e = e + kBodyStep;
        exitHeight = e.v();
        if (++steps > kMaxBodySteps) throw SeepageError(kHeadTooLargeMessage);
        if (e > upLevel) break;
        const Num baseRun = (damHeight - upLevel) * upSlope + d.CrestWidth + (damHeight - e) * downSlope;
        Num path = upLevel * upSlope / (Num(2) * upSlope + 1) + baseRun;
        if (screened) path = path + extraLength;
        qUp = Num(0.5) * bodyK * (upLevel * upLevel - e * e) / path;
        const Num r = e / (e - downLevel);
        const Num coef = r > 0 ? Ln(r) + 1 : Val(1);
        qDown = bodyK * coef * (e - downLevel) / downSlope;
    }
    return {e.v(), qUp.v(), qDown.v(), steps};
}

BodySearchResult BodySearchChecked(const DamParams &d, bool screened, double extraLength, double &exitHeight) {
    return BodySearchChecked(d, screened, extraLength, exitHeight, {d.DownLevel, 0, 0, 0});
}

namespace {

// Runs `walk` on plain doubles from the start of the search; where it meets a step whose values are
// not finite, the checked search redoes that step alone, from the last finite one.
template <class Walk>
BodySearchResult WalkThenCheck(const DamParams &d, bool screened, double extraLength, double *storedExit, Walk walk) {
    BodySearchResult state{d.DownLevel, 0, 0, 0};
    BodyTerms terms;
    if (MakeBodyTerms(d, screened, extraLength, terms) && walk(terms, state) == WalkEnd::Done) return state;
    double exitHeight = 0;
    return BodySearchChecked(d, screened, extraLength, storedExit ? *storedExit : exitHeight, state);
}

}  // namespace

BodySearchResult BodySearchScan(const DamParams &d, bool screened, double extraLength, double *storedExit) {
    return WalkThenCheck(d, screened, extraLength, storedExit, [](const BodyTerms &t, BodySearchResult &s) {
        return ScanSteps(t, s, std::numeric_limits<std::int64_t>::max());
    });
}

BodySearchResult BodySearch(const DamParams &d, bool screened, double extraLength, double *storedExit) {
    return WalkThenCheck(d, screened, extraLength, storedExit, [](const BodyTerms &t, BodySearchResult &s) {
        const WalkEnd first = ScanSteps(t, s, kWalkBeforeBounds);
        return first == WalkEnd::Open ? BracketSteps(t, s) : first;
    });
}

}  // namespace seepage
