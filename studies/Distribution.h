// The distribution of a varied input: lognormal, normal or uniform.
#pragma once

namespace studies {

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

}  // namespace studies
