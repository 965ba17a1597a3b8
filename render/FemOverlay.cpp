// The check's lines over the section, dashed by length along the line rather than per segment,
// since the phreatic line is hundreds of short chords that a pen's own dash would restart on.
#include "FemOverlay.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/NumText.h"
#include "render/LabelPlacer.h"
#include "render/Plot.h"
#include "render/Section.h"
#include "seepage/SectionGeometry.h"

namespace {

// Dash and gap lengths in pixels; the phase carries across the polyline's vertices, so short
// chords do not restart it.
constexpr double kDashPixels = 12, kGapPixels = 6;
constexpr int kPhreaticWidth = 2;

// Three decimals as the results show them, but a clay dam's discharge that would read 0.000
// keeps its first significant digits.
constexpr int kSmallValueDigits = 4;
// Right-justified to a fixed width, so that the discharge line's numbers keep their columns.
QString Fixed(double v, int width) {
    return QString::fromStdString(numtext::FixedOrSignificant(v, 3, kSmallValueDigits)).rightJustified(width);
}

// Pixels per metre along x and y of the plot's current layout.
struct PixelScale {
    double x = 0, y = 0;
    // Each axis is scaled separately, since the plot's x and y scales differ; the result is a
    // length in pixels.
    double Length(SectionPoint a, SectionPoint b) const { return std::hypot((b.x - a.x) * x, (b.y - a.y) * y); }
};

PixelScale ScaleOf(Plot &plot) {
    // The layout is computed first, so the map reflects the plot's current size; an invalid window
    // gives a zero scale, which DashedPolyline takes as nothing to draw.
    plot.CalcLayout();
    const PlotMap &map = plot.Map();
    const PlotWindow &w = map.window;
    if (!w.Valid()) return {};
    // Pixels per metre: e.g. xmin 0 and xmax 100 on columns 50 to 550 give 5; fabs keeps the scale
    // positive whichever way the pixels run.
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
    // No layout, no dashes: a zero scale would make every length zero.
    if (scale.x <= 0 || scale.y <= 0) return;
    bool on = true;
    double left = kDashPixels;  // of the current dash or gap, pixels
    // `on` and `left` live outside this loop, so a dash begun on one chord goes on along the next.
    for (std::size_t i = 1; i < line.size(); ++i) {
        SectionPoint a = line[i - 1];
        const SectionPoint b = line[i];
        double length = scale.Length(a, b);
        // A point that is not finite gives no usable length, so that chord is skipped; the dash
        // phase goes on unchanged.
        if (!std::isfinite(length)) continue;
        // The chord is used up in steps of at most `left`, and `a` moves forward each time: e.g.
        // 20 px with a fresh dash draws 12 px (t = 0.6), skips a 6 px gap (t = 0.75 of the rest),
        // then draws 2 px and leaves 10 px of that dash to the next chord.
        while (length > 0) {
            const double step = std::min(left, length);
            // `length` is what remains from `a` to `b`, so t is a share of that rest and not of
            // the whole chord; a zero-length chord never enters the loop.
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
    // The lambda assigns the canvas pen itself, so the caller's pen is kept here and restored at
    // the end.
    const TPen kept = pen;
    auto draw = [&](const std::vector<FemLine> &lines, TPen linePen) {
        pen = linePen;
        for (const FemLine &e : lines)
            for (std::size_t i = 1, n = e.points.size(); i < n; ++i)
                plot.DrawSegment(toeX + e.points[i - 1].x, e.points[i - 1].y, toeX + e.points[i].x, e.points[i].y);
    };
    // Flow lines are drawn first, so the equipotentials lie over them where they cross.
    draw(overlay.flowLines, TPen{kFemFlowLineColor, kFemFlowLineWidth, PenStyle::Solid});
    draw(overlay.equipotentials, TPen{kFemEquipotentialColor, kFemEquipotentialWidth, PenStyle::Solid});
    pen = kept;
}

namespace {

// The overlay's texts over the section: the legend in the drawing area's upper right corner, the
// exit gradient beside its mark, then as many equipotential labels as find a free place.
class OverlayTexts {
public:
    // The placer covers the drawing area as laid out now; AreaOf recomputes the layout before it
    // is read.
    OverlayTexts(Plot &plot, const FemOverlay &overlay, double toeX)
        : plot_(plot), c_(plot.Canvas()), o_(overlay), toeX_(toeX), placer_(AreaOf(plot)) {}

    void Draw() {
        // The legend and the exit mark reserve their boxes before the labels are placed, so the
        // labels keep clear of them; the font set here is restored by DrawFemLines.
        c_.Font = TFont{QStringLiteral("Arial Cyr"), false, false, LabelPoints()};
        const QFontMetrics metrics(TCanvas::QtFont(c_.Font));
        Legend(metrics);
        ExitMark(metrics);
        Labels(metrics);
    }

private:
    static QRectF AreaOf(Plot &plot) {
        plot.CalcLayout();
        const GrLayout &l = plot.Map().layout;
        // AreaTop and AreaBottom are ordered with min and max so the rectangle's top is above its
        // bottom for contains() and the placer.
        return QRectF(QPointF(l.AreaLeft, std::min(l.AreaTop, l.AreaBottom)),
                      QPointF(l.AreaRight, std::max(l.AreaTop, l.AreaBottom)));
    }
    // Smaller than the section's own texts, and never under 8 points.
    int LabelPoints() const { return std::max(8, plot_.Size().height() / 120 + 3); }

    QPointF Pixel(SectionPoint p) const {
        const PlotMap &map = plot_.Map();
        // Overlay points are shifted by the toe's x before mapping, as in DrawFemBackdrop.
        return {double(map.Column(toeX_ + p.x)), double(map.Row(p.y))};
    }
    void Line(QPointF a, QPointF b) { c_.Polyline(TruncInt(a.x()), TruncInt(a.y()), TruncInt(b.x()), TruncInt(b.y())); }
    void Text(const QRectF &box, const QString &text) {
        c_.Brush.Color = Qt::white;
        c_.TextOut(TruncInt(box.left()), TruncInt(box.top()), text);
    }

    void Legend(const QFontMetrics &metrics) {
        const std::vector<FemLegendEntry> entries = FemLegend(o_);
        // Sizes follow the text height: with a height of 15, pad is 5, the line sample 45 and a
        // row 17 pixels.
        const int pad = metrics.height() / 3, sample = 3 * metrics.height(), rowHeight = metrics.height() + 2;
        int textWidth = 0;
        for (const FemLegendEntry &e : entries) textWidth = std::max(textWidth, metrics.horizontalAdvance(e.text));
        const QRectF area = AreaOf(plot_);
        // The box is three pads (left, between sample and text, right) plus the sample and the
        // widest text, and two pads plus one row per entry: with 3 entries and a 200 px text, 260
        // × 61.
        const double width = 3 * pad + sample + textWidth, height = 2 * pad + rowHeight * double(entries.size());
        // The box stands one pad inside the area's upper right corner.
        const QRectF box(area.right() - width - pad, area.top() + pad, width, height);
        placer_.Reserve(box);
        const TPen kept = c_.Pen;
        c_.Pen = TPen{Qt::white, 1, PenStyle::Solid};
        c_.Brush.Color = Qt::white;
        // A white pen and brush blank the box, then a black frame of four lines is drawn around
        // it.
        c_.FillRect(TruncInt(box.left()), TruncInt(box.top()), TruncInt(box.right()), TruncInt(box.bottom()));
        c_.Pen = TPen{Qt::black, 1, PenStyle::Solid};
        Line(box.topLeft(), box.topRight());
        Line(box.topRight(), box.bottomRight());
        Line(box.bottomRight(), box.bottomLeft());
        Line(box.bottomLeft(), box.topLeft());
        double y = box.top() + pad;
        for (const FemLegendEntry &e : entries) {
            const double mid = y + rowHeight / 2.0, x0 = box.left() + pad, x1 = x0 + sample;
            switch (e.item) {
            case FemLegendItem::Equipotential:
                c_.Pen = TPen{kFemEquipotentialColor, kFemEquipotentialWidth, PenStyle::Solid};
                Line({x0, mid}, {x1, mid});
                break;
            case FemLegendItem::FlowLine:
                c_.Pen = TPen{kFemFlowLineColor, kFemFlowLineWidth, PenStyle::Solid};
                Line({x0, mid}, {x1, mid});
                break;
            case FemLegendItem::Phreatic:
                c_.Pen = TPen{kFemPhreaticColor, 2, PenStyle::Solid};
                // The phreatic sample is drawn as two pieces with a gap from 40 % to 60 % of its
                // length, hinting at the dashed line it stands for.
                Line({x0, mid}, {x0 + sample * 0.4, mid});
                Line({x0 + sample * 0.6, mid}, {x1, mid});
                break;
            case FemLegendItem::ExitGradient:
                Mark({(x0 + x1) / 2, mid});
                break;
            }
            // The text starts one pad right of the sample, one pixel below the row's top; Text
            // uses only the box's top-left corner.
            Text(QRectF(x1 + pad, y + 1, 0, 0), e.text);
            y += rowHeight;
        }
        c_.Pen = kept;
    }

    // A diamond of radius 5 px with a horizontal bar across it, in the pen set here; callers
    // restore their own pen.
    void Mark(QPointF at) {
        constexpr double r = 5;
        c_.Pen = TPen{kFemExitMarkColor, 2, PenStyle::Solid};
        const QPointF top = at + QPointF(0, -r), right = at + QPointF(r, 0), bottom = at + QPointF(0, r),
                      left = at + QPointF(-r, 0);
        Line(top, right);
        Line(right, bottom);
        Line(bottom, left);
        Line(left, top);
        Line(left, right);
    }

    void ExitMark(const QFontMetrics &metrics) {
        if (!o_.exitGradient.found) return;
        const QPointF at = Pixel(o_.exitGradient.at);
        // A peak whose pixel falls outside the drawing area gets neither mark nor text.
        if (!AreaOf(plot_).contains(at)) return;
        const TPen kept = c_.Pen;
        Mark(at);
        c_.Pen = kept;
        const QString text = FemExitGradientLabel(o_.exitGradient.gradient);
        const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
        constexpr double kMark = 6;
        // A 12 px square around the point is reserved, slightly larger than the 10 px diamond, so
        // no label covers the mark.
        placer_.Reserve(QRectF(at - QPointF(kMark, kMark), QSizeF(2 * kMark, 2 * kMark)));
        // With no free place beside the mark, the value is left out.
        if (const auto box = placer_.PlaceBeside(at, kMark + 1, size)) Text(*box, text);
    }

    void Labels(const QFontMetrics &metrics) {
        for (const FemLine *line : FemLabelledEquipotentials(o_)) {
            std::vector<QPointF> pixels;
            pixels.reserve(line->points.size());
            for (const SectionPoint &p : line->points) pixels.push_back(Pixel(p));
            const QString text = FemHeadLabel(line->value);
            // A label is drawn only where the placer finds room along the line; otherwise that
            // head stays unlabelled.
            if (const auto box = placer_.Place(pixels, QSizeF(metrics.horizontalAdvance(text), metrics.height())))
                Text(*box, text);
        }
    }

    Plot &plot_;
    TCanvas &c_;
    const FemOverlay &o_;
    double toeX_;
    LabelPlacer placer_;
};

}  // namespace

void DrawFemLines(Plot &plot, const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay) {
    TCanvas &canvas = plot.Canvas();
    // Pen, brush and font are kept because the texts below change all three.
    const TPen keptPen = canvas.Pen;
    const TBrush keptBrush = canvas.Brush;
    const TFont keptFont = canvas.Font;
    canvas.Pen = TPen{kFemPhreaticColor, kPhreaticWidth, PenStyle::Solid};
    // The overlay is const, so its phreatic line is copied before being shifted to the picture's
    // toe.
    std::vector<SectionPoint> phreatic = overlay.phreatic;
    const double toeX = PictureToeX(dam, res);
    for (SectionPoint &p : phreatic) p.x += toeX;
    DashedPolyline(plot, phreatic);
    canvas.Pen = TPen{Qt::black, 1, PenStyle::Solid};
    // The texts are drawn only when the plot's window is valid.
    if (plot.Map().window.Valid()) OverlayTexts(plot, overlay, toeX).Draw();
    canvas.Font = keptFont;
    canvas.Brush = keptBrush;
    canvas.Pen = TPen{Qt::black, 1, PenStyle::Solid};
    const double height = res.PlotYmax - res.PlotYmin;
    // The discharge line stands left of and below the plot's window: with PlotXmax 100, PlotYmin 0
    // and PlotYmax 50 it starts at (-18, -11).
    plot.TextAt(FemDischargeLine(res, overlay), -0.18 * res.PlotXmax, res.PlotYmin - 0.22 * height);
    canvas.Pen = keptPen;
}

QString FemHeadLabel(double head) { return QString::fromStdString(numtext::FormatFixed(head, 1, 2)); }

QString FemExitGradientLabel(double gradient) {
    return QStringLiteral("i = ") + QString::fromStdString(numtext::FixedOrSignificant(gradient, 2, 2));
}

// Pointers into overlay.equipotentials: they stay valid only as long as the overlay does.
std::vector<const FemLine *> FemLabelledEquipotentials(const FemOverlay &overlay) {
    std::vector<const FemLine *> longest;
    std::map<double, std::size_t> byHead;  // head to its place in `longest`
    auto length = [](const FemLine &l) {
        double s = 0;
        for (std::size_t i = 1; i < l.points.size(); ++i)
            s += std::hypot(l.points[i].x - l.points[i - 1].x, l.points[i].y - l.points[i - 1].y);
        return s;
    };
    for (const FemLine &line : overlay.equipotentials) {
        // Lines of fewer than two points are skipped, and so are heads that are not finite, which
        // cannot be ordered as keys of the map.
        if (line.points.size() < 2 || !std::isfinite(line.value)) continue;
        // The first line of a head fixes that head's place in the result; a later, longer piece of
        // the same head replaces it there, measured in metres.
        const auto [it, added] = byHead.emplace(line.value, longest.size());
        if (added)
            longest.push_back(&line);
        else if (length(line) > length(*longest[it->second]))
            longest[it->second] = &line;
    }
    return longest;
}

std::vector<FemLegendEntry> FemLegend(const FemOverlay &o) {
    std::vector<FemLegendEntry> entries;
    QString equipotentials = QStringLiteral("эквипотенциали, подписан напор, м");
    // The head step is appended only when the overlay has a positive one.
    if (o.headStep > 0)
        equipotentials += QStringLiteral("; ΔH = ") + QString::fromStdString(numtext::FixedOrSignificant(o.headStep, 2, 2)) +
                          QStringLiteral(" м");
    entries.push_back({FemLegendItem::Equipotential, equipotentials});
    if (!o.flowLines.empty()) {
        QString flow = QStringLiteral("линии тока");
        // The discharge per flow channel is appended only when it is positive.
        if (o.channelDischarge > 0)
            flow += QStringLiteral("; Δq = ") +
                    QString::fromStdString(numtext::FixedOrSignificant(o.channelDischarge, 3, kSmallValueDigits)) +
                    QStringLiteral(" м3/сут. на ленту");
        entries.push_back({FemLegendItem::FlowLine, flow});
    }
    entries.push_back({FemLegendItem::Phreatic, QStringLiteral("кривая депрессии МКЭ")});
    if (o.exitGradient.found)
        entries.push_back({FemLegendItem::ExitGradient, QStringLiteral("наибольший выходной градиент")});
    return entries;
}

QString FemDischargeLine(const SeepageResults &res, const FemOverlay &o) {
    QString line = QStringLiteral("Проверка МКЭ: Qo =") + Fixed(o.QTotal, 10) + QStringLiteral(" м3/сут.");
    // With no formula discharge there is nothing to compare against, so the percentage is left
    // out.
    if (res.QTotal != 0) {
        // The difference is taken relative to the magnitude of the formulas' value, so its sign
        // says which is larger: 11 against 10 gives +10.0 % and "больше".
        const double percent = (o.QTotal - res.QTotal) / std::fabs(res.QTotal) * 100;
        line += QStringLiteral(" (на %1 % %2, чем по формулам)")
                    .arg(QString::fromStdString(numtext::FormatFixed(std::fabs(percent), 1, 1)))
                    .arg(percent >= 0 ? QStringLiteral("больше") : QStringLiteral("меньше"));
    }
    line += QStringLiteral("   Qт =") + Fixed(o.QBody, 10) + QStringLiteral(" м3/сут.   Qосн =") + Fixed(o.QFound, 10) +
            QStringLiteral(" м3/сут.   Yo =") + Fixed(o.ExitHeight, 7);
    // The resolution of Yo is appended only when the check gives a positive one.
    if (o.ExitHeightResolution > 0)
        line += QStringLiteral(" ±") + QString::fromStdString(numtext::FixedOrSignificant(o.ExitHeightResolution, 3, 2));
    return line + QStringLiteral(" м");
}

SectionLayers FemLayers(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay) {
    // The lambdas capture by reference: dam, res and overlay must outlive the returned layers; the
    // backdrop comes first, the lines second.
    return {[&dam, &res, &overlay](Plot &plot) { DrawFemBackdrop(plot, dam, res, overlay); },
            [&dam, &res, &overlay](Plot &plot) { DrawFemLines(plot, dam, res, overlay); }};
}

QImage DrawSectionPictureWithFem(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay,
                                 QSize size) {
    return DrawSectionPicture(dam, res, size, FemLayers(dam, res, overlay));
}
