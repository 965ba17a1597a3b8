// The portable logarithm, exponential and normal quantile: only correctly rounded operations.
#include "PortableMath.h"

#include <cmath>
#include <limits>

namespace studies {
namespace {

// ln 2 split so that k · kLn2Hi is exact for |k| < 2^11 (its last 11 bits are zero).
constexpr double kLn2Hi = 6.93147180369123816490e-01;  // 0x3FE62E42FEE00000
constexpr double kLn2Lo = 1.90821492927058770002e-10;  // ln 2 − kLn2Hi
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 0.70710678118654752440;
constexpr double kExpMax = 709.782712893383973096;   // ln(largest double)
constexpr double kExpMin = -745.133219101941108420;  // ln(smallest subnormal / 2)

}  // namespace

double PortableLog(double x) {
    if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(x)) return x;
    // x = m · 2^e with √½ ≤ m < √2 (frexp and the doubling are exact, subnormals included).
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2;
        --e;
    }
    // ln m = 2 atanh f with f = (m − 1)/(m + 1), |f| ≤ 0.1716: 2 (f + f³/3 + f⁵/5 + …), the
    // series cut where its next term is below 1e-19 of the sum (f² ≤ 0.0295, f^24/25 < 1e-38).
    const double f = (m - 1) / (m + 1);
    const double s = f * f;
    double series = 1.0 / 23;
    for (int k = 21; k >= 1; k -= 2) series = series * s + 1.0 / k;
    const double lnM = 2 * f * series;
    const double k = e;
    return k * kLn2Hi + (lnM + k * kLn2Lo);
}

double PortableExp(double x) {
    if (std::isnan(x)) return x;
    if (x > kExpMax) return std::numeric_limits<double>::infinity();
    if (x < kExpMin) return 0;
    // x = k ln 2 + r with |r| ≤ ½ ln 2 (Cody and Waite's two-part reduction); e^x = 2^k e^r.
    const double k = std::floor(x * kInvLn2 + 0.5);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;
    // e^r by its Taylor series to r^17/17!, below 1e-19 relative for |r| ≤ 0.347.
    double sum = 1;
    for (int n = 17; n >= 1; --n) sum = 1 + sum * r / n;
    // ldexp is exact but for a subnormal result, which it rounds once, the same everywhere.
    return std::ldexp(sum, static_cast<int>(k));
}

double NormalQuantile(double p) {
    if (!(p > 0 && p < 1)) return std::numeric_limits<double>::quiet_NaN();
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.425) {
        const double r = 0.180625 - q * q;
        const double num = (((((((2509.0809287301226727 * r + 33430.575583588128105) * r + 67265.770927008700853) * r +
                                45921.953931549871457) *
                                   r +
                               13731.693765509461125) *
                                  r +
                              1971.5909503065514427) *
                                 r +
                             133.14166789178437745) *
                                r +
                            3.387132872796366608);
        const double den = (((((((5226.495278852854561 * r + 28729.085735721942674) * r + 39307.89580009271061) * r +
                                21213.794301586595867) *
                                   r +
                               5394.1960214247511077) *
                                  r +
                              687.1870074920579083) *
                                 r +
                             42.313330701600911252) *
                                r +
                            1);
        return q * num / den;
    }
    // The tails, in r = √(−ln min(p, 1 − p)); 1 − p is exact here since p > ½.
    double r = std::sqrt(-PortableLog(q < 0 ? p : 1 - p));
    double value = 0;
    if (r <= 5) {
        r -= 1.6;
        const double num =
            (((((((7.7454501427834140764e-4 * r + 0.0227238449892691845833) * r + 0.24178072517745061177) * r +
                 1.27045825245236838258) *
                    r +
                3.64784832476320460504) *
                   r +
               5.7694972214606914055) *
                  r +
              4.6303378461565452959) *
                 r +
             1.42343711074968357734);
        const double den =
            (((((((1.05075007164441684324e-9 * r + 5.475938084995344946e-4) * r + 0.0151986665636164571966) * r +
                 0.14810397642748007459) *
                    r +
                0.68976733498510000455) *
                   r +
               1.6763848301838038494) *
                  r +
              2.05319162663775882187) *
                 r +
             1);
        value = num / den;
    } else {
        r -= 5;
        const double num =
            (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r + 0.0012426609473880784386) * r +
                 0.026532189526576123093) *
                    r +
                0.29656057182850489123) *
                   r +
               1.7848265399172913358) *
                  r +
              5.4637849111641143699) *
                 r +
             6.6579046435011037772);
        const double den =
            (((((((2.04426310338993978564e-15 * r + 1.4215117583164458887e-7) * r + 1.8463183175100546818e-5) * r +
                 7.868691311456132591e-4) *
                    r +
                0.0148753612908506148525) *
                   r +
               0.13692988092273580531) *
                  r +
              0.59983220655588793769) *
                 r +
             1);
        value = num / den;
    }
    return q < 0 ? -value : value;
}

}  // namespace studies
