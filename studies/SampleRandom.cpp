// The counter-based generator of the studies.
#include "SampleRandom.h"

#include "PortableMath.h"

namespace studies {

std::uint64_t SplitMix64(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

SampleRandom::SampleRandom(std::uint64_t seed) : seedKey_(SplitMix64(seed)) {}

std::uint64_t SampleRandom::Bits(std::uint64_t sample, std::uint64_t draw) const {
    const std::uint64_t key = SplitMix64(seedKey_ ^ SplitMix64(sample + kGoldenGamma));
    return SplitMix64(key + (draw + 1) * kGoldenGamma);
}

double SampleRandom::UniformFromBits(std::uint64_t bits) {
    // (bits >> 11) | 1 is an odd number below 2^53, exact as a double; scaling by 2^-53 is exact.
    return static_cast<double>((bits >> 11) | 1) * 0x1p-53;
}

double SampleRandom::Uniform(std::uint64_t sample, std::uint64_t draw) const {
    return UniformFromBits(Bits(sample, draw));
}

double SampleRandom::Normal(std::uint64_t sample, std::uint64_t draw) const {
    return NormalQuantile(Uniform(sample, draw));
}

}  // namespace studies
