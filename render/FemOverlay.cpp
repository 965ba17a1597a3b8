// The check's lines over the section, dashed by length along the line rather than per segment,
// since the phreatic line is hundreds of short chords that a pen's own dash would restart on.
#include "FemOverlay.h"

#include <cmath>

#include "platform/NumText.h"
#include "render/Plot.h"
#include "render/Section.h"
#include "seepage/SectionGeometry.h"

namespace {

constexpr double kDashPixels = 12, kGapPixels = 6;
constexpr int kPhreaticWidth = 2;

// Three decimals as the results show them, but a clay dam's discharge that would read 0.000
// keeps its first significant digits.
constexpr int kSmallValueDigits = 4;
QString Fixed(double v, int width) {
    return QString::fromStdString(numtext::FixedOrSignificant(v, 3, kSmallValueDigits)).rightJustified(width);
}

// Pixels per metre along x and y of the plot's current layout.
struct PixelScale {
    double x = 0, y = 0;
    double Length(SectionPoint a, SectionPoint b) const { return std::hypot((b.x - a.x) * x, (b.y - a.y) * y); }
};

PixelScale ScaleOf(Plot &plot) {
    plot.CalcLayout();
    const PlotMap &map = plot.Map();
    const PlotWindow &w = map.window;
    if (!w.Valid()) return {};
    return {std::fabs(map.Column(w.xmax) - map.Column(w.xmin)) / (w.xmax - w.xmin),
            std::fabs(map.Row(w.ymax) - map.Row(w.ymin)) / (w.ymax - w.ymin)};
}

// The overlay's lines are in metres from the body's upstream toe; the picture has it at toeX.
double PictureToeX(const DamParams &dam, const SeepageResults &res) {
    return PictureGeometryOf(dam, res.PlotXmax).toeX;
}

}  // namespace

void DashedPolyline(Plot &plot, const std::vector<SectionPoint> &line) {
    const PixelScale scale = ScaleOf(plot);
    if (scale.x <= 0 || scale.y <= 0) return;
    bool on = true;
    double left = kDashPixels;  // of the current dash or gap, pixels
    for (std::size_t i = 1; i < line.size(); ++i) {
        SectionPoint a = line[i - 1];
        const SectionPoint b = line[i];
        double length = scale.Length(a, b);
        if (!std::isfinite(length)) continue;
        while (length > 0) {
            const double step = std::min(left, length);
            const double t = step / length;
            const SectionPoint c{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (on) plot.DrawSegment(a.x, a.y, c.x, c.y);
            a = c;
            length -= step;
            left -= step;
            if (left <= 0) {
                on = !on;
                left = on ? kDashPixels : kGapPixels;
            }
        }
    }
}

void DrawFemBackdrop(Plot &plot, const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay) {
    const double toeX = PictureToeX(dam, res);
    TPen &pen = plot.Canvas().Pen;
    const TPen kept = pen;
    pen = TPen{kFemEquipotentialColor, 1, PenStyle::Solid};
    for (const FemLine &e : overlay.equipotentials)
        for (std::size_t i = 1, n = e.points.size(); i < n; ++i)
            plot.DrawSegment(toeX + e.points[i - 1].x, e.points[i - 1].y, toeX + e.points[i].x, e.points[i].y);
    pen = kept;
}

void DrawFemLines(Plot &plot, const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay) {
    TPen &pen = plot.Canvas().Pen;
    const TPen kept = pen;
    pen = TPen{kFemPhreaticColor, kPhreaticWidth, PenStyle::Solid};
    std::vector<SectionPoint> phreatic = overlay.phreatic;
    const double toeX = PictureToeX(dam, res);
    for (SectionPoint &p : phreatic) p.x += toeX;
    DashedPolyline(plot, phreatic);
    pen = TPen{Qt::black, 1, PenStyle::Solid};
    const double height = res.PlotYmax - res.PlotYmin;
    plot.TextAt(FemDischargeLine(res, overlay), -0.18 * res.PlotXmax, res.PlotYmin - 0.22 * height);
    pen = kept;
}

QString FemDischargeLine(const SeepageResults &res, const FemOverlay &o) {
    QString line = QStringLiteral("Проверка МКЭ: Qo =") + Fixed(o.QTotal, 10) + QStringLiteral(" м3/сут.");
    if (res.QTotal != 0) {
        const double percent = (o.QTotal - res.QTotal) / std::fabs(res.QTotal) * 100;
        line += QStringLiteral(" (%1%2 % к формулам)")
                    .arg(percent >= 0 ? QStringLiteral("+") : QString())
                    .arg(QString::fromStdString(numtext::FormatFixed(percent, 1, 1)));
    }
    return line + QStringLiteral("   Qт =") + Fixed(o.QBody, 10) + QStringLiteral(" м3/сут.   Qосн =") +
           Fixed(o.QFound, 10) + QStringLiteral(" м3/сут.   Yo =") + Fixed(o.ExitHeight, 7) + QStringLiteral(" м");
}

SectionLayers FemLayers(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay) {
    return {[&dam, &res, &overlay](Plot &plot) { DrawFemBackdrop(plot, dam, res, overlay); },
            [&dam, &res, &overlay](Plot &plot) { DrawFemLines(plot, dam, res, overlay); }};
}

QImage DrawSectionPictureWithFem(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay,
                                 QSize size) {
    return DrawSectionPicture(dam, res, size, FemLayers(dam, res, overlay));
}
