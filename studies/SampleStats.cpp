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
    CompensatedSum sum;
    for (double v : values) sum.Add(v);
    s.mean = sum.Value() / static_cast<double>(values.size());
    if (values.size() > 1) {
        CompensatedSum squares;
        for (double v : values) squares.Add((v - s.mean) * (v - s.mean));
        s.sd = std::sqrt(squares.Value() / static_cast<double>(values.size() - 1));
    } else {
        s.sd = kNaN;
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
