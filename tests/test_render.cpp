// The render core alone: the clipper's table, polylines of length zero, the section picture.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "DefaultDam.h"
#include "imaging/Canvas.h"
#include "platform/NumText.h"
#include "render/Clip.h"
#include "render/FemOverlay.h"
#include "render/Plot.h"
#include "render/Section.h"
#include "seepage/DamInput.h"

namespace {

bool Dark(const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

int DarkCount(const QImage &img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += Dark(img, x, y);
    return n;
}

// The window 0..10 × 0..10 laid out at the graph component's design size.
PlotMap DesignMap() {
    PlotMap m;
    m.window = {0, 10, 0, 10};
    m.Recompute(grFunction, 547, 333);
    return m;
}

// Each segment clipped alone, then drawn with a 1- and a 2-pixel pen: what is drawn is the clipped
// segment, and a clipped segment of length zero marks nothing whatever the pen.
TEST(Render, ClipperTable) {
    const PlotMap m = DesignMap();
    const auto C = [&](double x) { return m.Column(x); };
    const auto R = [&](double y) { return m.Row(y); };
    struct Case {
        const char *what;
        double x1, y1, x2, y2;
        std::optional<PixelSegment> want;
    };
    const Case cases[] = {
        {"inside", 0, 5, 10, 5, PixelSegment{C(0), R(5), C(10), R(5)}},
        {"ends ordered by x", 10, 5, 0, 5, PixelSegment{C(0), R(5), C(10), R(5)}},
        {"across two corners", -5, -5, 15, 15, PixelSegment{C(0), R(0), C(10), R(10)}},
        {"beyond the top-left corner", -5, 8, 5, 20, PixelSegment{0, R(10), 0, R(10)}},
        {"vertical, cut top and bottom", 3, -4, 3, 14, PixelSegment{C(3), R(10), C(3), R(0)}},
        {"beyond the right side", 12, 1, 15, 2, std::nullopt},
        {"beyond the top", 1, 11, 9, 12, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ClipSegment(m, c.x1, c.y1, c.x2, c.y2), c.want);
        for (int width : {1, 2}) {
            SCOPED_TRACE(width);
            Plot plot(QSize(547, 333));
            plot.Window() = m.window;
            plot.ClearPicture();
            plot.Canvas().Pen.Width = width;
            plot.DrawSegment(c.x1, c.y1, c.x2, c.y2);
            const QImage &img = plot.Picture();
            const bool marks = c.want && !c.want->Empty();
            EXPECT_EQ(DarkCount(img) > 0, marks);
            if (marks) {
                EXPECT_TRUE(Dark(img, c.want->c1, c.want->r1));
            }
        }
    }
    EXPECT_TRUE(ClipSegment(m, -5, 8, 5, 20)->Empty());
    // A coordinate that is not a number lands on pixel 0 instead of making the conversion undefined.
    EXPECT_EQ(ClipSegment(m, NAN, 1, 2, NAN), (PixelSegment{0, R(1), C(2), 0}));
}

// A polyline of length zero on the canvas itself marks nothing with a wide pen either.
TEST(Render, ZeroLengthPolylineMarksNothing) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    TCanvas canvas(&img);
    for (int width : {1, 2, 5}) {
        canvas.Pen.Width = width;
        canvas.Polyline(10, 10, 10, 10);
    }
    canvas.Flush();
    EXPECT_EQ(DarkCount(img), 0);
}

TEST(Render, SectionPictureHasTheSizeAskedAndTheCurve) {
    DamParams d = testdam::AcceptedDam(3);
    SeepageResults r;
    Compute(d, r);
    const QImage img = DrawSectionPicture(d, r, QSize(640, 400));
    EXPECT_EQ(img.size(), QSize(640, 400));
    int blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) blue += img.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(PictureAreaOf(QSize(800, 600)),
              QSize(800 - 2 * kPictureBevel, 600 - kButtonPanelHeight - 2 * kPictureBevel));
}

}  // namespace

int main(int argc, char **argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    InstallFontSubstitutes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The check's line of text: a clay dam's discharges keep their digits instead of reading 0.000.
TEST(Render, FemLineKeepsSmallDischarges) {
    numtext::SetDecimalSeparator(".");
    SeepageResults res;
    res.QTotal = 5.97701e-05;
    FemOverlay clay;
    clay.QTotal = 6.0612e-05, clay.QBody = 6.0612e-05, clay.QFound = 0, clay.ExitHeight = 1.2;
    const QString line = FemDischargeLine(res, clay);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Проверка МКЭ: Qo =0.00006061 м3/сут. (на 1.4 % больше, чем по формулам)")))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Qосн =     0.000 м3/сут."))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("Yo =  1.200 м"))) << line.toStdString();
}
