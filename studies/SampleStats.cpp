// Mean, standard deviation, percentiles and the Wilson score interval.
#include "SampleStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace studies {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Neumaier's compensated sum: the error of each addition is carried along and added at the end.
class CompensatedSum {
public:
    void Add(double x) {
        const double t = sum_ + x;
        carry_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - t) + x : (x - t) + sum_;
        sum_ = t;
    }
    double Value() const { return sum_ + carry_; }

private:
    double sum_ = 0, carry_ = 0;
};

// The mean and the sample standard deviation of values / scale, times scale.
void MeanAndSd(const std::vector<double> &values, double scale, ValueStats &s) {
    CompensatedSum sum;
    for (double v : values) sum.Add(v / scale);
    const double mean = sum.Value() / static_cast<double>(values.size());
    s.mean = mean * scale;
    if (values.size() > 1) {
        CompensatedSum squares;
        for (double v : values) squares.Add((v / scale - mean) * (v / scale - mean));
        s.sd = std::sqrt(squares.Value() / static_cast<double>(values.size() - 1)) * scale;
    } else {
        s.sd = kNaN;
    }
}

}  // namespace

double Percentile(std::vector<double> &values, double p) {
    if (values.empty()) return kNaN;
    const double h = static_cast<double>(values.size() - 1) * (p / 100);
    const auto lo = static_cast<std::size_t>(std::floor(h));
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(lo);
    std::nth_element(values.begin(), at, values.end());
    const double low = *at;
    if (lo + 1 >= values.size()) return low;
    const double high = *std::min_element(at + 1, values.end());
    const double fraction = h - static_cast<double>(lo);
    return fraction == 0 ? low : low + fraction * (high - low);
}

ValueStats Summarize(std::vector<double> &values) {
    ValueStats s;
    s.count = values.size();
    if (values.empty()) {
        s.mean = s.sd = s.min = s.max = kNaN;
        s.percentiles.fill(kNaN);
        return s;
    }
    MeanAndSd(values, 1, s);
    // Values near the largest double overflow the sums though the moments themselves are numbers:
    // then everything is taken over the largest magnitude and scaled back. Only then, so that the
    // figures of ordinary values keep every bit.
    if (!std::isfinite(s.mean) || (values.size() > 1 && !std::isfinite(s.sd))) {
        double largest = 0;
        for (double v : values) largest = std::max(largest, std::fabs(v));
        if (largest > 0 && std::isfinite(largest)) MeanAndSd(values, largest, s);
    }
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    s.min = *lo;
    s.max = *hi;
    for (std::size_t k = 0; k < kPercentiles.size(); ++k) s.percentiles[k] = Percentile(values, kPercentiles[k]);
    return s;
}

Proportion WilsonInterval(std::uint64_t hits, std::uint64_t of, double z) {
    Proportion r;
    r.hits = hits;
    r.of = of;
    if (of == 0) {
        r.estimate = kNaN;
        return r;
    }
    const double n = static_cast<double>(of);
    const double p = static_cast<double>(hits) / n;
    const double z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    r.estimate = p;
    r.low = std::max(0.0, centre - half);
    r.high = std::min(1.0, centre + half);
    return r;
}

}  // namespace studies
