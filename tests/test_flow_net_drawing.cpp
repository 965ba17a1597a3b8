// The flow net's drawings and the report that carries them: labels at their heads, the legend,
// the true scale, the files' formats, the report's names, second page and smallest text.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "DefaultDam.h"
#include "imaging/Canvas.h"
#include "platform/NumText.h"
#include "render/FemOverlay.h"
#include "render/FlowNet.h"
#include "render/LabelPlacer.h"
#include "render/PictureFile.h"
#include "render/Plot.h"
#include "render/Section.h"
#include "report/DamReport.h"
#include "safety/SeepageStrength.h"
#include "seepage/Seepage.h"
#include "seepage/SectionGeometry.h"

namespace {

// A computed dam of the type's defaults.
struct Computed {
    DamParams dam;
    SeepageResults res;
    explicit Computed(int type) : dam(testdam::AcceptedDam(type)) { Compute(dam, res); }
};

// A net made by hand over the type 1 defaults (x from the body's upstream toe): three heads,
// the middle one in two pieces (the shorter must not get a label of its own), two flow lines.
FemOverlay Fixture() {
    FemOverlay o;
    auto vertical = [](double x, double y0, double y1) {
        std::vector<SectionPoint> line;
        for (int i = 0; i <= 10; ++i) line.push_back({x, y0 + (y1 - y0) * i / 10});
        return line;
    };
    o.equipotentials = {{4.1, vertical(6, 0, 3.5)}, {3.7, vertical(13, 0, 0.3)}, {3.7, vertical(12, 0, 3)},
                        {3.3, vertical(18, 0, 2.5)}};
    o.flowLines = {{0.5, {{4, 1}, {26, 0.6}}}, {1.0, {{4, 2}, {24, 1}}}};
    o.phreatic = {{4, 4.5}, {20, 2}, {28, 1}};
    o.headStep = 0.4;
    o.channelDischarge = 0.123;
    o.exitGradient = {true, 0.43, {28, 1}};
    o.QTotal = 1.1, o.QBody = 1.1, o.ExitHeight = 1;
    return o;
}

// Texts of an SVG with the left end and the baseline of each: QSvgGenerator writes `x=… y=…` on
// every text.
struct SvgText {
    QString text;
    double x = 0, y = 0;
};
std::vector<SvgText> SvgTexts(const QByteArray &svg) {
    std::vector<SvgText> texts;
    static const QRegularExpression re(
        QStringLiteral("<text[^>]* x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*>([^<]*)</text>"));
    for (auto it = re.globalMatch(QString::fromUtf8(svg)); it.hasNext();) {
        const auto m = it.next();
        texts.push_back({m.captured(3).trimmed(), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return texts;
}

TEST(FlowNet, LabelPlacerTakesTheMiddleThenMovesAlongAndKeepsClear) {
    const std::vector<QPointF> line{{0, 50}, {200, 50}};
    struct Case {
        const char *what;
        std::vector<QRectF> reserved;
        QRectF bounds;
        std::optional<double> centreX;  // none: no place
    } cases[] = {
        {"free line: its middle", {}, QRectF(0, 0, 200, 100), 100.0},
        // 80 would come within the gap kept around the taken box.
        {"middle taken: the next free share outwards", {QRectF(90, 40, 20, 20)}, QRectF(0, 0, 200, 100), 70.0},
        {"line outside the bounds", {}, QRectF(0, 60, 200, 100), std::nullopt},
        {"everything taken", {QRectF(0, 0, 200, 100)}, QRectF(0, 0, 200, 100), std::nullopt},
    };
    for (const Case &c : cases) {
        LabelPlacer placer(c.bounds);
        for (const QRectF &r : c.reserved) placer.Reserve(r);
        const auto box = placer.Place(line, QSizeF(20, 10));
        ASSERT_EQ(box.has_value(), c.centreX.has_value()) << c.what;
        if (box) {
            EXPECT_NEAR(box->center().x(), *c.centreX, 1e-9) << c.what;
        }
    }
    // Beside a mark: up and right, then down and right, then left, never on the mark itself.
    LabelPlacer beside(QRectF(0, 0, 200, 100));
    beside.Reserve(QRectF(95, 45, 10, 10));
    const auto upRight = beside.PlaceBeside(QPointF(100, 50), 6, QSizeF(20, 10));
    const auto downRight = beside.PlaceBeside(QPointF(100, 50), 6, QSizeF(20, 10));
    ASSERT_TRUE(upRight && downRight);
    EXPECT_GT(upRight->left(), 100);
    EXPECT_LT(upRight->bottom(), 50);
    EXPECT_GT(downRight->left(), 100);
    EXPECT_GT(downRight->top(), 50);
    EXPECT_FALSE(upRight->intersects(QRectF(95, 45, 10, 10)));
    // All four near places taken: the same, farther out; nothing free at all: none.
    LabelPlacer crowded(QRectF(0, 0, 200, 100));
    crowded.Reserve(QRectF(80, 35, 40, 30));
    const auto farther = crowded.PlaceBeside(QPointF(100, 50), 6, QSizeF(20, 10));
    ASSERT_TRUE(farther);
    EXPECT_FALSE(farther->intersects(QRectF(80, 35, 40, 30)));
    EXPECT_LT(farther->bottom(), 35);
    crowded.Reserve(QRectF(0, 0, 200, 100));
    EXPECT_FALSE(crowded.PlaceBeside(QPointF(100, 50), 6, QSizeF(20, 10)));
    // Two labels on one line never overlap.
    LabelPlacer placer(QRectF(0, 0, 200, 100));
    const auto a = placer.Place(line, QSizeF(30, 10)), b = placer.Place(line, QSizeF(30, 10));
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->intersects(*b));
}

TEST(FlowNet, EachHeadLabelledOnceOnItsLongestLine) {
    const FemOverlay o = Fixture();
    const std::vector<const FemLine *> labelled = FemLabelledEquipotentials(o);
    ASSERT_EQ(labelled.size(), 3u);
    EXPECT_EQ(labelled[0]->value, 4.1);
    EXPECT_EQ(labelled[1], &o.equipotentials[2]);  // not the short piece at x = 13 before it
    EXPECT_EQ(labelled[2]->value, 3.3);
}

// In the saved SVG of the picture with the check, each head's label stands on its line.
TEST(FlowNet, OverlayLabelsStandAtTheirHeads) {
    numtext::SetDecimalSeparator(".");
    Computed d(1);
    const FemOverlay o = Fixture();
    const QSize size = PictureAreaOf(QSize(1280, 800));
    const SectionLayers layers = FemLayers(d.dam, d.res, o);
    const QImage picture = DrawSectionPicture(d.dam, d.res, size, layers);
    const QByteArray svg = EncodeSectionPicture(picture, d.dam, d.res, PictureFormat::Svg, layers);
    ASSERT_FALSE(svg.isEmpty());
    Plot plot(size);
    SetSectionWindow(plot, d.res);
    plot.CalcLayout();
    const double toeX = PictureGeometryOf(d.dam, d.res.PlotXmax).toeX;
    const std::vector<SvgText> texts = SvgTexts(svg);
    for (const auto &[label, x] : {std::pair{"4.10", 6.0}, {"3.70", 12.0}, {"3.30", 18.0}}) {
        int found = 0;
        for (const SvgText &t : texts) {
            if (t.text != QLatin1String(label)) continue;
            ++found;
            // The label is centred on its line: its left end lies within its own width of it.
            const int column = plot.Map().Column(toeX + x);
            EXPECT_LT(column - t.x, 40) << label;
            EXPECT_GT(column - t.x, 0) << label;
        }
        EXPECT_EQ(found, 1) << label;
    }
    auto has = [&texts](const QString &s) {
        return std::any_of(texts.begin(), texts.end(), [&](const SvgText &t) { return t.text.contains(s); });
    };
    EXPECT_TRUE(has(QStringLiteral("i = 0.43")));
    EXPECT_TRUE(has(QStringLiteral("наибольший выходной градиент")));
}

TEST(FlowNet, LegendListsOnlyWhatTheOverlayHas) {
    FemOverlay bare;  // heads only, as a check without flow lines gives
    bare.equipotentials = Fixture().equipotentials;
    const FemOverlay full = Fixture();
    auto items = [](const FemOverlay &o) {
        std::vector<FemLegendItem> v;
        for (const FemLegendEntry &e : FemLegend(o)) v.push_back(e.item);
        return v;
    };
    EXPECT_EQ(items(bare), (std::vector{FemLegendItem::Equipotential, FemLegendItem::Phreatic}));
    EXPECT_EQ(items(full), (std::vector{FemLegendItem::Equipotential, FemLegendItem::FlowLine, FemLegendItem::Phreatic,
                                        FemLegendItem::ExitGradient}));
    EXPECT_FALSE(FemLegend(bare).front().text.contains(QStringLiteral("ΔH")));
    numtext::SetDecimalSeparator(".");
    EXPECT_TRUE(FemLegend(full)[0].text.endsWith(QStringLiteral("ΔH = 0.40 м")));
    EXPECT_TRUE(FemLegend(full)[1].text.endsWith(QStringLiteral("Δq = 0.123 м3/сут. на ленту")));
}

TEST(FlowNet, DischargeLineSaysWhatTheDifferenceIs) {
    numtext::SetDecimalSeparator(".");
    SeepageResults res;
    res.QTotal = 2;
    struct Case {
        double q, resolution;
        const char *has;
        const char *ends;
    } cases[] = {
        {2.5, 0, "(на 25.0 % больше, чем по формулам)", "Yo =  1.000 м"},
        {1.5, 0, "(на 25.0 % меньше, чем по формулам)", "Yo =  1.000 м"},
        {2.0, 0.05, "(на 0.0 % больше, чем по формулам)", "Yo =  1.000 ±0.050 м"},
    };
    for (const Case &c : cases) {
        FemOverlay o;
        o.QTotal = c.q, o.ExitHeight = 1, o.ExitHeightResolution = c.resolution;
        const QString line = FemDischargeLine(res, o);
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.has))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.ends))) << line.toStdString();
    }
}

// A square flow line 4 m a side comes out square: one scale on both axes, whatever the area's shape.
TEST(FlowNet, TrueScaleHasEqualMetresOnBothAxes) {
    Computed d(1);
    FemOverlay o;
    o.flowLines = {{0, {{10, 0.5}, {14, 0.5}, {14, 4.5}, {10, 4.5}, {10, 0.5}}}};
    for (const QSize size : {QSize(1600, 500), QSize(900, 1200)}) {
        QImage image(size, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter p(&image);
        const auto frame = DrawFlowNet(p, QRectF(QPointF(0, 0), QSizeF(size)), d.dam, o, 9);
        p.end();
        ASSERT_TRUE(frame);
        const QPointF a = frame->Device(frame->extent.left, frame->extent.top),
                      b = frame->Device(frame->extent.right, frame->extent.bottom);
        int left = size.width(), right = -1, top = size.height(), bottom = -1;
        for (int y = int(a.y()); y < int(b.y()); ++y)
            for (int x = int(a.x()); x < int(b.x()); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - kFemFlowLineColor.red()) + std::abs(c.green() - kFemFlowLineColor.green()) +
                        std::abs(c.blue() - kFemFlowLineColor.blue()) > 60)
                    continue;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GT(right, left);
        const double w = right - left, h = bottom - top;
        EXPECT_NEAR(w / h, 1.0, 0.03) << size.width() << "×" << size.height();
        EXPECT_NEAR(w, 4 * frame->scale, 3);
    }
}

// The net drawn into a white picture of `size` at 96 dots per inch.
struct NetPicture {
    QImage image;
    std::optional<FlowNetFrame> frame;
    NetPicture(QSize size, const DamParams &dam, const FemOverlay &o, const FlowNetExtras &extras = {})
        : image(size, QImage::Format_RGB32) {
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        QPainter p(&image);
        frame = DrawFlowNet(p, QRectF(QPointF(0, 0), QSizeF(size)), dam, o, 9, extras);
    }
};

// At true scale the screen is as thick as the data say, as the check solved it: a point between
// the picture's thinner band and the soil's outer face lies in the screen, not in the water. And
// the water is shown beyond the toes.
TEST(FlowNet, TrueScaleDrawsTheSoilAsTheCheckSolvedItAndTheWaterBeyond) {
    for (const int type : {2, 7}) {
        Computed d(type);
        const NetPicture net(QSize(1600, 900), d.dam, FemOverlay{});
        ASSERT_TRUE(net.frame);
        const DamParams &dam = d.dam;
        const double y = dam.UpLevel / 2, face = SectionGeometryOf(dam).toeX + y * dam.UpSlope;
        const double physical = dam.ScreenThick * std::sqrt(1 + dam.UpSlope * dam.UpSlope);
        const QPoint at = net.frame->Device(face - (dam.ScreenThick + physical) / 2, y).toPoint();
        EXPECT_EQ(net.image.pixelColor(at), QColor(222, 212, 240)) << "type " << type;
    }
    // On an impervious base the solved domain ends at the toes; the drawing still shows the water.
    Computed d(2);
    const SectionGeometry g = PhysicalGeometryOf(SectionGeometryOf(d.dam), d.dam);
    FemOverlay footprint;
    footprint.domainLeft = g.screenToeX, footprint.domainRight = g.downToeX;
    const FlowNetExtent e = FlowNetExtentOf(d.dam, footprint);
    EXPECT_LT(e.left, g.screenToeX - 1);
    EXPECT_GT(e.right, g.downToeX + 1);
}

// Beside the net: a compared curve in its colour and legend, the mesh, and a part of the drawing
// whose lines stop at its edges.
TEST(FlowNet, ExtrasAddTheirCurvesAndShowAPartOnly) {
    Computed d(1);
    FlowNetExtras extras;
    extras.curves = {{QStringLiteral("по формулам"), {{0, 4.5}, {14, 3}, {28, 0.5}}}};
    extras.window = FlowNetExtent{10, 20, -1, 6};
    const NetPicture net(QSize(1200, 1000), d.dam, Fixture(), extras);
    ASSERT_TRUE(net.frame);
    EXPECT_EQ(net.frame->extent.left, 10);
    EXPECT_EQ(net.frame->extent.right, 20);
    const QRectF shown(net.frame->Device(10, 6), net.frame->Device(20, -1));
    int inside = 0, outside = 0;
    for (int y = 0; y < int(shown.bottom()); ++y)
        for (int x = 0; x < net.image.width(); ++x)
            if (net.image.pixel(x, y) == qRgb(0, 0, 255)) (shown.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside) += 1;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    extras.window.reset();
    extras.triangles = {{SectionPoint{2, 0}, SectionPoint{4, 0}, SectionPoint{3, 1}}};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(1600, 700));
    QPainter p(&svg);
    ASSERT_TRUE(DrawFlowNet(p, QRectF(0, 0, 1600, 700), d.dam, Fixture(), 9, extras));
    p.end();
    QStringList legend;
    for (const SvgText &t : SvgTexts(bytes)) legend << t.text;
    EXPECT_TRUE(legend.contains(QStringLiteral("по формулам"))) << legend.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("сетка конечных элементов")));
}

// The exit gradient's label keeps clear of the tailwater's text, which stands where it must: the
// mark is put on that text, and its label moves off it.
TEST(FlowNet, ExitLabelKeepsClearOfTheWaterLevels) {
    numtext::SetDecimalSeparator(".");
    Computed d(1);
    const QSize size(1600, 700);
    auto draw = [&](const FemOverlay &o, std::optional<FlowNetFrame> &frame) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setResolution(96);
        QPainter p(&svg);
        frame = DrawFlowNet(p, QRectF(QPointF(0, 0), QSizeF(size)), d.dam, o, 9);
        p.end();
        return SvgTexts(bytes);
    };
    auto find = [](const std::vector<SvgText> &texts, const QString &start) {
        const auto it = std::find_if(texts.begin(), texts.end(), [&](const SvgText &t) { return t.text.startsWith(start); });
        return it == texts.end() ? std::optional<SvgText>() : std::optional<SvgText>(*it);
    };
    FemOverlay o = Fixture();
    o.exitGradient.found = false;
    std::optional<FlowNetFrame> frame;
    const auto tail = find(draw(o, frame), QStringLiteral("УНБ"));
    ASSERT_TRUE(tail && frame);
    o.exitGradient = {true, 0.43,
                      {frame->extent.left + (tail->x + 12 - frame->origin.x()) / frame->scale,
                       frame->extent.top - (tail->y + 2 - frame->origin.y()) / frame->scale}};
    const auto texts = draw(o, frame);
    const auto label = find(texts, QStringLiteral("i = 0.43")), level = find(texts, QStringLiteral("УНБ"));
    ASSERT_TRUE(label && level) << [&] { QString all; for (const SvgText &t : texts) all += t.text + QStringLiteral("|"); return all.toStdString(); }();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    const QFontMetricsF m(font);
    auto box = [&m](const SvgText &t) { return QRectF(t.x, t.y - m.ascent(), m.horizontalAdvance(t.text), m.height()); };
    EXPECT_FALSE(box(*label).intersects(box(*level)))
        << label->x << "," << label->y << " against " << level->x << "," << level->y;
}

TEST(FlowNet, FilesAreWhatTheirNamesSay) {
    struct Case {
        const char *name;
        std::optional<FlowNetFormat> format;
        const char *magic;
    } cases[] = {{"net.png", FlowNetFormat::Png, "\x89PNG"}, {"NET.SVG", FlowNetFormat::Svg, "<?xml"},
                 {"a/b.Pdf", FlowNetFormat::Pdf, "%PDF"},    {"net.bmp", std::nullopt, nullptr},
                 {".png", std::nullopt, nullptr},            {"net", std::nullopt, nullptr}};
    Computed d(3);
    const FemOverlay o = Fixture();
    for (const Case &c : cases) {
        EXPECT_EQ(FlowNetFormatOfName(QString::fromUtf8(c.name)), c.format) << c.name;
        if (!c.format) continue;
        const QByteArray bytes = EncodeFlowNet(d.dam, o, *c.format);
        EXPECT_TRUE(bytes.startsWith(c.magic)) << c.name;
    }
    const QImage png = QImage::fromData(EncodeFlowNet(d.dam, o, FlowNetFormat::Png), "PNG");
    EXPECT_EQ(png.size(), FlowNetPictureSize(d.dam, o));
}

// The report's pages, read back as the PDF's pages and words.
class ReportPdf {
public:
    explicit ReportPdf(const QByteArray &bytes) : bytes_(bytes) {
        path_ = dir_.filePath(QStringLiteral("report.pdf"));
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
    int Pages() const {
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        return int(QString::fromLatin1(bytes_).count(page));
    }
    static bool CanRead() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
    QString Text(int page) const { return Run({QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                               QStringLiteral("-l"), QString::number(page), path_, QStringLiteral("-")}); }
    // The height of each word's box, in points: proportional to its font's size.
    std::vector<std::pair<QString, double>> WordHeights() const {
        std::vector<std::pair<QString, double>> words;
        static const QRegularExpression re(
            QStringLiteral("<word xMin=\"[-0-9.]+\" yMin=\"([-0-9.]+)\" xMax=\"[-0-9.]+\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
        const QString html = Run({QStringLiteral("-bbox"), path_, QStringLiteral("-")});
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            words.emplace_back(m.captured(3), m.captured(2).toDouble() - m.captured(1).toDouble());
        }
        return words;
    }

private:
    QString Run(const QStringList &args) const {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QByteArray bytes_;
    QTemporaryDir dir_;
    QString path_;
};

StrengthCheck StrengthFixture() {
    StrengthCheck s;
    StrengthRow layer, exit;
    layer.name = "Первый слой основания", layer.gradient = 0.35, layer.critical = 0.6, layer.allowable = 0.4;
    layer.margin = 0.143, layer.ok = true;
    exit.name = "Выход на низовой откос", exit.gradient = 0.9, exit.critical = 1.0, exit.allowable = 0.333;
    exit.margin = -0.63, exit.ok = false;
    s.rows = {layer, exit};
    s.ok = false;
    s.summary = "Фильтрационная прочность не обеспечена: выход на низовой откос, градиент выше допустимого в 2.7 раза";
    return s;
}

// The strength table says what it rests on: the class, γn, the safety factor, each row's soil, the
// user's critical values marked, where the local gradients peak; its numbers in the user's
// separator, the summing-up line's too.
TEST(FlowNetReport, StrengthTableShowsWhatItRestsOn) {
    if (!ReportPdf::CanRead()) GTEST_SKIP() << "pdftotext is not installed";
    Computed d(3);
    SeepageGradients g = FormulaGradients(d.dam);
    g.fromCheck = true;
    g.exit = {true, 0.9, {26.33, 0.5}};
    g.heave = {true, 0.1, {27.55, 0}};
    StrengthOptions options = DefaultStrengthOptions(d.dam);
    options.structureClass = 2;
    options.criticalAverage[static_cast<int>(SoilZone::Layer1)] = 0.9;
    ReportOptions report;
    report.fem = Fixture();
    report.strength = CheckStrength(d.dam, g, options);
    numtext::SetDecimalSeparator(",");
    const ReportPdf pdf(DamReportPdf(d.dam, d.res, QDate(2026, 12, 1), report));
    numtext::SetDecimalSeparator(".");
    const QString page2 = pdf.Text(2).simplified();
    for (const char *s : {"Класс сооружения II", "γn = 1,2", "на выходе 3;", "градиенты по проверке МКЭ",
                          "Грунты: тело плотины — ", "0,900*", "* Критическое значение задано пользователем",
                          "x = 26,33 м", "x = 27,55 м", "больше допустимого"})
        EXPECT_TRUE(page2.contains(QString::fromUtf8(s))) << s << "\n" << page2.toStdString();
    EXPECT_FALSE(page2.contains(QRegularExpression(QStringLiteral("допустимого \\d+\\.\\d")))) << page2.toStdString();
}

// Every type's tables and section fit on the first page, its names given; the check is the second.
TEST(FlowNetReport, SecondPageOnlyWithTheCheck) {
    const QDate date(2026, 12, 1);
    for (int type = 1; type <= 7; ++type) {
        Computed d(type);
        ReportOptions options;
        options.object = options.author = options.fileName = QStringLiteral("Плотина");
        EXPECT_EQ(ReportPdf(DamReportPdf(d.dam, d.res, date, options)).Pages(), 1) << type;
        options.fem = Fixture();
        EXPECT_EQ(ReportPdf(DamReportPdf(d.dam, d.res, date, options)).Pages(), 2) << type;
    }
    Computed d(5);
    ReportOptions options;
    options.fem = Fixture();
    options.strength = StrengthFixture();
    const ReportPdf withTable(DamReportPdf(d.dam, d.res, date, options));
    if (!ReportPdf::CanRead()) GTEST_SKIP() << "pdftotext is not installed";
    const QString page2 = withTable.Text(withTable.Pages());
    for (const char *s : {"Сетка фильтрации в истинном масштабе", "Первый слой основания", "не обеспечена",
                          "Фильтрационная прочность не обеспечена", "эквивалентной длиной"})
        EXPECT_TRUE(page2.contains(QString::fromUtf8(s))) << s << "\n" << page2.toStdString();
}

TEST(FlowNetReport, FirstPageNamesTheObjectTheEngineerTheFileAndTheVersion) {
    if (!ReportPdf::CanRead()) GTEST_SKIP() << "pdftotext is not installed";
    Computed d(1);
    ReportOptions options;
    options.object = QStringLiteral("Плотина\nна р. Тестовой");  // a line break stays off the page
    options.author = QStringLiteral("Иванов И. И.");
    options.fileName = QStringLiteral("плотина-1.dam");
    const QString page1 = ReportPdf(DamReportPdf(d.dam, d.res, QDate(2026, 12, 1), options)).Text(1);
    for (const char *s : {"Плотина на р. Тестовой", "Иванов И. И.", "плотина-1.dam", "версия " TERVIN_VERSION})
        EXPECT_TRUE(page1.contains(QString::fromUtf8(s))) << s << "\n" << page1.toStdString();
    // Names not given leave their lines out.
    const QString bare = ReportPdf(DamReportPdf(d.dam, d.res, QDate(2026, 12, 1))).Text(1);
    EXPECT_FALSE(bare.contains(QStringLiteral("Исполнитель")));
    EXPECT_TRUE(bare.contains(QStringLiteral("версия")));
}

// A word's box height per point of its font: read back from a page written here with a known size.
double HeightPerPoint() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        constexpr int kDpi = 600;
        constexpr double kPoints = 10;
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kDpi);
        QPainter p(&pdf);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(int(kPoints * kDpi / 72));
        p.setFont(font);
        p.drawText(QPointF(500, 500), QStringLiteral("Калибровка"));
    }
    const auto words = ReportPdf(bytes).WordHeights();
    return words.size() == 1 ? words.front().second / 10 : 0;
}

// Every word of every page of each type's report with the check: none prints under 7 points.
TEST(FlowNetReport, NoTextUnderSevenPoints) {
    if (!ReportPdf::CanRead()) GTEST_SKIP() << "pdftotext is not installed";
    const double perPoint = HeightPerPoint();
    ASSERT_GT(perPoint, 0);
    for (int type = 1; type <= 7; ++type) {
        Computed d(type);
        ReportOptions options;
        options.object = QStringLiteral("Плотина");
        options.fem = Fixture();
        options.strength = StrengthFixture();
        const auto words = ReportPdf(DamReportPdf(d.dam, d.res, QDate(2026, 12, 1), options)).WordHeights();
        ASSERT_GT(words.size(), 100u);
        const auto smallest = std::min_element(words.begin(), words.end(),
                                               [](const auto &a, const auto &b) { return a.second < b.second; });
        EXPECT_GE(smallest->second / perPoint, kReportMinimumTextPoints - 0.05)
            << "type " << type << ": «" << smallest->first.toStdString() << "»";
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    InstallFontSubstitutes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
