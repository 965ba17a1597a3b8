// Draws the program's pictures (splash, illustrations, button pictures, icon) into assets/.
// Run by hand after a change: build/make-assets <folder>; the results are committed.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

const QColor kWater(64, 132, 214), kWaterDeep(28, 78, 160), kSoil(196, 160, 104), kSoilDark(150, 112, 64);
const QColor kFoundation1(214, 190, 140), kFoundation2(170, 150, 120), kScreen(128, 0, 128);

QImage Canvas(int w, int h, QColor fill = Qt::white) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(fill);
    return img;
}

QFont Font(int px, bool bold = false, bool italic = false) {
    QFont f("Liberation Sans");
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// A dam body outline between two x positions of the base, with crest height and crest width.
QPolygonF DamPolygon(double left, double base, double height, double upRun, double crest, double downRun) {
    return QPolygonF({QPointF(left, base), QPointF(left + upRun, base - height),
                      QPointF(left + upRun + crest, base - height),
                      QPointF(left + upRun + crest + downRun, base)});
}

// The depression curve y^2 = h0^2 + (h1^2 - h0^2) t from (x0, base - h0) to (x1, base - h1).
QPainterPath Parabola(double x0, double x1, double base, double h0, double h1, int n) {
    QPainterPath path;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const QPointF pt(x0 + (x1 - x0) * t, base - std::sqrt(h0 * h0 + (h1 * h1 - h0 * h0) * t));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    return path;
}

// Head colour from high (red) to low (blue), as in flow-net pictures.
QColor HeadColour(double t) { return QColor::fromHsvF(std::clamp(0.66 * t, 0.0, 0.66), 0.75, 0.95); }

QImage FlowNet() {
    const int w = 577, h = 199;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(225, 238, 250));
    sky.setColorAt(1, QColor(250, 252, 255));
    p.fillRect(img.rect(), sky);
    const double base = 150, height = 110, left = 120, upRun = 150, crest = 40, downRun = 130;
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
    QPolygonF reservoir({QPointF(0, upWater), QPointF(left + upRun * 92 / height, upWater), QPointF(left, base),
                         QPointF(0, base)});
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawPolygon(reservoir);
    // dam body coloured by head along the flow
    const QPolygonF dam = DamPolygon(left, base, height, upRun, crest, downRun);
    const double xEntry = left + upRun * 92 / height, xExit = left + upRun + crest + downRun * (1 - 24.0 / height);
    QLinearGradient head(xEntry, 0, xExit, 0);
    for (int i = 0; i <= 10; ++i) head.setColorAt(i / 10.0, HeadColour(1 - i / 10.0).lighter(115));
    p.setBrush(kSoil);
    p.drawPolygon(dam);
    // wetted zone under the depression curve
    QPainterPath wet;
    wet.moveTo(xEntry, upWater);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        const double x = xEntry + (xExit - xEntry) * t;
        const double y2 = 92.0 * 92.0 + (24.0 * 24.0 - 92.0 * 92.0) * t;
        wet.lineTo(x, base - std::sqrt(y2));
    }
    wet.lineTo(left + upRun + crest + downRun, base);
    wet.lineTo(left, base);
    wet.closeSubpath();
    p.setBrush(head);
    p.drawPath(wet);
    // flow lines and equipotentials
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 40, 90, 170), 1));
    for (int k = 1; k <= 4; ++k) {
        QPainterPath line;
        const double depth = k / 5.0;
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            const double x = xEntry - 10 * depth + (xExit + 8 * depth - xEntry + 10 * depth) * t;
            const double top = base - std::sqrt(92.0 * 92.0 + (24.0 * 24.0 - 92.0 * 92.0) * t);
            const double y = top + (base - top) * depth;
            if (i == 0) line.moveTo(x, y);
            else line.lineTo(x, y);
        }
        p.drawPath(line);
    }
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    for (int k = 1; k <= 9; ++k) {
        const double t = k / 10.0;
        const double x = xEntry + (xExit - xEntry) * t;
        const double top = base - std::sqrt(92.0 * 92.0 + (24.0 * 24.0 - 92.0 * 92.0) * t);
        p.drawLine(QPointF(x - 6 * (1 - t), top), QPointF(x + 4, base));
    }
    // depression curve
    p.setPen(QPen(QColor(0, 0, 255), 2));
    const QPainterPath curve = Parabola(xEntry, xExit, base, 92.0, 24.0, 40);
    p.drawPath(curve);
    // tailwater
    const double downWater = base - 16;
    const double xTail = left + upRun + crest + downRun * (1 - 16.0 / height);
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    p.drawPolygon(QPolygonF({QPointF(xTail, downWater), QPointF(w, downWater), QPointF(w, base),
                             QPointF(left + upRun + crest + downRun, base)}));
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

QImage Sketch() {
    const int w = 363, h = 259;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double base = 150, height = 95, left = 95, upRun = 105, crest = 26, downRun = 85;
    p.fillRect(QRectF(0, base, w, 40), kFoundation1);
    p.fillRect(QRectF(0, base + 40, w, 45), kFoundation2);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(QPointF(0, base + 40), QPointF(w, base + 40));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(0, base + 85), QPointF(w, base + 85));
    for (int x = 0; x < w; x += 8) p.drawLine(QPointF(x, base + 85), QPointF(x - 6, base + 92));
    const double upWater = base - 75;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 190, 240));
    p.drawPolygon(QPolygonF({QPointF(0, upWater), QPointF(left - 6 + upRun * 75 / height, upWater),
                             QPointF(left - 6, base), QPointF(0, base)}));
    const double xTail = left + upRun + crest + downRun * (1 - 14.0 / height);
    p.drawPolygon(QPolygonF({QPointF(xTail, base - 14), QPointF(w, base - 14), QPointF(w, base),
                             QPointF(left + upRun + crest + downRun, base)}));
    p.setBrush(QColor(222, 196, 150));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawPolygon(DamPolygon(left, base, height, upRun, crest, downRun));
    // screen, blanket, cutoff
    p.setBrush(QColor(150, 70, 150));
    p.setPen(QPen(kScreen, 1));
    p.drawPolygon(QPolygonF({QPointF(left - 6, base), QPointF(left - 6 + upRun, base - height),
                             QPointF(left + upRun, base - height), QPointF(left, base)}));
    p.drawRect(QRectF(20, base - 5, left - 26, 5));
    p.drawRect(QRectF(left + 6, base, 8, 30));
    // axis
    p.setPen(QPen(Qt::black, 1, Qt::DashDotLine));
    const double axis = left + upRun + crest / 2;
    p.drawLine(QPointF(axis, base - height - 14), QPointF(axis, base + 30));
    // depression curve
    p.setPen(QPen(QColor(0, 0, 220), 1.5, Qt::DashLine));
    QPainterPath curve;
    const double xEntry = left + upRun * 45 / height, xExit = left + upRun + crest + downRun * (1 - 24.0 / height);
    for (int i = 0; i <= 30; ++i) {
        const double t = i / 30.0;
        const double x = xEntry + (xExit - xEntry) * t;
        const double y = base - std::sqrt(45.0 * 45.0 + (24.0 * 24.0 - 45.0 * 45.0) * t);
        if (i == 0) curve.moveTo(x, y);
        else curve.lineTo(x, y);
    }
    p.drawPath(curve);
    // labels with leaders
    p.setFont(Font(10));
    p.setPen(Qt::black);
    auto label = [&](QPointF at, QPointF to, const char *text) {
        p.setPen(QPen(QColor(60, 60, 60), 0.8));
        p.drawLine(at, to);
        p.setPen(Qt::black);
        p.drawText(at + QPointF(2, -2), QString::fromUtf8(text));
    };
    label({axis + 14, 24}, {axis + 4, base - height}, "Гребень");
    label({axis - 40, 12}, {axis, base - height - 12}, "Ось плотины");
    label({6, upWater - 6}, {20, upWater}, "ВБ (верхний бьеф)");
    label({left - 60, base - 48}, {left + 20, base - 25}, "Экран");
    label({4, base - 12}, {40, base - 3}, "Понур");
    label({axis + 6, base - 42}, {axis, base - 40}, "Тело плотины");
    label({w - 92, base - 24}, {w - 60, base - 14}, "НБ (нижний бьеф)");
    label({left + 24, base + 36}, {left + 12, base + 28}, "Зуб");
    label({w - 160, base + 20}, {w - 170, base + 20}, "Первый слой основания");
    label({w - 160, base + 66}, {w - 170, base + 66}, "Второй слой основания");
    label({w - 100, base - 84}, {xExit - 30, base - 31}, "Кривая депрессии");
    p.setFont(Font(10, true));
    p.drawText(QRectF(0, h - 16, w, 14), Qt::AlignCenter, "Схема поперечного сечения плотины");
    return img;
}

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
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 150, 220));
    p.drawRect(QRectF(0, base - 60, 160, 60));
    p.setBrush(kSoil);
    p.drawPolygon(DamPolygon(70, base, 78, 120, 30, 100));
    p.setBrush(kFoundation2);
    p.drawRect(QRectF(0, base, w, h - base));
    p.setPen(QPen(QColor(0, 0, 255), 2));
    const QPainterPath curve = Parabola(147, 300, base, 60.0, 18.0, 30);
    p.drawPath(curve);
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
    p.translate(44, 22);
    p.rotate(40);
    p.drawRect(QRectF(-3.5, 0, 7, 30));
    p.setBrush(QColor(240, 210, 170));
    p.drawPolygon(QPolygonF({QPointF(-3.5, 30), QPointF(3.5, 30), QPointF(0, 38)}));
    p.setBrush(QColor(210, 80, 80));
    p.drawRect(QRectF(-3.5, -5, 7, 5));
    return img;
}

QImage SmallDam() {
    QImage img = Canvas(67, 48, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kWater);
    p.drawRect(QRectF(1, 14, 18, 26));
    p.setBrush(kSoil);
    p.setPen(QPen(kSoilDark, 1));
    p.drawPolygon(DamPolygon(6, 40, 30, 22, 7, 24));
    p.setPen(QPen(QColor(0, 0, 255), 1.5));
    const QPainterPath curve = Parabola(19, 48, 40, 26.0, 6.0, 12);
    p.drawPath(curve);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(QPointF(0, 40), QPointF(67, 40));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(1, 46), QPointF(66, 46));
    p.drawLine(QPointF(1, 2), QPointF(1, 46));
    return img;
}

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
    QRadialGradient g(12, 10, 20);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    return img;
}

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

QImage CloseIcon() {
    QImage img = RoundBadge(QColor(255, 120, 110), QColor(180, 20, 20), QColor(120, 10, 10));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
    return img;
}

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
    p.setBrush(QColor(110, 170, 240));
    p.drawRect(QRectF(4, 26, 20, 26));
    p.setBrush(kSoil);
    p.drawPolygon(DamPolygon(10, 52, 34, 22, 8, 22));
    p.setPen(QPen(QColor(255, 255, 255), 2.5));
    const QPainterPath curve = Parabola(24, 54, 52, 26.0, 6.0, 12);
    p.drawPath(curve);
    p.setPen(QPen(QColor(240, 240, 240), 2));
    p.drawLine(QPointF(4, 52), QPointF(60, 52));
    return img;
}

bool Save(const QImage &img, const QString &path, const char *format, int quality = -1) {
    const bool ok = img.save(path, format, quality);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets"));
    bool ok = true;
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
    return ok ? 0 : 1;
}
