// Bounds on the value a chain of double operations takes anywhere in a box of inputs.
#pragma once

#include <algorithm>
#include <cmath>

namespace seepage {

// Rounding to nearest is monotone, and + - * / reach their extremes over a box at its corners
// (for / when the divisor keeps one sign), so the rounded results at the corners bound the rounded
// result at every point inside: the bounds hold for the double computation itself, not merely for
// the exact one. `ok` turns false for good once a bound is not finite or a divisor may be zero;
// then nothing is known.
struct Interval {
    double lo = 0, hi = 0;
    bool ok = false;

    Interval() = default;
    Interval(double v) : Interval(v, v) {}  // NOLINT: implicit on purpose, formulas mix doubles in
    Interval(double l, double h, bool known = true) : lo(l), hi(h), ok(known && std::isfinite(l) && std::isfinite(h)) {}
};

inline Interval operator+(const Interval &a, const Interval &b) { return {a.lo + b.lo, a.hi + b.hi, a.ok && b.ok}; }
inline Interval operator-(const Interval &a, const Interval &b) { return {a.lo - b.hi, a.hi - b.lo, a.ok && b.ok}; }

inline Interval operator*(const Interval &a, const Interval &b) {
    const double p1 = a.lo * b.lo, p2 = a.lo * b.hi, p3 = a.hi * b.lo, p4 = a.hi * b.hi;
    return {std::min(std::min(p1, p2), std::min(p3, p4)), std::max(std::max(p1, p2), std::max(p3, p4)), a.ok && b.ok};
}
inline Interval operator*(double a, const Interval &b) {
    return a >= 0 ? Interval(a * b.lo, a * b.hi, b.ok) : Interval(a * b.hi, a * b.lo, b.ok && a < 0);
}
inline Interval operator*(const Interval &a, double b) {
    return b >= 0 ? Interval(a.lo * b, a.hi * b, a.ok) : Interval(a.hi * b, a.lo * b, a.ok && b < 0);
}

inline Interval operator/(const Interval &a, const Interval &b) {
    const bool ok = a.ok && b.ok;
    if (b.lo > 0) {
        if (a.lo >= 0) return {a.lo / b.hi, a.hi / b.lo, ok};
        if (a.hi <= 0) return {a.lo / b.lo, a.hi / b.hi, ok};
        return {a.lo / b.lo, a.hi / b.lo, ok};
    }
    if (b.hi < 0) {
        if (a.lo >= 0) return {a.hi / b.hi, a.lo / b.lo, ok};
        if (a.hi <= 0) return {a.hi / b.lo, a.lo / b.hi, ok};
        return {a.hi / b.hi, a.lo / b.hi, ok};
    }
    return {};  // the divisor may be zero
}
inline Interval operator/(const Interval &a, double b) {
    if (b > 0) return {a.lo / b, a.hi / b, a.ok};
    if (b < 0) return {a.hi / b, a.lo / b, a.ok};
    return {};
}

}  // namespace seepage
