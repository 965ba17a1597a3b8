// Axes, grid, legend and the value-to-pixel mapping of the validation page's charts.
#include "Chart.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int kLeft = 72, kRight = 24, kTop = 44, kBottom = 52;
constexpr int kLegendRow = 24, kNoteRow = 21;

QString Number(double v, double step) {
    const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    QString s = QString::number(v, 'f', decimals);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    s.replace(QLatin1Char('-'), QChar(0x2212));
    return s;
}

}  // namespace

QFont Chart::Font(int pixels, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

std::vector<Chart::Tick> Chart::NiceTicks(double lo, double hi, int count) {
    const double raw = (hi - lo) / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw) {
            step = m * power;
            break;
        }
    std::vector<Tick> ticks;
    for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + 1e-9 * step; v += step)
        ticks.push_back({std::fabs(v) < 1e-12 * step ? 0.0 : v, Number(v, step)});
    return ticks;
}

Chart::Chart(int width, double x0, double x1, double y0, double y1, int plotHeight, int legendRows, int noteRows)
    : x0_(x0), y0_(y0) {
    const double plotWidth = width - kLeft - kRight;
    sx_ = plotWidth / (x1 - x0);
    const double h = plotHeight;
    sy_ = h / (y1 - y0);
    area_ = QRectF(kLeft, kTop, plotWidth, h);
    legendTop_ = static_cast<int>(area_.bottom()) + kBottom;
    noteTop_ = legendTop_ + legendRows * kLegendRow + 4;
    const int height = noteTop_ + noteRows * kNoteRow + 10;
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    image_.setDotsPerMeterX(3780);
    image_.setDotsPerMeterY(3780);
    image_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing);
    xTicks_ = NiceTicks(x0, x1, std::max(4, static_cast<int>(plotWidth / 90)));
    yTicks_ = NiceTicks(y0, y1, std::max(3, static_cast<int>(h / 45)));
}

QPointF Chart::Map(double x, double y) const {
    return {area_.left() + (x - x0_) * sx_, area_.bottom() - (y - y0_) * sy_};
}

void Chart::Title(const QString &text) {
    QPainter &p = *painter_;
    p.setFont(Font(16, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(kLeft, 6, area_.width(), kTop - 12), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void Chart::Fill(const ChartPoints &outline, QColor fill, const QPen &edge) {
    if (outline.size() < 3) return;
    QPolygonF poly;
    for (const auto &[x, y] : outline) poly << Map(x, y);
    QPainter &p = *painter_;
    p.save();
    p.setClipRect(area_);
    p.setPen(edge);
    p.setBrush(fill);
    p.drawPolygon(poly);
    p.restore();
}

void Chart::Line(const ChartPoints &points, const QPen &pen) {
    if (points.size() < 2) return;
    QPainterPath path(Map(points[0].first, points[0].second));
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(Map(points[i].first, points[i].second));
    QPainter &p = *painter_;
    p.save();
    p.setClipRect(area_.adjusted(-1, -1, 1, 1));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

void Chart::Dot(double x, double y, QColor colour, double radius) {
    QPainter &p = *painter_;
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawEllipse(Map(x, y), radius, radius);
    p.restore();
}

void Chart::Grid() {
    QPainter &p = *painter_;
    p.save();
    p.setPen(QPen(QColor(0, 0, 0, 28), 1));
    for (const Tick &t : xTicks_) {
        const double px = Map(t.value, y0_).x();
        p.drawLine(QPointF(px, area_.top()), QPointF(px, area_.bottom()));
    }
    for (const Tick &t : yTicks_) {
        const double py = Map(x0_, t.value).y();
        p.drawLine(QPointF(area_.left(), py), QPointF(area_.right(), py));
    }
    p.restore();
}

void Chart::Axes() {
    QPainter &p = *painter_;
    p.save();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(area_);
    p.setFont(Font(12));
    const QFontMetricsF fm(p.font());
    for (const Tick &t : xTicks_) {
        const double px = Map(t.value, y0_).x();
        if (px < area_.left() - 0.5 || px > area_.right() + 0.5) continue;
        p.drawLine(QPointF(px, area_.bottom()), QPointF(px, area_.bottom() + 5));
        p.drawText(QRectF(px - 60, area_.bottom() + 6, 120, 16), Qt::AlignHCenter | Qt::AlignTop, t.label);
    }
    for (const Tick &t : yTicks_) {
        const double py = Map(x0_, t.value).y();
        if (py < area_.top() - 0.5 || py > area_.bottom() + 0.5) continue;
        p.drawLine(QPointF(area_.left() - 5, py), QPointF(area_.left(), py));
        p.drawText(QRectF(0, py - 8, area_.left() - 8, 16), Qt::AlignRight | Qt::AlignVCenter, t.label);
    }
    p.setFont(Font(13));
    p.drawText(QRectF(area_.left(), area_.bottom() + 24, area_.width(), 20), Qt::AlignHCenter, xLabel_);
    p.translate(14, area_.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-area_.height() / 2, -8, area_.height(), 18), Qt::AlignHCenter | Qt::AlignVCenter, yLabel_);
    p.restore();
}

void Chart::Legend(const std::vector<LegendEntry> &entries) {
    QPainter &p = *painter_;
    p.save();
    p.setFont(Font(13));
    const QFontMetricsF fm(p.font());
    double x = area_.left();
    int row = 0;
    for (const LegendEntry &e : entries) {
        const double w = 44 + fm.horizontalAdvance(e.text) + 22;
        if (x + w > area_.right() && x > area_.left()) {
            x = area_.left();
            ++row;
        }
        const double y = legendTop_ + row * kLegendRow + kLegendRow / 2.0;
        if (e.fill.isValid()) {
            p.setPen(QPen(QColor(60, 60, 60), 1));
            p.setBrush(e.fill);
            p.drawRect(QRectF(x, y - 7, 34, 14));
        }
        if (e.pen.style() != Qt::NoPen) {
            p.setPen(e.pen);
            p.drawLine(QPointF(x, y), QPointF(x + 34, y));
        }
        if (e.marker) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(e.pen.color());
            p.drawEllipse(QPointF(x + 17, y), 4, 4);
        }
        p.setPen(Qt::black);
        p.drawText(QRectF(x + 42, y - 10, w, 20), Qt::AlignLeft | Qt::AlignVCenter, e.text);
        x += w;
    }
    p.restore();
}

void Chart::Note(int row, const QString &text) {
    QPainter &p = *painter_;
    p.save();
    p.setFont(Font(13));
    p.setPen(Qt::black);
    p.drawText(QRectF(area_.left(), noteTop_ + row * kNoteRow, area_.width(), kNoteRow),
               Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

bool Chart::Save(const QString &path) {
    painter_->end();
    return image_.save(path, "PNG");
}
