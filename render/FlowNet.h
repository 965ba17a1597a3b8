// The flow net of the finite element check at true scale: the section, its zones and water
// levels, the labelled equipotentials, the flow lines, the phreatic line, the exit gradient's
// mark, a legend and a scale bar, with equal metres on both axes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/FemOverlay.h"

class QPainter;

// The metres the drawing shows, x from the body's upstream toe as the overlay's: the section and
// every line of the net with a margin, within the solved domain where the overlay gives it.
struct FlowNetExtent {
    double left = 0, right = 0, bottom = 0, top = 0;
};
FlowNetExtent FlowNetExtentOf(const DamParams &dam, const FemOverlay &overlay);

// Where the metres land in a drawing: one scale for both axes, device units per metre.
struct FlowNetFrame {
    FlowNetExtent extent;
    double scale = 0;
    QPointF origin;  // the device point of (extent.left, extent.top)
    double bottom = 0;  // the device y where the drawing ends, its legend included
    QPointF Device(double x, double y) const {
        return {origin.x() + (x - extent.left) * scale, origin.y() + (extent.top - y) * scale};
    }
};

// A curve drawn beside the net to compare the check's phreatic line with, m as the overlay's.
struct FlowNetCurve {
    QString name;  // its legend text
    std::vector<SectionPoint> points;
};

// What a drawing may show besides the net: the check's mesh, thin under the net; curves to compare
// (the first solid blue, as the section picture draws the formulas' depression curve, the others
// dash-dotted green); and a part of the drawing only, its lines cut at the part's edges.
struct FlowNetExtras {
    std::vector<std::array<SectionPoint, 3>> triangles;
    std::vector<FlowNetCurve> curves;
    std::optional<FlowNetExtent> window;
};

// The drawing in `area` of `painter`, its texts `textPoints` high (points of the painter's
// device; lines scale with them). Returns where the section lies, or none when nothing could be
// drawn (a painter not active, an area or extent of no size).
std::optional<FlowNetFrame> DrawFlowNet(QPainter &painter, const QRectF &area, const DamParams &dam,
                                        const FemOverlay &overlay, double textPoints,
                                        const FlowNetExtras &extras = {});

enum class FlowNetFormat { Png, Svg, Pdf };
// The format that a file name's extension (any case) says; none for another.
std::optional<FlowNetFormat> FlowNetFormatOfName(const QString &path);

// The net as a file's bytes: PNG and SVG of kFlowNetWidth pixels wide and as high as the net's
// proportions ask, PDF on an A4 landscape page. Empty when it cannot be made.
inline constexpr int kFlowNetWidth = 1600;
inline constexpr double kFlowNetTextPoints = 9;
QByteArray EncodeFlowNet(const DamParams &dam, const FemOverlay &overlay, FlowNetFormat format);
// The PNG's and SVG's size for the net of `dam`.
QSize FlowNetPictureSize(const DamParams &dam, const FemOverlay &overlay);
// The net drawn into a white picture of `size` pixels at 96 dots per inch.
QImage FlowNetImage(const DamParams &dam, const FemOverlay &overlay, QSize size);
