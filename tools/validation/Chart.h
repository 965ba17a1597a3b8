// Chart: a chart of the validation page, its values mapped onto a picture with axes, grid and legend.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

using ChartPoints = std::vector<std::pair<double, double>>;

class Chart {
public:
    struct Tick {
        double value;
        QString label;
    };
    struct LegendEntry {
        LegendEntry(QString t, QPen p, QColor f = QColor(), bool m = false)
            : text(std::move(t)), pen(std::move(p)), fill(f), marker(m) {}
        QString text;
        QPen pen;     // a line sample when pen.style() != Qt::NoPen
        QColor fill;  // a swatch when valid
        bool marker;  // a dot
    };

    // A chart `width` pixels wide of the rectangle [x0, x1] × [y0, y1], its plot area `plotHeight`
    // pixels high, with room under it for the legend's and the notes' rows.
    Chart(int width, double x0, double x1, double y0, double y1, int plotHeight, int legendRows = 1, int noteRows = 0);

    QPainter &Painter() { return *painter_; }
    QPointF Map(double x, double y) const;
    double PixelsPerMetreX() const { return sx_; }

    void Title(const QString &text);
    void XLabel(const QString &text) { xLabel_ = text; }
    void YLabel(const QString &text) { yLabel_ = text; }
    void XTicks(std::vector<Tick> ticks) { xTicks_ = std::move(ticks); }
    void YTicks(std::vector<Tick> ticks) { yTicks_ = std::move(ticks); }

    // Drawing inside the plot area, clipped to it.
    void Fill(const ChartPoints &outline, QColor fill, const QPen &edge = QPen(Qt::NoPen));
    void Line(const ChartPoints &points, const QPen &pen);
    void Dot(double x, double y, QColor colour, double radius = 4);
    void Grid();

    // Frame, ticks and axis titles; then the legend and the notes under the plot.
    void Axes();
    void Legend(const std::vector<LegendEntry> &entries);
    void Note(int row, const QString &text);

    bool Save(const QString &path);

    static QFont Font(int pixels, bool bold = false);
    // Round steps: 1, 2 or 5 times a power of ten, about `count` of them over [lo, hi].
    static std::vector<Tick> NiceTicks(double lo, double hi, int count);

private:
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    QRectF area_;
    double x0_, y0_, sx_, sy_;
    int legendTop_ = 0, noteTop_ = 0;
    QString xLabel_, yLabel_;
    std::vector<Tick> xTicks_, yTicks_;
};
