// The difference between the check and the formulas.
#include "FemFigures.h"

#include <cmath>
#include <limits>

double PercentDifference(double fem, double closed) {
    if (closed == 0) return std::numeric_limits<double>::quiet_NaN();
    return (fem - closed) / std::fabs(closed) * 100;
}
