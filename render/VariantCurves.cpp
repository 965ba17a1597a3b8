// Several variants' depression curves over the first variant's section, and their legend.
#include "VariantCurves.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/NumText.h"
#include "render/FemOverlay.h"
#include "render/Plot.h"
#include "seepage/SectionGeometry.h"

namespace {

constexpr int kCurveWidth = 2;
// The legend's sample line and the gaps around it, pixels.
constexpr int kLegendInset = 8, kLegendSample = 28, kLegendGap = 6;
// A dashed sample: two dashes with a gap between them, pixels.
constexpr int kLegendDash = 12;
// Two outlines whose corners differ by less than this share of their coordinates are one.
constexpr double kSamePlace = 1e-9;

QString Fixed(double v) { return QString::fromStdString(numtext::FormatFixed(v, 0, 3)); }

bool SameBody(const std::vector<SectionPoint> &a, const std::vector<SectionPoint> &b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > kSamePlace * std::max(1.0, std::fabs(a[i].x)) ||
            std::fabs(a[i].y - b[i].y) > kSamePlace * std::max(1.0, std::fabs(a[i].y)))
            return false;
    return true;
}

}  // namespace

QColor VariantCurveColor(std::size_t index) {
    static const QColor colors[] = {QColor(0, 0, 255),  QColor(220, 0, 0), QColor(0, 150, 150),   QColor(230, 0, 200),
                                    QColor(140, 90, 0), QColor(0, 110, 0), QColor(110, 110, 110), QColor(0, 90, 170)};
    return colors[index % (sizeof colors / sizeof colors[0])];
}

QString VariantLegendText(const CurveVariant &variant) {
    return QStringLiteral("%1: Qo = %2 м3/сут., Yo = %3 м")
        .arg(variant.name, Fixed(variant.results.QTotal), Fixed(variant.results.ExitHeight));
}

void DrawVariantCurves(Plot &plot, const std::vector<CurveVariant> &variants) {
    if (variants.empty()) return;
    TCanvas &canvas = plot.Canvas();
    const TPen keptPen = canvas.Pen;
    const TFont keptFont = canvas.Font;
    const SectionGeometry firstGeo = PictureGeometryOf(variants[0].dam, variants[0].results.PlotXmax);
    const double toe = firstGeo.toeX;
    const std::vector<SectionPoint> first{firstGeo.body[0], firstGeo.body[3], firstGeo.body[2], firstGeo.body[1]};
    for (std::size_t i = 1; i < variants.size(); ++i) {
        const CurveVariant &v = variants[i];
        const SectionGeometry geo = PictureGeometryOf(v.dam, v.results.PlotXmax);
        const double shift = toe - geo.toeX;
        // A body of other slopes or height is outlined thin, so that its curve is read against it.
        std::vector<SectionPoint> body{geo.body[0], geo.body[3], geo.body[2], geo.body[1]};
        for (SectionPoint &p : body) p.x += shift;
        if (!SameBody(body, first)) {
            canvas.Pen = TPen{VariantCurveColor(i), 1, PenStyle::Solid};
            DrawDepressionCurve(plot, body);
        }
        std::vector<SectionPoint> curve = DepressionCurve(v.dam, v.results, geo);
        for (SectionPoint &p : curve) p.x += shift;
        // Dashed, so that a curve that lies on another one leaves it in view.
        canvas.Pen = TPen{VariantCurveColor(i), kCurveWidth, PenStyle::Solid};
        DashedPolyline(plot, curve);
    }
    plot.CalcLayout();
    const GrLayout &layout = plot.Map().layout;
    canvas.Font = plot.TextFont();
    const int line = QFontMetrics(TCanvas::QtFont(canvas.Font)).height() + 2;
    const int left = layout.AreaLeft + kLegendInset;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const int top = layout.AreaTop + kLegendInset + int(i) * line;
        canvas.Pen = TPen{VariantCurveColor(i), kCurveWidth + 1, PenStyle::Solid};
        const int y = top + line / 2;
        if (i == 0) {
            canvas.Polyline(left, y, left + kLegendSample, y);
        } else {
            canvas.Polyline(left, y, left + kLegendDash, y);
            canvas.Polyline(left + kLegendSample - kLegendDash, y, left + kLegendSample, y);
        }
        canvas.TextOut(left + kLegendSample + kLegendGap, top, VariantLegendText(variants[i]));
    }
    canvas.Pen = keptPen;
    canvas.Font = keptFont;
}

SectionLayers VariantCurveLayers(const std::vector<CurveVariant> &variants) {
    return {{}, [&variants](Plot &plot) { DrawVariantCurves(plot, variants); }};
}
