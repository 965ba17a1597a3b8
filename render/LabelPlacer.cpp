// Trying places along a line from its middle outwards: a label near the middle reads as belonging
// to that line, and the ends crowd where equipotentials meet the ground and the phreatic line.
#include "LabelPlacer.h"

#include <algorithm>
#include <cmath>

namespace {

// Shares of the length tried, from the middle outwards in steps of this size.
constexpr double kShareStep = 0.05;
constexpr int kSteps = 9;  // up to 0.05 and 0.95

}  // namespace

double PolylineLength(const std::vector<QPointF> &line) {
    double length = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double d = std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y());
        if (std::isfinite(d)) length += d;
    }
    return length;
}

QPointF PointAlong(const std::vector<QPointF> &line, double share) {
    if (line.empty()) return {};
    const double total = PolylineLength(line);
    if (!(total > 0)) return line.front();
    double left = std::clamp(share, 0.0, 1.0) * total;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double d = std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y());
        if (!std::isfinite(d)) continue;
        if (d >= left && d > 0) return line[i - 1] + (line[i] - line[i - 1]) * (left / d);
        left -= d;
    }
    return line.back();
}

bool LabelPlacer::Free(const QRectF &box) const {
    if (!bounds_.contains(box)) return false;
    const double gap = box.height() * kGapShare;
    const QRectF wide = box.adjusted(-gap, -gap, gap, gap);
    for (const QRectF &t : taken_)
        if (wide.intersects(t)) return false;
    return true;
}

std::optional<QRectF> LabelPlacer::Place(const std::vector<QPointF> &line, QSizeF size) {
    if (line.empty() || !(size.width() > 0) || !(size.height() > 0)) return std::nullopt;
    for (int step = 0; step <= 2 * kSteps; ++step) {
        // 0.5, 0.45, 0.55, 0.4, 0.6, …
        const int away = (step + 1) / 2;  // steps away from the middle
        const double offset = kShareStep * away * (step % 2 ? -1 : 1);
        const QPointF at = PointAlong(line, 0.5 + offset);
        const QRectF box(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
        if (!Free(box)) continue;
        taken_.push_back(box);
        return box;
    }
    return std::nullopt;
}

std::optional<QRectF> LabelPlacer::PlaceBeside(QPointF at, double clearance, QSizeF size) {
    for (int ring = 1; ring <= kBesideRings; ++ring) {
        const double d = ring * (clearance + size.height() * kGapShare);
        for (const QPointF corner : {QPointF(d, -d - size.height()), QPointF(d, d),
                                     QPointF(-d - size.width(), -d - size.height()), QPointF(-d - size.width(), d)}) {
            const QRectF box(at + corner, size);
            if (!Free(box)) continue;
            taken_.push_back(box);
            return box;
        }
    }
    return std::nullopt;
}
