// Draws the program's pictures (splash, illustrations, button pictures, icon) into assets/.
// Run by hand after a change: build/make-assets <folder>; the results are committed.
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>

#include "seepage/Seepage.h"

namespace {

// Shared fill colours for water, dam soil, the two foundation layers and the screen, so every
// picture draws them alike.
const QColor kWater(64, 132, 214), kWaterDeep(28, 78, 160), kSoil(196, 160, 104), kSoilDark(150, 112, 64);
const QColor kFoundation1(214, 190, 140), kFoundation2(170, 150, 120), kScreen(128, 0, 128);

// Every picture starts here: a premultiplied ARGB image filled with `fill`, so icons passed
// Qt::transparent keep an alpha channel, with the same resolution stored in each file.
QImage Canvas(int w, int h, QColor fill = Qt::white) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(fill);
    return img;
}

// Every caption uses this one family, sized in pixels rather than points so text keeps its size
// whatever resolution the image records.
QFont Font(int px, bool bold = false, bool italic = false) {
    QFont f("Liberation Sans");
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// A dam's cross-section in picture pixels: the upstream toe at `left` on the base line (rows
// grow downward), the upstream slope's run, the crest's width and the downstream slope's run.
struct DamShape {
    // All six are in picture pixels; `height` is also the divisor in UpFace, DownFace and the
    // slopes in DownToe, so it must not be zero.
    double left, base, height, upRun, crest, downRun;

    // Rows grow downward, so a level h above the base sits at row base - h.
    double Row(double h) const { return base - h; }
    // Where a level `h` above the base meets the upstream and the downstream face.
    QPointF UpFace(double h) const { return {left + upRun * h / height, base - h}; }
    // Measured back from the downstream toe: at h = 0 it is the toe itself, at h = height the
    // crest's downstream end.
    QPointF DownFace(double h) const { return {DownToe() - downRun * h / height, base - h}; }
    // Turns the runs back into slopes (run / height) and asks seepage::BaseWidthPlain for the base
    // width, so the drawn toe follows the same geometry the calculation uses rather than a
    // separate sum here.
    double DownToe() const {
        DamParams d;
        d.UpSlope = upRun / height;
        d.DownSlope = downRun / height;
        d.DamHeight = height;
        d.CrestWidth = crest;
        return left + seepage::BaseWidthPlain(d);
    }
    // Four corners in order: upstream toe, crest's upstream end, crest's downstream end,
    // downstream toe.
    QPolygonF Outline() const {
        return QPolygonF({QPointF(left, base), UpFace(height), DownFace(height), QPointF(DownToe(), base)});
    }
    // Water of level `h` standing against the upstream face, from the picture's left edge.
    QPolygonF Headwater(double h) const {
        // The left edge at the water level, along the face down to the toe, then back along the
        // base to column 0.
        return QPolygonF({QPointF(0, base - h), UpFace(h), QPointF(left, base), QPointF(0, base)});
    }
    // Water of level `h` standing against the downstream face, out to column `right`.
    QPolygonF Tailwater(double h, double right) const {
        // Runs from the face at level h out to `right` and back along the base to the downstream
        // toe.
        return QPolygonF({DownFace(h), QPointF(right, base - h), QPointF(right, base), QPointF(DownToe(), base)});
    }
};

// The depression curve y^2 = h0^2 + (h1^2 - h0^2) t from `start` (height h0 above `base`) to
// `end` (height h1): the upstream water's edge on the slope to the exit on the downstream slope.
QPainterPath Parabola(QPointF start, QPointF end, double base, int n) {
    // Heights are taken from pixel rows: h0 and h1 are how far start and end lie above `base`.
    const double h0 = base - start.y(), h1 = base - end.y();
    QPainterPath path(start);
    // n segments, n + 1 points counting `start`; x moves evenly from start to end while the height
    // comes from seepage::ParabolaHeight, the same function the calculation's curve uses.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        path.lineTo(start.x() + (end.x() - start.x()) * t, base - seepage::ParabolaHeight(h0, h1, i, 1, n));
    }
    return path;
}

// Head colour from high (red) to low (blue), as in flow-net pictures.
QColor HeadColour(double t) { return QColor::fromHsvF(std::clamp(0.66 * t, 0.0, 0.66), 0.75, 0.95); }

// The flow-net illustration: layers are painted back to front, so the foundation and reservoir go
// first, the dam and its wetted zone next, then the net and curve, and the dam's outline is
// redrawn near the end to sit on top of the tailwater.
QImage FlowNet() {
    const int w = 577, h = 199;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Vertical sky gradient over the whole picture; everything below paints over it.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(225, 238, 250));
    sky.setColorAt(1, QColor(250, 252, 255));
    p.fillRect(img.rect(), sky);
    const double base = 150;
    // Dam toe at column 120, 110 px high, runs of 150 and 130 px and a 40 px crest; for example
    // UpFace(92) lands at column 120 + 150 * 92 / 110 ≈ 245.5, row 58.
    const DamShape shape{120, base, 110, 150, 40, 130};
    // foundation
    p.fillRect(QRectF(0, base, w, h - base), kFoundation1);
    p.fillRect(QRectF(0, base + 30, w, h - base - 30), kFoundation2);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(QPointF(0, base + 30), QPointF(w, base + 30));
    // reservoir
    const double upWater = base - 92;
    QLinearGradient water(0, upWater, 0, base);
    water.setColorAt(0, kWater);
    water.setColorAt(1, kWaterDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    // Drawn before the dam so the dam's fill covers the water's toe corner.
    p.drawPolygon(shape.Headwater(92));
    // dam body coloured by head along the flow
    const QPolygonF dam = shape.Outline();
    // The wetted zone and the net span from where the 92 px water meets the upstream face to the
    // 24 px exit on the downstream face.
    const double xEntry = shape.UpFace(92).x(), xExit = shape.DownFace(24).x();
    QLinearGradient head(xEntry, 0, xExit, 0);
    // Eleven stops from HeadColour(1) at the entry to HeadColour(0) at the exit, each lightened by
    // 15 %, so the colour changes along the flow, not with depth.
    for (int i = 0; i <= 10; ++i) head.setColorAt(i / 10.0, HeadColour(1 - i / 10.0).lighter(115));
    // The whole section is painted plain soil first; only the wetted part below the curve gets the
    // head gradient over it.
    p.setBrush(kSoil);
    p.drawPolygon(dam);
    // wetted zone under the depression curve
    QPainterPath wet;
    wet.moveTo(xEntry, upWater);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double x = xEntry + (xExit - xEntry) * t;
        wet.lineTo(x, base - seepage::ParabolaHeight(92, 24, i, 1, 40));
    }
    wet.lineTo(shape.DownToe(), base);
    wet.lineTo(shape.left, base);
    wet.closeSubpath();
    // The horizontal gradient fills only this path, so the soil above the curve keeps its plain
    // colour.
    p.setBrush(head);
    p.drawPath(wet);
    // flow lines and equipotentials
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 40, 90, 170), 1));
    // Four flow lines at 1/5 … 4/5 of the way from the curve down to the base; deeper lines reach
    // further out on both sides.
    for (int k = 1; k <= 4; ++k) {
        QPainterPath line;
        const double depth = k / 5.0;
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            // At t = 0 this gives xEntry - 10 * depth and at t = 1 xExit + 8 * depth; for the
            // deepest line (depth 0.8) that is 8 px before the entry and 6.4 px past the exit.
            const double x = xEntry - 10 * depth + (xExit + 8 * depth - xEntry + 10 * depth) * t;
            const double top = base - seepage::ParabolaHeight(92, 24, i, 1, 40);
            // Interpolates between the curve's height at this column and the base by the line's
            // depth fraction.
            const double y = top + (base - top) * depth;
            if (i == 0)
                line.moveTo(x, y);
            else
                line.lineTo(x, y);
        }
        p.drawPath(line);
    }
    // Nine equipotentials at tenths of the span, in translucent white so they show over the
    // gradient.
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    for (int k = 1; k <= 9; ++k) {
        const double t = k / 10.0;
        const double x = xEntry + (xExit - xEntry) * t;
        const double top = base - seepage::ParabolaHeight(92, 24, k, 1, 10);
        // Each runs from the curve down to the base, leaning downstream; the lean 6 * (1 - t)
        // shrinks towards the exit.
        p.drawLine(QPointF(x - 6 * (1 - t), top), QPointF(x + 4, base));
    }
    // depression curve
    p.setPen(QPen(QColor(0, 0, 255), 2));
    // The curve is stroked last among the net so it lies over the flow lines; it uses the same 92
    // and 24 px heights as the wetted zone.
    p.drawPath(Parabola(shape.UpFace(92), shape.DownFace(24), base, 40));
    // tailwater
    const double downWater = base - 16;
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    // Tailwater 16 px deep, out to the picture's right edge.
    p.drawPolygon(shape.Tailwater(16, w));
    // The outline is stroked after the tailwater so the water does not cover the downstream
    // slope's edge.
    p.setPen(QPen(kSoilDark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(dam);
    p.setPen(QPen(Qt::black, 1));
    p.setFont(Font(12, true));
    p.drawText(QRectF(8, 8, 300, 20), "Сетка фильтрационного потока");
    p.setFont(Font(11, false, true));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QPointF(14, upWater + 22), "Водохранилище");
    p.setPen(QColor(40, 40, 40));
    p.drawText(QPointF(8, base + 22), "Водопроницаемое основание");
    p.drawText(QPointF(w - 115, downWater - 6), "Нижний бьеф");
    // head scale
    for (int i = 0; i < 10; ++i) p.fillRect(QRectF(w - 150 + i * 14, 12, 14, 10), HeadColour(1 - i / 9.0));
    p.setPen(Qt::black);
    p.setFont(Font(10));
    p.drawRect(QRectF(w - 150, 12, 140, 10));
    p.drawText(QPointF(w - 150, 36), "H макс.");
    p.drawText(QPointF(w - 48, 36), "H мин.");
    return img;
}

// The input form's sketch: every element a dam type may have, each named beside itself.
QImage Sketch() {
    const int w = 363, h = 259;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double base = 150, screen = 6;
    // Dam toe at column 78, 95 px high, with a 24 px crest; the screen is 6 px thick.
    const DamShape dam{78, base, 95, 100, 24, 80};
    // The screen's outer face, against which the headwater stands.
    const DamShape outer{dam.left - screen, base, dam.height, dam.upRun, dam.crest + screen, dam.downRun};
    // Headwater, tailwater and exit heights in pixels above the base.
    const double upLevel = 75, downLevel = 14, exitLevel = 24;
    p.fillRect(QRectF(0, base, w, 40), kFoundation1);
    p.fillRect(QRectF(0, base + 40, w, 45), kFoundation2);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(QPointF(0, base + 40), QPointF(w, base + 40));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(0, base + 85), QPointF(w, base + 85));
    // Hatch marks every 8 px under the impervious bottom line, each slanting 6 px left and 7 px
    // down.
    for (int x = 0; x < w; x += 8) p.drawLine(QPointF(x, base + 85), QPointF(x - 6, base + 92));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 190, 240));
    // The headwater uses `outer`, so it stops at the screen's face rather than the dam's.
    p.drawPolygon(outer.Headwater(upLevel));
    p.drawPolygon(dam.Tailwater(downLevel, w));
    p.setBrush(QColor(222, 196, 150));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawPolygon(dam.Outline());
    // screen on the upstream face, blanket in front of the dam, cutoff under its upstream toe
    p.setBrush(QColor(150, 70, 150));
    p.setPen(QPen(kScreen, 1));
    // The screen is the band between the outer face and the dam's own upstream face, from the base
    // to the crest.
    p.drawPolygon(QPolygonF(
        {QPointF(outer.left, base), outer.UpFace(dam.height), dam.UpFace(dam.height), QPointF(dam.left, base)}));
    // The blanket: a 5 px strip resting on the base from column 20 up to the screen's toe.
    p.drawRect(QRectF(20, base - 5, outer.left - 20, 5));
    // The cutoff: 8 px wide and 30 px deep, 6 px inside the upstream toe.
    p.drawRect(QRectF(dam.left + 6, base, 8, 30));
    // axis
    p.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    // The crest's middle; with this shape 78 + 100 + 24 / 2 = 190.
    const double axis = dam.left + dam.upRun + dam.crest / 2;
    p.drawLine(QPointF(axis, base - dam.height - 14), QPointF(axis, base + 30));
    // depression curve: from the headwater's edge on the slope to the exit on the downstream slope
    p.setPen(QPen(QColor(0, 0, 220), 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The curve starts where the headwater meets the screen's outer face and ends at the exit on
    // the dam's downstream face.
    const QPointF entry = outer.UpFace(upLevel), exit = dam.DownFace(exitLevel);
    p.drawPath(Parabola(entry, exit, base, 30));
    // Labels stand beside what they name; a leader, where there is one, runs from the side of
    // the text that faces the thing named and ends on it. `at` is the text's left end on its base line.
    p.setFont(Font(10));
    const QFontMetricsF metrics(p.font());
    // The box is the caption's extent at `at`: its top is the base line minus the ascent, its
    // width the caption's advance.
    auto label = [&](QPointF at, const char *text, std::optional<QPointF> to = std::nullopt) {
        const QString caption = QString::fromUtf8(text);
        const QRectF box(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(caption), metrics.height());
        if (to) {
            // A target above or below the text gets a leader from the nearest point of the box's
            // bottom or top edge, one pixel outside it.
            QPointF from(std::clamp(to->x(), box.left(), box.right()),
                         to->y() > box.bottom() ? box.bottom() + 1 : box.top() - 1);
            // A target beyond either end instead gets a leader from the middle of that side, 2 px
            // out, so the line never crosses the text.
            if (to->x() > box.right())
                from = {box.right() + 2, box.center().y()};
            else if (to->x() < box.left())
                from = {box.left() - 2, box.center().y()};
            p.setPen(QPen(QColor(60, 60, 60), 0.8));
            p.drawLine(from, *to);
        }
        p.setPen(Qt::black);
        p.drawText(at, caption);
    };
    label({axis - 70, 12}, "Ось плотины", QPointF(axis, base - dam.height - 12));
    label({axis + 16, 36}, "Гребень", QPointF(axis + 6, base - dam.height));
    label({4, base - upLevel - 4}, "ВБ (верхний бьеф)", QPointF(40, base - upLevel));
    label({18, base - 44}, "Экран", outer.UpFace(46) + QPointF(screen / 2, 0));
    label({4, base - 12}, "Понур", QPointF(40, base - 3));
    label({dam.UpFace(24).x() + 6, base - 14}, "Тело плотины");
    // Measured so the tailwater caption ends 6 px from the right edge; the literal passed to
    // `label` must match this text.
    const QString tail = QStringLiteral("НБ (нижний бьеф)");
    label({w - metrics.horizontalAdvance(tail) - 6, base - downLevel - 10}, "НБ (нижний бьеф)",
          QPointF(w - 40, base - downLevel));
    label({dam.left + 22, base + 34}, "Зуб", QPointF(dam.left + 14, base + 24));
    label({w - 160, base + 24}, "Первый слой основания");
    label({w - 160, base + 68}, "Второй слой основания");
    // A coarser copy of the curve gives a point 80 % of the way along its length to end the
    // curve's leader on.
    const QPointF onCurve = Parabola(entry, exit, base, 20).pointAtPercent(0.8);
    label({w - 96, base - 84}, "Кривая депрессии", onCurve);
    p.setFont(Font(10, true));
    p.drawText(QRectF(0, h - 16, w, 14), Qt::AlignCenter, "Схема поперечного сечения плотины");
    return img;
}

// The splash is drawn opaque; main converts it to RGB32 before saving as JPEG, which holds no
// alpha.
QImage Splash() {
    const int w = 450, h = 314;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(18, 52, 110));
    sky.setColorAt(0.6, QColor(52, 110, 180));
    sky.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(img.rect(), sky);
    const double base = 268;
    // The water is drawn before the dam and the foundation after it, so the foundation band covers
    // the section's base edge and the water's bottom.
    const DamShape dam{70, base, 78, 120, 30, 100};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 150, 220));
    p.drawPolygon(dam.Headwater(60));
    p.drawPolygon(dam.Tailwater(8, w));
    p.setBrush(kSoil);
    p.drawPolygon(dam.Outline());
    p.setBrush(kFoundation2);
    p.drawRect(QRectF(0, base, w, h - base));
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.setBrush(Qt::NoBrush);
    // Curve from the 60 px headwater on the upstream face to an 18 px exit, above the 8 px
    // tailwater.
    p.drawPath(Parabola(dam.UpFace(60), dam.DownFace(18), base, 30));
    p.setPen(QColor(255, 255, 255));
    p.setFont(Font(54, true));
    p.drawText(QRectF(0, 20, w, 64), Qt::AlignCenter, "TERVIN");
    p.setFont(Font(16, true));
    p.drawText(QRectF(0, 88, w, 22), Qt::AlignCenter, "Фильтрационные процессы в грунтовых плотинах");
    p.setFont(Font(13));
    p.drawText(QRectF(0, 114, w, 20), Qt::AlignCenter, "Расчет фильтрации через тело и под основанием плотины");
    p.setFont(Font(12, false, true));
    p.drawText(QRectF(0, 138, w, 18), Qt::AlignCenter, "Версия 01.1");
    p.setPen(QColor(230, 230, 230));
    p.setFont(Font(11));
    p.drawText(QRectF(0, h - 24, w - 10, 18), Qt::AlignRight | Qt::AlignVCenter, "Загрузка…");
    return img;
}

// A page with a folded corner, ruled lines and a pencil, drawn on a transparent 58 px canvas.
QImage PageWithPen() {
    QImage img = Canvas(58, 58, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.setBrush(QColor(252, 252, 245));
    p.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(36, 4), QPointF(46, 14), QPointF(46, 54), QPointF(8, 54)}));
    p.drawLine(QPointF(36, 4), QPointF(36, 14));
    p.drawLine(QPointF(36, 14), QPointF(46, 14));
    p.setPen(QPen(QColor(120, 140, 190), 1));
    for (int y = 20; y <= 46; y += 6) p.drawLine(QPointF(13, y), QPointF(40, y));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(230, 180, 40));
    // The pencil is drawn in its own frame, moved and turned 40°, so its body, point and eraser
    // are plain axis-aligned shapes.
    p.translate(44, 22);
    p.rotate(40);
    p.drawRect(QRectF(-3.5, 0, 7, 30));
    p.setBrush(QColor(240, 210, 170));
    p.drawPolygon(QPolygonF({QPointF(-3.5, 30), QPointF(3.5, 30), QPointF(0, 38)}));
    p.setBrush(QColor(210, 80, 80));
    p.drawRect(QRectF(-3.5, -5, 7, 5));
    return img;
}

// A 67 × 48 miniature of the section with its curve, framed on the left and below.
QImage SmallDam() {
    QImage img = Canvas(67, 48, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const DamShape dam{6, 40, 30, 22, 7, 24};
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    // Shifted one pixel right so the water starts at column 1, where the frame's vertical line is
    // drawn.
    p.drawPolygon(dam.Headwater(26).translated(1, 0));
    p.setBrush(kSoil);
    p.setPen(QPen(kSoilDark, 1));
    p.drawPolygon(dam.Outline());
    p.setPen(QPen(QColor(0, 0, 255), 1.5));
    p.setBrush(Qt::NoBrush);
    // Same base row, 40, as the dam shape and the ground line drawn next.
    p.drawPath(Parabola(dam.UpFace(26), dam.DownFace(6), 40, 12));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(0, 40), QPointF(67, 40));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(1, 46), QPointF(66, 46));
    p.drawLine(QPointF(1, 2), QPointF(1, 46));
    return img;
}

// A door with a red arrow pointing out of it, on a transparent 32 px canvas.
QImage ExitIcon() {
    QImage img = Canvas(32, 32, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 50, 30), 1));
    p.setBrush(QColor(160, 110, 60));
    p.drawRect(QRectF(6, 3, 16, 26));
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(8, 5, 12, 22));
    p.setBrush(QColor(190, 140, 80));
    p.drawPolygon(QPolygonF({QPointF(8, 5), QPointF(17, 8), QPointF(17, 30), QPointF(8, 27)}));
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 16), QPointF(30, 16));
    p.drawLine(QPointF(26, 12), QPointF(30, 16));
    p.drawLine(QPointF(26, 20), QPointF(30, 16));
    return img;
}

// A round glossy badge, the common ground of the information and close pictures.
QImage RoundBadge(QColor light, QColor dark, QColor rim) {
    QImage img = Canvas(32, 32, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre (12, 10) lies up and left of the circle's centre (16, 16), which puts
    // the highlight towards the upper left.
    QRadialGradient g(12, 10, 20);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    return img;
}

// The information badge with a white bold letter centred inside the circle's bounds.
QImage AboutIcon() {
    QImage img = RoundBadge(QColor(120, 170, 255), QColor(20, 70, 180), QColor(10, 40, 120));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::white);
    p.setFont(Font(20, true, false));
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, "i");
    return img;
}

QImage SaveIcon() {
    QImage img = Canvas(32, 32, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 30, 70), 1));
    p.setBrush(QColor(50, 80, 160));
    p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(8, 3, 16, 10));
    p.setBrush(QColor(50, 80, 160));
    p.drawRect(QRectF(19, 5, 3, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 17, 18, 12));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int y = 20; y <= 26; y += 3) p.drawLine(QPointF(9, y), QPointF(23, y));
    return img;
}

// The red badge with a white cross of two round-capped strokes.
QImage CloseIcon() {
    QImage img = RoundBadge(QColor(255, 120, 110), QColor(180, 20, 20), QColor(120, 10, 10));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
    return img;
}

// The 64 px application icon: a rounded blue square with a small section, its water and the curve
// in white.
QImage AppIcon() {
    QImage img = Canvas(64, 64, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, QColor(40, 90, 170));
    bg.setColorAt(1, QColor(20, 50, 110));
    p.setBrush(bg);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 62, 62), 10, 10);
    const DamShape dam{10, 52, 34, 22, 8, 22};
    p.setBrush(QColor(110, 170, 240));
    // The water polygon reaches column 0, so it is cut to start at column 4, inside the rounded
    // background that begins at column 1.
    p.drawPolygon(dam.Headwater(26).intersected(QRectF(4, 0, 60, 64)));
    p.setBrush(kSoil);
    p.drawPolygon(dam.Outline());
    p.setPen(QPen(QColor(255, 255, 255), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Parabola(dam.UpFace(26), dam.DownFace(6), 52, 12));
    p.setPen(QPen(QColor(240, 240, 240), 2));
    p.drawLine(QPointF(4, 52), QPointF(60, 52));
    return img;
}

// Prints one line per file saying whether it was written; a quality of -1 leaves the format's own
// default.
bool Save(const QImage &img, const QString &path, const char *format, int quality = -1) {
    const bool ok = img.save(path, format, quality);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

// A QGuiApplication is created first because drawing text needs Qt's font machinery.
int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    // The output folder is the first argument, or "assets" relative to the current folder when
    // none is given.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets"));
    bool ok = true;
    // `ok &=` keeps going after a failed save, so every picture is still attempted and reported.
    ok &= Save(Splash().convertToFormat(QImage::Format_RGB32), out.filePath("splash.jpg"), "JPEG", 92);
    ok &= Save(FlowNet(), out.filePath("flownet.png"), "PNG");
    ok &= Save(Sketch(), out.filePath("sketch.png"), "PNG");
    ok &= Save(PageWithPen(), out.filePath("input.png"), "PNG");
    ok &= Save(SmallDam(), out.filePath("dam.png"), "PNG");
    ok &= Save(ExitIcon(), out.filePath("exit.png"), "PNG");
    ok &= Save(AboutIcon(), out.filePath("about.png"), "PNG");
    ok &= Save(SaveIcon(), out.filePath("save.png"), "PNG");
    ok &= Save(CloseIcon(), out.filePath("close.png"), "PNG");
    ok &= Save(AppIcon(), out.filePath("tervin.png"), "PNG");
    // Exit status 1 if any picture could not be written.
    return ok ? 0 : 1;
}
