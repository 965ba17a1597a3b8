// Summary statistics of a sample of one result, and the confidence interval of a proportion.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace studies {

// The percentiles a study reports, in per cent.
inline constexpr std::array<double, 5> kPercentiles{1, 5, 50, 95, 99};

struct ValueStats {
    std::size_t count = 0;
    // The arithmetic mean and the sample standard deviation (divisor n − 1); NaN when there are
    // too few values (none; fewer than two).
    double mean = 0, sd = 0;
    double min = 0, max = 0;
    // At kPercentiles; NaN when there are no values.
    std::array<double, kPercentiles.size()> percentiles{};
};

// The statistics of finite values. The percentile p is the linear interpolation between order
// statistics of Hyndman and Fan's definition 7 (as in R, NumPy and PERCENTILE.INC): with the values
// sorted x₀ ≤ … ≤ x₍ₙ₋₁₎, h = (n − 1)·p/100, it is x⌊h⌋ + (h − ⌊h⌋)(x⌊h⌋₊₁ − x⌊h⌋). The sums are taken in the
// order of `values` with compensation (Neumaier), so the mean is the same for the same values in the
// same order. Reorders `values`.
ValueStats Summarize(std::vector<double> &values);

// The percentile p (0 … 100) of the values by the definition above; reorders `values`.
double Percentile(std::vector<double> &values, double p);

// Φ⁻¹(0.975), the normal quantile of a two-sided 95 % interval.
inline constexpr double kZ95 = 1.959963984540054;

struct Proportion {
    std::uint64_t hits = 0, of = 0;
    double estimate = 0;  // hits / of; NaN when of = 0
    double low = 0, high = 1;
};

// The proportion hits/of with its Wilson score interval (Wilson, 1927) for the normal quantile z:
//   (p̂ + z²/2n ± z √(p̂(1 − p̂)/n + z²/4n²)) / (1 + z²/n),  p̂ = hits/n.
// It stays within [0, 1] and is not degenerate at 0 or n hits, where the simple p̂ ± z√(p̂(1 − p̂)/n) is.
// of = 0 gives [0, 1].
Proportion WilsonInterval(std::uint64_t hits, std::uint64_t of, double z = kZ95);

}  // namespace studies
