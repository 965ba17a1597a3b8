// One trial height of the body search: its loop-invariant terms and the values of a step, in the
// order of operations of the scan, on a double or on bounds over a run of trial heights.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "seepage/BodySearchResult.h"
#include "seepage/BodyStepLength.h"
#include "seepage/DamParams.h"
#include "seepage/Interval.h"

namespace seepage {

// The inputs of the body search, with the loop-invariant left parts of its formulas computed once;
// hoisting a left operand keeps every value bit for bit the same as evaluating the formula whole.
struct BodyTerms {
    double damHeight = 0, downSlope = 0, upLevel = 0, downLevel = 0, bodyK = 0;
    double baseRunHead = 0;  // (DamHeight - UpLevel) * UpSlope + CrestWidth, m
    double upWedge = 0;      // UpLevel * UpSlope / (2 * UpSlope + 1), m
    double halfBodyK = 0;    // 0.5 * BodyK, m/day
    double upLevelSq = 0;    // UpLevel * UpLevel, m2
    bool screened = false;
    double extraLength = 0;  // the screen's equivalent length, m; 0 for the unscreened types
};

// Computes the terms checked, so that an overflow hidden by a later division cannot slip past the
// steps' finiteness test. False on any fault or non-finite input: then only the checked search
// knows what happens, from the first step on.
bool MakeBodyTerms(const DamParams &dam, bool screened, double extraLength, BodyTerms &terms);

// The working values of one step (discharges in m3/day per metre of dam).
template <class T>
struct StepValues {
    T path, up, r, down;
};

inline double WedgeRatio(double e, double downLevel) { return e / (e - downLevel); }

// r = e / (e - DownLevel) is monotone in e on either side of DownLevel, and each of its two roundings
// is off by half a unit in the last place at most, so its values at the ends of a run, widened by a
// few units, bound it everywhere between. Dividing the bounds of e by those of e - DownLevel would
// forget that both move together, and make r look as if it spread over a wide range.
inline Interval WedgeRatio(const Interval &e, double downLevel) {
    const Interval below = e - downLevel;
    if (!below.ok || !(below.lo > 0 || below.hi < 0)) return {};
    const double a = e.lo / below.lo, b = e.hi / below.hi;
    const double lo = std::min(a, b), hi = std::max(a, b);
    constexpr double kSlack = 0x1p-48;  // 32 units in the last place
    return {lo - std::fabs(lo) * kSlack - 4 * DBL_TRUE_MIN, hi + std::fabs(hi) * kSlack + 4 * DBL_TRUE_MIN};
}

inline double WedgeCoef(double r) { return r > 0 ? std::log(r) + 1 : 1.0; }

// The library's logarithm is not promised to be monotone, only close to the exact one; the margin
// of sixteen units in the last place is many times what any faithful logarithm is off by.
inline Interval WedgeCoef(const Interval &r) {
    if (!r.ok) return {};
    if (r.hi <= 0) return 1.0;
    if (!(r.lo > 0)) return {};  // both branches of the rule are taken within the run
    const double a = std::log(r.lo), b = std::log(r.hi);
    const double margin = 16 * std::max(std::fabs(a), std::fabs(b)) * DBL_EPSILON + DBL_MIN;
    return {(a - margin) + 1, (b + margin) + 1};
}

template <class T>
StepValues<T> StepAt(const BodyTerms &t, const T &e) {
    const T baseRun = t.baseRunHead + (t.damHeight - e) * t.downSlope;
    T path = t.upWedge + baseRun;
    if (t.screened) path = path + t.extraLength;
    const T up = t.halfBodyK * (t.upLevelSq - e * e) / path;
    const T r = WedgeRatio(e, t.downLevel);
    const T down = t.bodyK * WedgeCoef(r) * (e - t.downLevel) / t.downSlope;
    return {path, up, r, down};
}

// Whether the bounds over a run prove that every step in it goes on: every value finite, and QUp at
// least QDown.
inline bool GoesOn(const StepValues<Interval> &run) { return run.up.ok && run.down.ok && run.up.lo >= run.down.hi; }

// A value that is not finite is where the checked arithmetic would have faulted; the terms are
// checked already, and a division by a non-finite path is caught by testing the path itself.
inline bool Finite(const StepValues<double> &v) {
    return std::isfinite(v.path) && std::isfinite(v.up) && std::isfinite(v.down) && std::isfinite(v.r);
}

// How a run of steps on plain doubles ended. Done: the search is over and the state is its result.
// Fault: a step's values were not finite; the state is that of the step before, the last finite one,
// for the checked search to redo the faulting step. Open: every step asked for went on.
enum class WalkEnd { Done, Fault, Open };

// Up to `count` steps of the scan from `state`, exactly as the search describes them. Kept out of
// line: inlined into a larger loop, its values spill around every logarithm.
WalkEnd ScanSteps(const BodyTerms &t, BodySearchResult &state, std::int64_t count);

}  // namespace seepage
