// Plots for tervin-calc: curves, histogram and empirical distribution in the function frame.
#include "CalcPlot.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>

#include "imaging/Bitmap.h"
#include "platform/NumText.h"
#include "render/Plot.h"

namespace {

// Enough columns that a bar is some pixels wide, few enough that a bar holds a useful count.
constexpr int kBinsPerCell = 5;
constexpr int kFewSamples = 100;  // below it, one bin per grid cell
constexpr int kDistributionPoints = 600;
constexpr double kShownFrom = 0.005, kShownTo = 0.995;  // the share of samples the window is chosen for

const QColor kCurveColors[] = {QColor(0, 0, 170), QColor(190, 0, 0), QColor(0, 120, 0), QColor(150, 0, 150),
                               QColor(160, 100, 0)};
const QColor kBarColor(170, 200, 235);

QString U(const std::string &s) { return QString::fromStdString(s); }

std::string WithUnitText(const PlotData &d) { return d.xUnit.empty() ? d.xName : d.xName + ", " + d.xUnit; }

// A line of text in the canvas' font, its top-left corner at the pixel.
void PixelText(Plot &plot, int x, int y, const QString &text) { plot.Canvas().TextOut(x, y, text); }

// The function frame with the window and texts, ready for drawing in world coordinates.
void Frame(Plot &plot, NiceRange x, NiceRange y, const QString &title, const QString &caption, const QString &xText,
           const QString &yText) {
    plot.SetStyle(grFunction);
    plot.Window() = PlotWindow{x.from, x.to, y.from, y.to};
    plot.Texts() = PlotTexts{title, caption, xText, yText};
    plot.DrawFrame();
    plot.Canvas().Font.Bold = false;
}

QImage Sweep(const PlotData &d) {
    Plot plot(QSize(1100, 750));
    double lo = INFINITY, hi = -INFINITY;
    for (const PlotCurve &c : d.curves)
        for (double v : c.y)
            if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    if (!(lo <= hi)) lo = 0, hi = 1;  // nothing computed: an empty frame says so with its caption
    const auto [xlo, xhi] = std::minmax_element(d.x.begin(), d.x.end());
    std::string names;
    for (const PlotCurve &c : d.curves) names += (names.empty() ? "" : ", ") + c.name;
    // The axis captions have little room at the frame's corners: the units go into the title.
    Frame(plot, NiceRangeOf(*xlo, *xhi), NiceRangeOf(std::min(lo, 0.0), hi),
          U("Рис. 1. Зависимость " + names + (d.yUnit.empty() ? "" : " (" + d.yUnit + ")") + " от " + d.xName +
            (d.xUnit.empty() ? "" : " (" + d.xUnit + ")")),
          U(d.caption), U(d.xName), U(d.yUnit));
    TCanvas &canvas = plot.Canvas();
    const GrLayout &l = plot.Map().layout;
    for (std::size_t k = 0; k < d.curves.size(); ++k) {
        canvas.Pen = TPen{kCurveColors[k % std::size(kCurveColors)], 2, PenStyle::Solid};
        const std::vector<double> &y = d.curves[k].y;
        // A dam that was not computed breaks its curve; a lone computed value shows as a dot.
        for (std::size_t i = 0; i < y.size(); ++i) {
            if (!std::isfinite(y[i])) continue;
            const bool prev = i > 0 && std::isfinite(y[i - 1]);
            const bool next = i + 1 < y.size() && std::isfinite(y[i + 1]);
            if (next)
                plot.DrawSegment(d.x[i], y[i], d.x[i + 1], y[i + 1]);
            else if (!prev)
                plot.DrawSegment(d.x[i], y[i], d.x[i], y[i]);
        }
        // The legend, top left inside the plot area.
        const int row = l.AreaTop + 12 + static_cast<int>(k) * 18;
        canvas.Polyline(l.AreaLeft + 14, row + 7, l.AreaLeft + 44, row + 7);
        canvas.Pen = TPen{};
        PixelText(plot, l.AreaLeft + 50, row, U(d.curves[k].name));
    }
    return plot.Picture().copy();
}

QImage Histogram(const PlotData &d, const std::vector<double> &values, NiceRange x, const std::string &caption) {
    Plot plot(QSize(800, 700));
    const std::size_t n = values.size();
    const int bins = 5 * (n < kFewSamples ? 1 : kBinsPerCell);
    std::vector<std::size_t> counts(static_cast<std::size_t>(bins), 0);
    const double width = (x.to - x.from) / bins;
    for (double v : values) {
        if (v < x.from || v > x.to) continue;  // beyond the window: counted in the caption
        const int b = std::clamp(static_cast<int>((v - x.from) / width), 0, bins - 1);
        ++counts[static_cast<std::size_t>(b)];
    }
    const double top = n ? static_cast<double>(*std::max_element(counts.begin(), counts.end())) / n : 1;
    Frame(plot, x, NiceRangeOf(0, top), U("Рис. 1. Гистограмма " + WithUnitText(d)), U(caption), U(d.xName),
          QString::fromUtf8("доля испытаний"));
    TCanvas &canvas = plot.Canvas();
    const PlotMap &map = plot.Map();
    for (int b = 0; b < bins; ++b) {
        if (!counts[static_cast<std::size_t>(b)]) continue;
        const double share = static_cast<double>(counts[static_cast<std::size_t>(b)]) / n;
        const double left = x.from + b * width, right = left + width;
        canvas.Pen = TPen{kBarColor};
        canvas.Brush = TBrush{kBarColor};
        canvas.FillRect(map.Column(left) + 1, map.Row(share), map.Column(right), map.Row(0));
        canvas.Pen = TPen{kCurveColors[0]};
        plot.DrawSegment(left, 0, left, share);
        plot.DrawSegment(left, share, right, share);
        plot.DrawSegment(right, share, right, 0);
    }
    canvas.Pen = TPen{};
    return plot.Picture().copy();
}

QImage Distribution(const PlotData &d, const std::vector<double> &sorted, NiceRange x) {
    Plot plot(QSize(800, 700));
    Frame(plot, x, NiceRange{0, 1}, U("Рис. 2. Эмпирическая функция распределения " + WithUnitText(d)), U(d.caption2),
          U(d.xName), QString::fromUtf8("доля ≤ x"));
    plot.Canvas().Pen = TPen{kCurveColors[1], 2, PenStyle::Solid};
    const double n = static_cast<double>(sorted.size());
    double prevX = x.from, prevF = 0;
    for (int i = 1; i <= kDistributionPoints && !sorted.empty(); ++i) {
        const double at = x.from + (x.to - x.from) * i / kDistributionPoints;
        const double f = static_cast<double>(std::upper_bound(sorted.begin(), sorted.end(), at) - sorted.begin()) / n;
        plot.DrawSegment(prevX, prevF, at, prevF);
        plot.DrawSegment(at, prevF, at, f);
        prevX = at, prevF = f;
    }
    plot.Canvas().Pen = TPen{};
    return plot.Picture().copy();
}

QImage Study(const PlotData &d) {
    std::vector<double> values = d.curves.empty() ? std::vector<double>{} : d.curves.front().y;
    std::sort(values.begin(), values.end());
    // A long tail would squeeze the body of the distribution into a bar or two: the window holds
    // the central 99 % and the caption says how many samples lie outside it.
    NiceRange x{0, 1};
    std::size_t outside = 0;
    if (!values.empty()) {
        const auto at = [&](double p) {
            return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
        };
        x = NiceRangeOf(at(kShownFrom), at(kShownTo));
        for (double v : values) outside += v < x.from || v > x.to;
    }
    std::string caption = d.caption;
    if (outside) caption += "; вне графика " + std::to_string(outside);
    const QImage left = Histogram(d, values, x, caption);
    const QImage right = Distribution(d, values, x);
    QImage both(left.width() + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    if (both.isNull()) throw std::bad_alloc();
    both.setDotsPerMeterX(3780);
    both.setDotsPerMeterY(3780);
    both.fill(Qt::white);
    QPainter p(&both);
    p.drawImage(0, 0, left);
    p.drawImage(left.width(), 0, right);
    p.end();
    return both;
}

}  // namespace

NiceRange NiceRangeOf(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) return {0, 1};
    if (lo == hi) {
        const double pad = lo == 0 ? 1 : std::abs(lo) * 0.1;
        lo -= pad, hi += pad;
    }
    double step = std::pow(10.0, std::floor(std::log10((hi - lo) / 5)));
    for (int tries = 0; tries < 12; ++tries) {
        for (double m : {1.0, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0}) {
            const double s = step * m;
            const double from = std::floor(lo / s) * s;
            if (from + 5 * s >= hi) return {from, from + 5 * s};
        }
        step *= 10;
    }
    return {lo, hi};
}

std::string DrawCalcPlot(const PlotData &plot) {
    const QImage picture = plot.kind == PlotData::Kind::Sweep ? Sweep(plot) : Study(plot);
    if (picture.isNull()) throw std::bad_alloc();
    QByteArray bytes;
    if (plot.png) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) throw std::bad_alloc();
    } else {
        bytes = EncodeBitmap(picture);
    }
    if (bytes.isEmpty()) throw std::bad_alloc();
    return bytes.toStdString();
}
