// The distribution of a varied input: lognormal, normal or uniform, read from text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace studies {

// A number read from text, or nullopt with `problem` saying why in Russian.
using NumberReader = std::function<std::optional<double>(std::string_view text, std::string &problem)>;

// Optional blanks, an optional sign, decimal digits with a point, an optional exponent; finite
// numbers only. Problems: "«…» не является числом", "«…» вне диапазона чисел".
std::optional<double> ReadPlainNumber(std::string_view text, std::string &problem);

struct Distribution {
    enum class Kind { Lognormal, Normal, Uniform };
    Kind kind = Kind::Uniform;
    // lognormal: the median and the factor; normal: the mean and the standard deviation;
    // uniform: from and to.
    double a = 0, b = 0;

    // The value at the uniform number u (0 < u < 1), by the inverse of the distribution function,
    // so that a larger u never gives a smaller value:
    //   lognormal  a · e^(z ln b),  z = Φ⁻¹(u)   (b is e^σ: the 84.13th percentile, at z = 1, over the median)
    //   normal     a + b · z
    //   uniform    a + u · (b − a)
    // with Φ⁻¹, e^ and ln from PortableMath, so the same on every machine. A value beyond the
    // range of doubles is ±∞.
    double Draw(double u) const;
};

// The least and the greatest uniform numbers the sample generator draws.
inline constexpr double kLowestUniform = 0x1p-53;
inline constexpr double kHighestUniform = 1 - 0x1p-53;

// The accepted forms, as the error messages state them.
inline constexpr const char *kDistributionForms =
    "lognormal:МЕДИАНА:МНОЖИТЕЛЬ, normal:СРЕДНЕЕ:СТ.ОТКЛ. или uniform:ОТ:ДО";

// Reads lognormal:MEDIAN:FACTOR (MEDIAN > 0, FACTOR ≥ 1: the 84th percentile over the median),
// normal:MEAN:SD (SD ≥ 0) or uniform:FROM:TO (FROM ≤ TO). The numbers are read by readNumber.
// Returns the Russian error text, or nullopt with `out` set.
std::optional<std::string> ParseDistribution(std::string_view text, Distribution &out,
                                             const NumberReader &readNumber = ReadPlainNumber);

}  // namespace studies
