// The cross-section: foundation lines, dam outline, depression curve, screen, cutoff, blanket,
// water levels and texts, all through the plot's clipped segments.
#include "Section.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "platform/NumText.h"
#include "render/Plot.h"
#include "seepage/SectionGeometry.h"
#include "text/Captions.h"

namespace {

const QColor kBlue(0, 0, 255), kLime(0, 255, 0), kPurple(128, 0, 128), kBlack(0, 0, 0);

QString Fixed(double v, int width, const char *tail) {
    return QString::fromStdString(numtext::FormatFixed(v, width, 3)) + QString::fromUtf8(tail);
}

class SectionPainter {
public:
    // pen_ is a reference to the canvas' own pen, so every SetPen or colour change below is the
    // pen that DrawSegment draws with.
    SectionPainter(Plot &g, const DamParams &d, const SeepageResults &r)
        : g_(g), d_(d), r_(r), pen_(g.Canvas().Pen), geo_(PictureGeometryOf(d, r.PlotXmax)) {}

    void Draw() {
        // Only the style and width are set here; the section starts in whatever colour the canvas
        // pen already has.
        SetPen(pen_.Color, PenStyle::Solid, 2);
        if (geo_.pervious) Foundation();
        // The ground line at y = 0 across the whole window also closes the body's base.
        Seg(0, 0, r_.PlotXmax, 0);
        const SectionPolygon &body = geo_.body;  // toe, downstream toe, crest's downstream and upstream ends
        // By the order given above, the chain runs from the upstream toe up the upstream slope,
        // along the crest and down to the downstream toe.
        Chain({body[0], body[3], body[2], body[1]});
        pen_.Color = kBlue;
        if (geo_.screened)
            TracedCurve();
        else
            ParabolaCurve();
        SetPen(kPurple, PenStyle::Solid, 2);
        Elements();
        pen_.Color = kBlue;
        // A DownLevel of exactly zero draws no tail-water line.
        if (d_.DownLevel != 0) Seg(geo_.downWaterEdgeX, d_.DownLevel, r_.PlotXmax, d_.DownLevel);
        // The headwater runs from the window's left edge to where it meets the upstream slope.
        Seg(0, d_.UpLevel, geo_.upWaterEdgeX, d_.UpLevel);
        SetPen(kBlack, PenStyle::Solid, 1);
        Texts();
    }

private:
    void SetPen(QColor color, PenStyle style, int width) {
        pen_.Color = color;
        pen_.Style = style;
        pen_.Width = width;
    }
    void Seg(double x1, double y1, double x2, double y2) { g_.DrawSegment(x1, y1, x2, y2); }
    void Chain(std::initializer_list<SectionPoint> pts) {
        for (auto p = pts.begin(); p + 1 != pts.end(); ++p) Seg(p->x, p->y, (p + 1)->x, (p + 1)->y);
    }
    void Foundation() {
        pen_.Style = PenStyle::Dash;
        pen_.Width = 1;
        Seg(0, geo_.layer1Bottom, r_.PlotXmax, geo_.layer1Bottom);
        pen_.Style = PenStyle::Solid;
        pen_.Width = 2;
        Seg(0, geo_.foundationBottom, r_.PlotXmax, geo_.foundationBottom);
    }

    // Unscreened types: ten chords of the parabola from the exit point to the water's edge.
    void ParabolaCurve() {
        const std::vector<SectionPoint> curve = DepressionCurve(d_, r_, geo_);
        // An empty curve draws nothing here, and the return below then skips the lime verticals.
        DrawDepressionCurve(g_, curve);
        if (curve.empty()) return;
        pen_.Color = kLime;
        const SectionPoint exit = curve.front();
        // Lime verticals mark the exit height above the ground and the headwater depth at the
        // water's edge.
        Seg(exit.x, 0, exit.x, r_.ExitHeight);
        Seg(geo_.upWaterEdgeX, 0, geo_.upWaterEdgeX, d_.UpLevel);
        pen_.Color = kBlue;
    }

    // Screened types: the trace of the entry search, closed by a chord to the screen.
    void TracedCurve() {
        const std::vector<SectionPoint> curve = DepressionCurve(d_, r_, geo_);
        // Fewer than two points make no chord, so nothing of the curve is drawn.
        if (curve.size() < 2) return;
        const SectionPoint exit = curve.front();
        pen_.Color = kLime;
        Seg(exit.x, 0, exit.x, r_.ExitHeight);
        pen_.Color = kBlue;
        DrawDepressionCurve(g_, curve);
        // This is the next-to-last point, where the closing chord starts when DepressionCurve
        // appended one. The lime vertical drops from it to the ground.
        const SectionPoint last = curve[curve.size() - 2];
        pen_.Color = kLime;
        Seg(last.x, last.y, last.x, 0);
        pen_.Color = kBlue;
    }

    void Elements() {
        if (geo_.screened) Chain({geo_.screen[0], geo_.screen[3], geo_.screen[2]});
        if (geo_.hasCutoff) Chain({geo_.cutoff[3], geo_.cutoff[0], geo_.cutoff[1], geo_.cutoff[2]});
        if (geo_.hasBlanket) Chain({geo_.blanket[0], geo_.blanket[3], geo_.blanket[2]});
    }

    void Texts() {
        for (const SectionText &t : SectionTexts(d_, r_)) g_.TextAt(t.text, t.x, t.y);
    }

    Plot &g_;
    const DamParams &d_;
    const SeepageResults &r_;
    // Changes through this reference persist on the canvas after Draw returns; Draw ends with a
    // black pen of width 1.
    TPen &pen_;
    SectionGeometry geo_;
};

}  // namespace

std::vector<SectionPoint> DepressionCurve(const DamParams &dam, const SeepageResults &res, const SectionGeometry &geo) {
    // The computation's curve runs from the body's upstream toe.
    auto placed = [&geo](const seepage::CurvePoint &p) { return SectionPoint{geo.toeX + p.x, p.y}; };
    std::vector<SectionPoint> curve;
    const seepage::TypeCurve type = seepage::DepressionCurveOf(dam, res.ExitHeight, kParabolaChords, false);
    // An empty trace returns an empty curve, which callers draw as nothing.
    if (type.points.empty()) return curve;
    for (const seepage::CurvePoint &p : type.points) curve.push_back(placed(p));
    // The trace is closed by a chord to the water's edge on the screen.
    if (type.entryTrace) curve.push_back({geo.upWaterEdgeX, dam.UpLevel});
    return curve;
}

void DrawDepressionCurve(Plot &plot, const std::vector<SectionPoint> &curve) {
    // Consecutive points are joined. A curve of zero or one point draws nothing, and each chord is
    // clipped by DrawSegment.
    for (std::size_t i = 1; i < curve.size(); ++i)
        plot.DrawSegment(curve[i - 1].x, curve[i - 1].y, curve[i].x, curve[i].y);
}

std::vector<SectionText> SectionTexts(const DamParams &dam, const SeepageResults &res) {
    const double height = res.PlotYmax - res.PlotYmin;
    // The two result lines sit left of and below the window, so they fall in the frame's margin.
    // With PlotXmax 100, PlotYmin 0 and PlotYmax 50, both start at x = -18, at y = -5 and y = -8.
    std::vector<SectionText> texts{{DischargeLine(res), -0.18 * res.PlotXmax, res.PlotYmin - 0.1 * height},
                                   {CurveHeightsLine(res), -0.18 * res.PlotXmax, res.PlotYmin - 0.16 * height}};
    // The dam type's caption is added only for known types, indexed by the type number minus one,
    // at 0.07 of the height above the top.
    if (IsKnownType(dam.DamType))
        texts.push_back({QString::fromUtf8(kDamTypeCaptions[DamTypeNumber(dam.DamType) - 1]), 0.15 * res.PlotXmax,
                         res.PlotYmax + 0.07 * height});
    return texts;
}

QSize SectionMinimumPictureSize(const DamParams &dam, const SeepageResults &res) {
    constexpr int kEdgeGap = 2;
    const int height = kGraphDesignSize.height();
    const std::vector<SectionText> texts = SectionTexts(dam, res);
    // The font's metrics are taken once, from the plot at the design size, and are not recomputed
    // for each trial width.
    Plot plot(kGraphDesignSize);
    SetSectionWindow(plot, res);
    // With an invalid window CalcLayout would keep the old layout, so no width search could mean
    // anything.
    if (!plot.Map().window.Valid()) return kGraphDesignSize;
    const QFontMetrics metrics(TCanvas::QtFont(plot.TextFont()));
    // The widths are tried upward from 1, and the first at which every text lies wholly inside the
    // picture wins. The search costs at most 4000 layouts.
    for (int width = 1; width <= kMaxMinimumPictureWidth; ++width) {
        plot.SetSize({width, height});
        plot.CalcLayout();
        const bool whole = std::all_of(texts.begin(), texts.end(), [&](const SectionText &t) {
            const QPoint at = plot.TextPlace(t.x, t.y);
            // Smoothed glyphs may ink a pixel past their advance: a gap keeps them off the edge.
            return at.x() >= 0 && at.y() >= 0 && at.x() + metrics.horizontalAdvance(t.text) + kEdgeGap <= width &&
                   at.y() + metrics.height() <= height;
        });
        if (whole) return {width, height};
    }
    // Reached when even the widest trial cuts a text.
    return kGraphDesignSize;
}

QString DischargeLine(const SeepageResults &res) {
    return QStringLiteral("Общий удельный расход Qo =") + Fixed(res.QTotal, 10, " м3/сут.") +
           QStringLiteral("     Удельный расход через тело плотины Qт =") + Fixed(res.QBody, 10, " м3/сут.");
}

QString CurveHeightsLine(const SeepageResults &res) {
    return QStringLiteral("Начало кривой депрессии Yн = ") + Fixed(res.EntryHeight, 6, " м") +
           QStringLiteral("              Выход кривой депрессии Yo = ") + Fixed(res.ExitHeight, 6, " м");
}

void SetSectionWindow(Plot &plot, const SeepageResults &res) {
    plot.Window() = {0, res.PlotXmax, res.PlotYmin, res.PlotYmax};
    const QString blank(56, QLatin1Char(' '));
    plot.Texts().text1 = blank;
    plot.Texts().text2 = blank;
}

void DrawSection(Plot &plot, const DamParams &dam, const SeepageResults &res) { SectionPainter(plot, dam, res).Draw(); }

// A 600×450 client area gives 594×379 (450 − 65 − 2·3). The result is clamped at zero for windows
// smaller than the panel and bevels.
QSize PictureAreaOf(QSize window) {
    return {std::max(window.width() - 2 * kPictureBevel, 0),
            std::max(window.height() - kButtonPanelHeight - 2 * kPictureBevel, 0)};
}

namespace {

// The frame and the section on `plot`, copied as vectors onto `vectors` when there is one.
void DrawWholeSection(Plot &plot, const DamParams &dam, const SeepageResults &res, QSize size,
                      const SectionLayers &layers, QPainter *vectors) {
    // The component's first layout is that of its design size, which a window of extents that
    // make no window keeps.
    plot.CalcLayout();
    plot.SetSize(size);
    plot.Texts().xstroca = QString::fromUtf8(kSectionXCaption);
    plot.Texts().ystroca = QString::fromUtf8(kSectionYCaption);
    SetSectionWindow(plot, res);
    // The vector copy is set before the frame, so the frame, both layers and the section all reach
    // the painter. A null pointer leaves only the raster picture.
    plot.Canvas().SetVectorCopy(vectors);
    plot.DrawFrame();
    // The under layer comes after the frame and before the section; the over layer is drawn last,
    // on top.
    if (layers.under) layers.under(plot);
    DrawSection(plot, dam, res);
    if (layers.over) layers.over(plot);
}

}  // namespace

QImage DrawSectionPicture(const DamParams &dam, const SeepageResults &res, QSize size, const SectionLayers &layers) {
    // The plot starts at the design size so that its first layout is the design's;
    // DrawWholeSection then resizes it.
    Plot plot(kGraphDesignSize);
    DrawWholeSection(plot, dam, res, size, layers, nullptr);
    return plot.Picture();
}

bool DrawSectionVectors(QPainter &painter, const DamParams &dam, const SeepageResults &res, QSize size,
                        const SectionLayers &layers) {
    // An inactive painter returns false before anything is drawn.
    if (!painter.isActive()) return false;
    Plot plot(kGraphDesignSize);
    DrawWholeSection(plot, dam, res, size, layers, &painter);
    // Success needs both the raster copy and a painter still active after drawing.
    const bool drawn = !plot.Picture().isNull() && painter.isActive();
    // The painter is detached from the canvas before the plot goes out of scope.
    plot.Canvas().SetVectorCopy(nullptr);
    return drawn;
}
