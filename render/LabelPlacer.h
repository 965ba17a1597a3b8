// Places short labels on lines of a drawing so that none covers another or leaves the drawing.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

// Everything in the pixels (or device units) of one drawing.
class LabelPlacer {
public:
    explicit LabelPlacer(const QRectF &bounds) : bounds_(bounds) {}

    // An area no label may cover (a legend, a marker's text).
    void Reserve(const QRectF &area) { taken_.push_back(area); }
    // The box of `size` centred on a point of `line`, taken from then on: the free place nearest
    // the line's middle by its length; none when every place along it is taken or outside.
    std::optional<QRectF> Place(const std::vector<QPointF> &line, QSizeF size);
    // A box of `size` beside the point, `clearance` away from it each way, taken from then on: up
    // and to the right first (a mark's ground and tailwater lie below it), then below, then to
    // the left; then the same twice and three times as far; none when all are taken.
    std::optional<QRectF> PlaceBeside(QPointF at, double clearance, QSizeF size);
    // Whether `box` lies within the bounds and clear of every box taken.
    bool Free(const QRectF &box) const;

    // Share of a label's height kept clear around it, so that neighbours stay apart to the eye.
    static constexpr double kGapShare = 0.25;
    // How many times the clearance a label beside a mark may stand away from it at most.
    static constexpr int kBesideRings = 3;

private:
    QRectF bounds_;
    std::vector<QRectF> taken_;
};

// The point at `share` (0…1) of a polyline's length; its first point for a line of no length.
QPointF PointAlong(const std::vector<QPointF> &line, double share);
double PolylineLength(const std::vector<QPointF> &line);
