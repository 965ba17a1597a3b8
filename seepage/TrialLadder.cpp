// The running sum of trial heights in closed form, with the bounds of the binade that hold it.
#include "TrialLadder.h"

#include <cmath>
#include <limits>

#include "BodyStepLength.h"

namespace seepage {

namespace {

constexpr double kLowestLadder = 0x1p-12;                     // m
constexpr std::int64_t kBinadeStart = std::int64_t(1) << 52;  // in units of the binade's spacing
constexpr std::int64_t kBinadeEnd = std::int64_t(1) << 53;

}  // namespace

// With e = n units of the spacing u and the step q units (q not halfway between two whole numbers),
// e + q rounds to e + round(q) units as long as the exact sum stays within the closed binade, whose
// doubles are exactly the multiples of u: going up, while n + j * d stays at most 2^53 - 1; going down
// from a negative e, while it stays at least 2^52 + 1.
TrialLadder LadderFrom(double e) {
    const double mag = std::fabs(e);
    if (!(mag >= kLowestLadder) || !std::isfinite(mag)) return {};
    int exponent = 0;
    std::frexp(mag, &exponent);  // mag in [2^(exponent - 1), 2^exponent)
    const double spacing = std::ldexp(1.0, exponent - 53);
    const double q = kBodyStep / spacing;  // exact: a scaling by a power of two
    const double whole = std::floor(q);
    if (q - whole == 0.5) return {};
    const double units = q - whole < 0.5 ? whole : whole + 1;
    const double delta = units * spacing;
    if (e + kBodyStep != e + delta) return {};  // a second opinion on the first step costs one addition
    if (units == 0) return {0.0, std::numeric_limits<std::int64_t>::max()};
    const auto n = static_cast<std::int64_t>(mag / spacing);
    const auto d = static_cast<std::int64_t>(units);
    const std::int64_t room = e > 0 ? kBinadeEnd - 1 - n : n - kBinadeStart - 1;
    return {delta, room > 0 ? room / d : 0};
}

}  // namespace seepage
