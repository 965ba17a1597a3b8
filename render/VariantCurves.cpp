// Several variants' depression curves over the first variant's section, and their legend.
#include "VariantCurves.h"

#include <QFontMetrics>

#include "platform/NumText.h"
#include "render/Plot.h"
#include "seepage/SectionGeometry.h"

namespace {

constexpr int kCurveWidth = 2;
// The legend's sample line and the gaps around it, pixels.
constexpr int kLegendInset = 8, kLegendSample = 28, kLegendGap = 6;

QString Fixed(double v) { return QString::fromStdString(numtext::FormatFixed(v, 0, 3)); }

}  // namespace

QColor VariantCurveColor(std::size_t index) {
    static const QColor colors[] = {QColor(0, 0, 255),   QColor(220, 0, 0),   QColor(0, 150, 150),
                                    QColor(230, 0, 200), QColor(140, 90, 0),  QColor(0, 110, 0),
                                    QColor(110, 110, 110), QColor(0, 90, 170)};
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
    const double toe = SectionGeometryOf(variants[0].dam, variants[0].results.PlotXmax).toeX;
    for (std::size_t i = 1; i < variants.size(); ++i) {
        const CurveVariant &v = variants[i];
        const SectionGeometry geo = SectionGeometryOf(v.dam, v.results.PlotXmax);
        std::vector<SectionPoint> curve = DepressionCurve(v.dam, v.results, geo);
        for (SectionPoint &p : curve) p.x += toe - geo.toeX;
        canvas.Pen = TPen{VariantCurveColor(i), kCurveWidth, PenStyle::Solid};
        DrawDepressionCurve(plot, curve);
    }
    plot.CalcLayout();
    const GrLayout &layout = plot.Map().layout;
    canvas.Font = plot.TextFont();
    const int line = QFontMetrics(TCanvas::QtFont(canvas.Font)).height() + 2;
    const int left = layout.AreaLeft + kLegendInset;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        const int top = layout.AreaTop + kLegendInset + int(i) * line;
        canvas.Pen = TPen{VariantCurveColor(i), kCurveWidth + 1, PenStyle::Solid};
        canvas.Polyline(left, top + line / 2, left + kLegendSample, top + line / 2);
        canvas.TextOut(left + kLegendSample + kLegendGap, top, VariantLegendText(variants[i]));
    }
    canvas.Pen = keptPen;
    canvas.Font = keptFont;
}

SectionLayers VariantCurveLayers(const std::vector<CurveVariant> &variants) {
    return {{}, [&variants](Plot &plot) { DrawVariantCurves(plot, variants); }};
}
