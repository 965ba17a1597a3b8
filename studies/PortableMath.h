// Logarithm, exponential and the normal quantile built from + − × ÷ and √ alone, so that they
// give the same bits on every machine and with every C library.
#pragma once

namespace studies {

// The natural logarithm of x > 0, within 2 units in the last place. x ≤ 0 or not finite: NaN for
// x < 0 or NaN, −∞ for 0, +∞ for +∞.
double PortableLog(double x);

// e^x within 2 units in the last place; +∞ above 709.78, 0 below −745.14, NaN for NaN.
double PortableExp(double x);

// The standard normal quantile Φ⁻¹(p) for 0 < p < 1 (NaN outside): Wichura's algorithm AS 241
// (Applied Statistics 37, 1988, 477–484), rational approximations good to about 1e-16 relative.
double NormalQuantile(double p);

}  // namespace studies
