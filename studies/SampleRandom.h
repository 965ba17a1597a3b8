// The random numbers of a study: a pure function of the seed, the sample and the draw.
#pragma once

#include <cstdint>

namespace studies {

// SplitMix64's output function (Steele, Lea and Flood, 2014; the constants of Vigna's
// splitmix64.c): a bijection of 64-bit words whose output passes BigCrush as a counter stream.
std::uint64_t SplitMix64(std::uint64_t x);

// SplitMix64's increment, the odd 64-bit fraction of the golden ratio.
inline constexpr std::uint64_t kGoldenGamma = 0x9E3779B97F4A7C15ULL;

// Counter-based: draw d of sample i is
//     SplitMix64(key(i) + (d + 1) · γ),   key(i) = SplitMix64(SplitMix64(seed) ^ SplitMix64(i + γ)),
// all in 64-bit wrap-around arithmetic, γ = kGoldenGamma. So it depends on the seed, i and d
// alone: not on the thread that computes the sample, the order samples are computed in, or the
// machine. The draws of one sample are the SplitMix64 stream started at key(i).
class SampleRandom {
public:
    explicit SampleRandom(std::uint64_t seed);

    // The 64 random bits of draw `draw` of sample `sample`.
    std::uint64_t Bits(std::uint64_t sample, std::uint64_t draw) const;

    // A uniform number strictly between 0 and 1: (2j + 1) / 2^53 with j the top 52 bits of Bits,
    // so exact, symmetric about ½, never 0 or 1; the smallest is 2^-53.
    double Uniform(std::uint64_t sample, std::uint64_t draw) const;

    // A standard normal number: NormalQuantile(Uniform(sample, draw)), within ±8.3.
    double Normal(std::uint64_t sample, std::uint64_t draw) const;

    static double UniformFromBits(std::uint64_t bits);

private:
    std::uint64_t seedKey_;
};

}  // namespace studies
