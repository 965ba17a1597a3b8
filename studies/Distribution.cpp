// Drawing from a distribution by its inverse distribution function.
#include "Distribution.h"

#include <cmath>

#include "PortableMath.h"

namespace studies {
double Distribution::Draw(double u) const {
    switch (kind) {
    case Kind::Lognormal: return a * PortableExp(NormalQuantile(u) * PortableLog(b));
    case Kind::Normal: return a + b * NormalQuantile(u);
    case Kind::Uniform: {
        const double span = b - a;
        // Halved when the span itself is beyond the doubles; the value is not.
        const double v = std::isfinite(span) ? a + u * span : (a / 2 + u * (b / 2 - a / 2)) * 2;
        return std::fmin(std::fmax(v, a), b);
    }
    }
    return a;
}

}  // namespace studies
