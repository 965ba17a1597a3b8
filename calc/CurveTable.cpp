// The curve table from the computation's own checked curve functions.
#include "CurveTable.h"

#include <cmath>
#include <utility>

std::vector<seepage::CurvePoint> ThinPoints(const std::vector<seepage::CurvePoint> &points, std::size_t n) {
    if (points.size() <= n || n < 2) return points;
    std::vector<seepage::CurvePoint> out;
    for (std::size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * static_cast<double>(points.size() - 1) / static_cast<double>(n - 1);
        out.push_back(points[static_cast<std::size_t>(std::llround(at))]);
    }
    return out;
}

std::vector<seepage::CurvePoint> CurveTable(const DamParams &dam, const SeepageResults &res, int points) {
    seepage::TypeCurve curve = seepage::DepressionCurveOf(dam, res.ExitHeight, points, true);
    // The parabola has as many chords as asked for; the trace has a point for every trial step.
    if (curve.entryTrace) return ThinPoints(curve.points, static_cast<std::size_t>(points));
    return std::move(curve.points);
}
