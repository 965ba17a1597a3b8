// Drawing the flow net at true scale with the painter alone, so that the picture, the SVG and the
// PDF pages (the report's and --flow-net's) come from one drawing.
#include "FlowNet.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "platform/NumText.h"
#include "render/FemOverlay.h"
#include "render/LabelPlacer.h"
#include "seepage/SectionGeometry.h"

namespace {

const QColor kBodyFill(246, 236, 206), kElementFill(222, 212, 240), kElementLine(128, 0, 128);
const QColor kLayer1Fill(236, 236, 230), kLayer2Fill(222, 222, 214), kWater(0, 70, 220);
// The compared curves: the first in the section picture's blue of the formulas' curve.
const QColor kFirstCurve(0, 0, 255), kOtherCurve(0, 140, 0), kMeshLine(60, 60, 60, 110);

// Room kept around the drawing for the water's marks and the ground's hatching, in text heights.
constexpr double kMarginTexts = 1.5;
// The bar's length is about this share of the drawing's width, rounded to 1, 2 or 5 × 10ⁿ m.
constexpr double kScaleBarShare = 0.2;
// The foundation drawn beyond the net's lines on each side, as a share of their span.
constexpr double kFoundationReachShare = 0.1;
// Headroom over the crest or the headwater, whichever is higher, as a share of the dam's height.
constexpr double kHeadroomShare = 0.15;

QFont TextFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The soil as the check solved it: at true scale the screen is as thick as the data say, where
// the section picture draws a thinner band.
SectionGeometry TrueGeometryOf(const DamParams &dam) { return PhysicalGeometryOf(SectionGeometryOf(dam), dam); }

double NiceLength(double metres) {
    if (!(metres > 0) || !std::isfinite(metres)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= metres) return step * power;
    return power;
}

QString Metres(double v) { return QString::fromStdString(numtext::FixedOrSignificant(v, 2, 3)); }

class NetPainter {
public:
    NetPainter(QPainter &p, const DamParams &dam, const FemOverlay &o, const FlowNetExtras &extras, double textPoints)
        : p_(p), d_(dam), o_(o), extras_(extras), g_(TrueGeometryOf(dam)), font_(TextFont(textPoints)),
          metrics_(font_, p.device()), unit_(textPoints * p.device()->logicalDpiX() / 72.0 / 9) {}

    std::optional<FlowNetFrame> Draw(const QRectF &area) {
        const FlowNetExtent e = extras_.window ? *extras_.window : FlowNetExtentOf(d_, o_);
        const double widthM = e.right - e.left, heightM = e.top - e.bottom;
        const double rowH = metrics_.height() * 1.3, margin = metrics_.height() * kMarginTexts;
        const std::vector<LegendRow> legend = LegendRows();
        const int legendRows = int(legend.size() + 1) / 2 + 1;  // two columns, then the scale bar
        const QRectF net = area.adjusted(margin, margin, -margin, -margin - legendRows * rowH);
        if (!(widthM > 0) || !(heightM > 0) || !(net.width() > 0) || !(net.height() > 0)) return std::nullopt;
        f_.extent = e;
        f_.scale = std::min(net.width() / widthM, net.height() / heightM);
        f_.origin = QPointF(net.left() + (net.width() - widthM * f_.scale) / 2, net.top());
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        const QRectF shown(f_.Device(e.left, e.top), f_.Device(e.right, e.bottom));
        // A part of the drawing has lines that run beyond it; the whole has none.
        if (extras_.window) p_.setClipRect(shown);
        Ground();
        Zones();
        Mesh();
        Lines();
        Curves();
        Water();
        LabelPlacer placer(shown);
        // The water levels' texts stand where they must; the net's labels keep clear of them.
        for (const QRectF &text : levelTexts_) placer.Reserve(text);
        ExitMark(placer);
        Labels(placer);
        p_.setClipping(false);
        Legend(legend, QPointF(area.left() + margin, f_.Device(e.left, e.bottom).y() + margin), rowH,
               area.width() - 2 * margin);
        p_.restore();
        return f_;
    }

private:
    QPointF At(double x, double y) const { return f_.Device(x, y); }
    QPointF At(SectionPoint s) const { return f_.Device(s.x, s.y); }
    QPen Pen(QColor colour, double width, Qt::PenStyle style = Qt::SolidLine) const {
        QPen pen(colour, width * unit_, style, Qt::FlatCap, Qt::RoundJoin);
        return pen;
    }
    void Polygon(const SectionPolygon &points, QColor fill, QColor line) {
        if (points.size() < 3) return;
        QPolygonF poly;
        for (const SectionPoint &s : points) poly << At(s);
        p_.setPen(Pen(line, 1.2));
        p_.setBrush(fill);
        p_.drawPolygon(poly);
    }
    void Polyline(const std::vector<SectionPoint> &points) {
        QPolygonF poly;
        for (const SectionPoint &s : points)
            if (std::isfinite(s.x) && std::isfinite(s.y)) poly << At(s);
        p_.drawPolyline(poly);
    }

    void Ground() {
        const FlowNetExtent &e = f_.extent;
        p_.setPen(Qt::NoPen);
        if (g_.pervious) {
            p_.setBrush(kLayer1Fill);
            p_.drawRect(QRectF(At(e.left, 0), At(e.right, g_.layer1Bottom)));
            p_.setBrush(kLayer2Fill);
            p_.drawRect(QRectF(At(e.left, g_.layer1Bottom), At(e.right, g_.foundationBottom)));
            p_.setPen(Pen(Qt::gray, 0.8, Qt::DashLine));
            p_.drawLine(At(e.left, g_.layer1Bottom), At(e.right, g_.layer1Bottom));
        }
        // The impervious base, hatched under its line.
        const double base = g_.pervious ? g_.foundationBottom : 0;
        const QPointF a = At(e.left, base), b = At(e.right, base);
        p_.setPen(Pen(Qt::black, 1.5));
        p_.drawLine(a, b);
        p_.setPen(Pen(Qt::black, 0.7));
        const double step = metrics_.height() * 0.6;
        for (double x = a.x(); x + step / 2 < b.x(); x += step) p_.drawLine(QPointF(x + step, a.y()), QPointF(x, a.y() + step));
        p_.setPen(Pen(Qt::black, 1.2));
        p_.drawLine(At(e.left, 0), At(e.right, 0));
    }

    void Zones() {
        Polygon(g_.body, kBodyFill, Qt::black);
        if (g_.screened) Polygon(g_.screen, kElementFill, kElementLine);
        if (g_.hasBlanket) Polygon(g_.blanket, kElementFill, kElementLine);
        if (g_.hasCutoff) Polygon(g_.cutoff, kElementFill, kElementLine);
    }

    void Mesh() {
        p_.setBrush(Qt::NoBrush);
        p_.setPen(Pen(kMeshLine, 0.5));
        for (const auto &t : extras_.triangles) p_.drawPolygon(QPolygonF{At(t[0]), At(t[1]), At(t[2])});
    }

    QPen CurvePen(std::size_t index) const {
        return index == 0 ? Pen(kFirstCurve, 1.8) : Pen(kOtherCurve, 1.8, Qt::DashDotLine);
    }

    void Curves() {
        p_.setBrush(Qt::NoBrush);
        for (std::size_t i = 0; i < extras_.curves.size(); ++i) {
            p_.setPen(CurvePen(i));
            Polyline(extras_.curves[i].points);
        }
    }

    void Lines() {
        p_.setBrush(Qt::NoBrush);
        p_.setPen(Pen(kFemFlowLineColor, 1.1));
        for (const FemLine &l : o_.flowLines) Polyline(l.points);
        p_.setPen(Pen(kFemEquipotentialColor, 1.4));
        for (const FemLine &l : o_.equipotentials) Polyline(l.points);
        QPen phreatic = Pen(kFemPhreaticColor, 2);
        phreatic.setDashPattern({4, 2});
        p_.setPen(phreatic);
        Polyline(o_.phreatic);
    }

    // A level's line with the triangle engineers mark it by, and its name and height over it.
    // The text stands on the line, its descent clear of it, right of the triangle; on a line too
    // short for both at its place (a tailwater at the drawing's edge) the text ends at the edge
    // and the triangle stands left of it.
    void Level(double x1, double x2, double y, const QString &name) {
        if (!(x2 > x1)) return;
        p_.setPen(Pen(kWater, 1.5));
        p_.drawLine(At(x1, y), At(x2, y));
        const double h = metrics_.height() * 0.5, lineY = At(x1, y).y();
        const QString text = name + QStringLiteral(" ") + Metres(y) + QStringLiteral(" м");
        const double textW = metrics_.horizontalAdvance(text), right = At(f_.extent.right, y).x();
        double tipX = At(x1 + (x2 - x1) * 0.35, y).x();
        double textX = tipX + h;
        if (textX + textW > right) {
            textX = right - textW;
            tipX = std::min(tipX, textX - h);
        }
        const QPointF tip(tipX, lineY);
        p_.setBrush(Qt::white);
        p_.setPen(Pen(kWater, 1));
        p_.drawPolygon(QPolygonF{tip, tip + QPointF(-h * 0.6, -h), tip + QPointF(h * 0.6, -h)});
        p_.setFont(font_);
        p_.setPen(kWater);
        const QPointF at(textX, lineY - metrics_.descent() - h * 0.2);
        p_.drawText(at, text);
        levelTexts_.push_back(QRectF(at.x(), at.y() - metrics_.ascent(), textW, metrics_.height()));
    }

    void Water() {
        const FlowNetExtent &e = f_.extent;
        Level(e.left, g_.upWaterEdgeX, d_.UpLevel, QStringLiteral("УВБ"));
        if (d_.DownLevel > 0) Level(g_.downWaterEdgeX, e.right, d_.DownLevel, QStringLiteral("УНБ"));
    }

    void Text(const QRectF &box, const QString &text, QColor colour) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(255, 255, 255, 220));
        p_.drawRect(box);
        p_.setPen(colour);
        p_.setFont(font_);
        p_.drawText(box, Qt::AlignCenter, text);
    }

    void Diamond(QPointF at) {
        const double r = metrics_.height() * 0.35;
        p_.setPen(Pen(Qt::white, 0.8));
        p_.setBrush(kFemExitMarkColor);
        p_.drawPolygon(QPolygonF{at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r), at + QPointF(-r, 0)});
    }

    void ExitMark(LabelPlacer &placer) {
        if (!o_.exitGradient.found) return;
        const QPointF at = At(o_.exitGradient.at);
        Diamond(at);
        const QString text = FemExitGradientLabel(o_.exitGradient.gradient);
        const QSizeF size(metrics_.horizontalAdvance(text) + metrics_.height() * 0.4, metrics_.height());
        const double mark = metrics_.height() * 0.4;
        placer.Reserve(QRectF(at - QPointF(mark, mark), QSizeF(2 * mark, 2 * mark)));
        // The mark's value is never left out: with no free place it stands up and to the right.
        const double clearance = mark + size.height() * 0.05;
        const double d = clearance + size.height() * LabelPlacer::kGapShare;
        const QRectF box = placer.PlaceBeside(at, clearance, size).value_or(QRectF(at + QPointF(d, -d - size.height()), size));
        Text(box, text, kFemExitMarkColor);
    }

    void Labels(LabelPlacer &placer) {
        for (const FemLine *line : FemLabelledEquipotentials(o_)) {
            std::vector<QPointF> device;
            device.reserve(line->points.size());
            for (const SectionPoint &s : line->points) device.push_back(At(s));
            const QString text = FemHeadLabel(line->value);
            const QSizeF size(metrics_.horizontalAdvance(text) + metrics_.height() * 0.4, metrics_.height());
            if (const auto box = placer.Place(device, size)) Text(*box, text, kFemEquipotentialColor.darker(130));
        }
    }

    // A legend's row: a line sample in its pen, or the exit gradient's diamond.
    struct LegendRow {
        QString text;
        QPen pen;
        bool diamond = false;
    };

    std::vector<LegendRow> LegendRows() const {
        std::vector<LegendRow> rows;
        for (const FemLegendEntry &entry : FemLegend(o_)) {
            switch (entry.item) {
            case FemLegendItem::Equipotential: rows.push_back({entry.text, Pen(kFemEquipotentialColor, 1.4)}); break;
            case FemLegendItem::FlowLine: rows.push_back({entry.text, Pen(kFemFlowLineColor, 1.1)}); break;
            case FemLegendItem::Phreatic: {
                QPen pen = Pen(kFemPhreaticColor, 2);
                pen.setDashPattern({4, 2});
                rows.push_back({entry.text, pen});
                break;
            }
            case FemLegendItem::ExitGradient: rows.push_back({entry.text, QPen(), true}); break;
            }
        }
        for (std::size_t i = 0; i < extras_.curves.size(); ++i) rows.push_back({extras_.curves[i].name, CurvePen(i)});
        if (!extras_.triangles.empty()) rows.push_back({QStringLiteral("сетка конечных элементов"), Pen(kMeshLine, 0.8)});
        return rows;
    }

    void Legend(const std::vector<LegendRow> &entries, QPointF at, double rowH, double width) {
        p_.setFont(font_);
        const double sample = metrics_.height() * 2.5, columnW = width / 2;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Two columns: entry i stands in row i / 2, column i % 2.
            const std::size_t rowIndex = i / 2, column = i % 2;
            const QPointF row = at + QPointF(double(column) * columnW, double(rowIndex) * rowH);
            const QPointF mid = row + QPointF(0, rowH / 2);
            if (entries[i].diamond) {
                Diamond(mid + QPointF(sample / 2, 0));
            } else {
                p_.setPen(entries[i].pen);
                p_.drawLine(mid, mid + QPointF(sample, 0));
            }
            p_.setPen(Qt::black);
            p_.drawText(QRectF(mid.x() + sample + metrics_.height() * 0.5, row.y(), columnW - sample, rowH),
                        Qt::AlignLeft | Qt::AlignVCenter, entries[i].text);
        }
        const std::size_t rows = (entries.size() + 1) / 2;
        const QPointF bar = at + QPointF(0, double(rows) * rowH);
        ScaleBar(bar, rowH);
        f_.bottom = bar.y() + rowH;
    }

    void ScaleBar(QPointF at, double rowH) {
        const double metres = NiceLength(kScaleBarShare * (f_.extent.right - f_.extent.left));
        const double length = metres * f_.scale, h = metrics_.height() * 0.35;
        const QString start = QStringLiteral("Масштаб: 0 ");
        p_.setPen(Qt::black);
        p_.setFont(font_);
        p_.drawText(QRectF(at.x(), at.y(), metrics_.horizontalAdvance(start), rowH), Qt::AlignLeft | Qt::AlignVCenter,
                    start);
        const QPointF bar = at + QPointF(metrics_.horizontalAdvance(start), rowH / 2 - h / 2);
        p_.setPen(Pen(Qt::black, 0.8));
        for (int i = 0; i < 4; ++i) {
            p_.setBrush(i % 2 ? Qt::white : Qt::black);
            p_.drawRect(QRectF(bar + QPointF(length * i / 4, 0), QSizeF(length / 4, h)));
        }
        p_.setPen(Qt::black);
        p_.drawText(QRectF(bar.x() + length + metrics_.height() * 0.3, at.y(), width_, rowH),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QString::fromStdString(numtext::FloatToStrG(metres)) +
                        QStringLiteral(" м (по обеим осям один масштаб)"));
    }

    QPainter &p_;
    const DamParams &d_;
    const FemOverlay &o_;
    const FlowNetExtras &extras_;
    SectionGeometry g_;
    QFont font_;
    QFontMetricsF metrics_;
    double unit_;  // device units of a line one unit wide, at 9 points of text
    double width_ = 1e6;
    std::vector<QRectF> levelTexts_;
    FlowNetFrame f_;
};

}  // namespace

FlowNetExtent FlowNetExtentOf(const DamParams &dam, const FemOverlay &o) {
    const SectionGeometry g = TrueGeometryOf(dam);
    FlowNetExtent e{0, 0, 0, 0};
    e.left = std::min({0.0, g.screenToeX, g.hasBlanket ? g.blanketStartX : 0.0, g.upWaterEdgeX});
    e.right = std::max({g.downToeX, g.downWaterEdgeX});
    e.bottom = g.pervious ? g.foundationBottom : 0;
    e.top = std::max({dam.DamHeight, dam.UpLevel, 0.0});
    auto take = [&e](const SectionPoint &s) {
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
        e.left = std::min(e.left, s.x);
        e.right = std::max(e.right, s.x);
        e.bottom = std::min(e.bottom, s.y);
        e.top = std::max(e.top, s.y);
    };
    for (const auto *lines : {&o.equipotentials, &o.flowLines})
        for (const FemLine &l : *lines)
            for (const SectionPoint &s : l.points) take(s);
    for (const SectionPoint &s : o.phreatic) take(s);
    // The foundation is drawn as far as the net's lines reach and a little beyond, within the
    // solved domain: the domain's far ends, where the heads hardly change, would shrink the dam.
    // On an impervious base the domain ends at the section's toes: the margin shows the water.
    const double reach = kFoundationReachShare * (e.right - e.left);
    e.left -= reach;
    e.right += reach;
    if (g.pervious && o.domainRight > o.domainLeft) {
        e.left = std::max(e.left, o.domainLeft);
        e.right = std::min(e.right, o.domainRight);
    }
    if (o.domainBottom < 0) e.bottom = std::min(e.bottom, o.domainBottom);
    e.top += kHeadroomShare * std::max(dam.DamHeight, 0.0);
    return e;
}

std::optional<FlowNetFrame> DrawFlowNet(QPainter &painter, const QRectF &area, const DamParams &dam,
                                        const FemOverlay &overlay, double textPoints, const FlowNetExtras &extras) {
    if (!painter.isActive() || !(textPoints > 0) || !area.isValid()) return std::nullopt;
    return NetPainter(painter, dam, overlay, extras, textPoints).Draw(area);
}

std::optional<FlowNetFormat> FlowNetFormatOfName(const QString &path) {
    const QFileInfo info(path);
    if (info.completeBaseName().isEmpty()) return std::nullopt;
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("png")) return FlowNetFormat::Png;
    if (suffix == QLatin1String("svg")) return FlowNetFormat::Svg;
    if (suffix == QLatin1String("pdf")) return FlowNetFormat::Pdf;
    return std::nullopt;
}

namespace {

constexpr const char *kFlowNetTitle = "Сетка фильтрации по проверке МКЭ (истинный масштаб)";
constexpr int kPictureDpm = 3780;  // 96 dots per inch
constexpr int kMinPictureHeight = 400, kMaxPictureHeight = 4000;
constexpr double kPdfMarginMm = 12;
constexpr int kPdfDpi = 300;

// The heading over the net, and the net under it; false when nothing was drawn.
bool DrawTitledNet(QPainter &p, const QRectF &page, const DamParams &dam, const FemOverlay &overlay) {
    const QFont title = TextFont(kFlowNetTextPoints * 1.4, true);
    const QFontMetricsF m(title, p.device());
    p.setFont(title);
    p.setPen(Qt::black);
    p.drawText(QRectF(page.left(), page.top(), page.width(), m.height() * 1.5), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromUtf8(kFlowNetTitle));
    return DrawFlowNet(p, page.adjusted(0, m.height() * 1.5, 0, 0), dam, overlay, kFlowNetTextPoints).has_value();
}

}  // namespace

QSize FlowNetPictureSize(const DamParams &dam, const FemOverlay &overlay) {
    const FlowNetExtent e = FlowNetExtentOf(dam, overlay);
    const double w = e.right - e.left, h = e.top - e.bottom;
    // The legend's rows, the heading and the margins, about 9 text heights.
    constexpr double kFixedPixels = 9 * 16;
    const double drawing = (w > 0 && h > 0) ? (kFlowNetWidth - 48) * h / w : kMinPictureHeight;
    const double height = std::clamp(drawing + kFixedPixels, double(kMinPictureHeight), double(kMaxPictureHeight));
    return {kFlowNetWidth, int(std::lround(height))};
}

QImage FlowNetImage(const DamParams &dam, const FemOverlay &overlay, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.setDotsPerMeterX(kPictureDpm);
    image.setDotsPerMeterY(kPictureDpm);
    image.fill(Qt::white);
    QPainter p(&image);
    if (!DrawTitledNet(p, QRectF(QPointF(0, 0), QSizeF(size)), dam, overlay)) return {};
    p.end();
    return image;
}

QByteArray EncodeFlowNet(const DamParams &dam, const FemOverlay &overlay, FlowNetFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QSize size = FlowNetPictureSize(dam, overlay);
    switch (format) {
    case FlowNetFormat::Png: {
        const QImage image = FlowNetImage(dam, overlay, size);
        if (image.isNull() || !image.save(&buffer, "PNG")) return {};
        return bytes;
    }
    case FlowNetFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(QString::fromUtf8(kFlowNetTitle));
        // Without one the file says it was made by the toolkit, in English.
        svg.setDescription(QStringLiteral("Эквипотенциали, линии тока и кривая депрессии в истинном масштабе"));
        QPainter p;
        if (!p.begin(&svg)) return {};
        const bool drawn = DrawTitledNet(p, QRectF(QPointF(0, 0), QSizeF(size)), dam, overlay);
        if (!p.end() || !drawn) return {};
        return bytes;
    }
    case FlowNetFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfDpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                                      QPageLayout::Millimeter));
        pdf.setTitle(QString::fromUtf8(kFlowNetTitle));
        pdf.setCreator(QStringLiteral("Tervin"));
        QPainter p;
        if (!p.begin(&pdf)) return {};
        const bool drawn = DrawTitledNet(p, QRectF(0, 0, pdf.width(), pdf.height()), dam, overlay);
        if (!p.end() || !drawn) return {};
        return bytes;
    }
    }
    return {};
}
