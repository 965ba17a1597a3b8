// The graph component: layouts, frames, clipped segments, and when it redraws.
#include <gtest/gtest.h>

#include <QImage>

#include "graph/Grfunc.h"
#include "platform/NumText.h"

namespace {

// Counts a pixel as ink when its gray level is below mid-gray, so light anti-aliased edge pixels
// are not counted as part of a line or glyph.
bool Dark(const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }
// Only pure white passes, so any tint left by a redraw makes this false.
bool White(const QImage &img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }

// The leftmost and topmost dark pixel inside a box: where a text starts.
QPoint InkStart(const QImage &img, QRect box) {
    // Starts one past the box, so a box with no ink returns (right()+1, bottom()+1): for QRect(61,
    // 24, 30, 12) that is x = 91, which the invalid-window test relies on.
    int left = box.right() + 1, top = box.bottom() + 1;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && Dark(img, x, y)) {
                // Left and top are minimised independently, so the returned point need not be a
                // dark pixel itself.
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return {left, top};
}

// Resizes and then clears, because only ClearPicture makes the picture take the control's size;
// the style is set only when it differs from grFunction, which a new component already has.
struct Graph {
    explicit Graph(int w = 547, int h = 333, TGrStyle style = grFunction) {
        g.resize(w, h);
        g.ClearPicture();
        if (style != grFunction) g.SetGrStyle(style);
    }
    // Draws the frame for the current style and window and returns the component's picture.
    const QImage &Frame() {
        g.DrawFrame();
        return g.Picture();
    }
    TGrFunction g;
};

TEST(GrFunction, NewComponentState) {
    TGrFunction g;
    EXPECT_EQ(g.Xmin(), 0);
    EXPECT_EQ(g.Xmax(), 100);
    EXPECT_EQ(g.Ymax(), 100);
    EXPECT_EQ(g.GrStyle(), grFunction);
    EXPECT_TRUE(g.SetcaShow());
    EXPECT_EQ(g.Text1(), QStringLiteral("Рис.1. Зависимость Y от X"));
    EXPECT_EQ(g.Ystroca(), QStringLiteral("Ось Y"));
    EXPECT_TRUE(g.FirstPaintPending());
    const QImage &img = g.Picture();
    EXPECT_EQ(img.size(), g.size());
    EXPECT_TRUE(White(img, 0, 0));
}

// The cases run in order on one graph, so grSpace inherits the steps 95 and 89 from the grMap case
// before it; reordering them changes its expected steps.
TEST(GrFunction, LayoutsOfTheFiveStyles) {
    struct Case {
        TGrStyle style;
        int left, bottom, right, top, stepX, stepY;
    };
    const Case cases[] = {
        {grFunction, 109, 266, 434, 31, 65, 47}, {grline, 49, 299, 497, 24, 64, 55},
        {grFrame, 49, 299, 497, 24, 64, 55},     {grMap, 54, 293, 529, 26, 95, 89},
        {grSpace, 0, 333, 547, 0, 95, 89},  // grSpace keeps the steps of the style before it
    };
    Graph graph;
    graph.g.SetXmax(300);
    for (const Case &c : cases) {
        graph.g.SetGrStyle(c.style);
        const GrLayout &l = graph.g.Layout();
        EXPECT_EQ(l.AreaLeft, c.left) << c.style;
        EXPECT_EQ(l.AreaBottom, c.bottom) << c.style;
        EXPECT_EQ(l.AreaRight, c.right) << c.style;
        EXPECT_EQ(l.AreaTop, c.top) << c.style;
        EXPECT_EQ(l.StepX, c.stepX) << c.style;
        EXPECT_EQ(l.StepY, c.stepY) << c.style;
    }
}

// The X axis runs along row 266 from column 103, six pixels left of AreaLeft 109; the Y axis runs
// down column 109 from row 20 to 271, five pixels below AreaBottom.
TEST(GrFunction, FunctionFrameAt547x333) {
    Graph graph;
    const QImage &img = graph.Frame();
    // Axes.
    EXPECT_TRUE(Dark(img, 103, 266));
    EXPECT_TRUE(Dark(img, 474, 266));
    EXPECT_FALSE(Dark(img, 102, 266));
    EXPECT_TRUE(Dark(img, 109, 20));
    EXPECT_TRUE(Dark(img, 109, 271));
    EXPECT_FALSE(Dark(img, 109, 19));
    // Dotted grid: 23 dots per vertical line, 32 per horizontal line.
    int vertical = 0, horizontal = 0;
    // Column 109 + 65 is the first vertical grid line after the axis; row 266 − 2·47 = 172 is the
    // second horizontal one.
    for (int y = 0; y < 266; ++y) vertical += Dark(img, 109 + 65, y);
    for (int x = 110; x < 547; ++x) horizontal += Dark(img, x, 266 - 2 * 47);
    EXPECT_EQ(vertical, 23);
    EXPECT_EQ(horizontal, 32);
    // Dots fall on row 36 but not on row 26.
    EXPECT_TRUE(Dark(img, 174, 36));
    EXPECT_FALSE(Dark(img, 174, 26));
    EXPECT_TRUE(Dark(img, 429, 172));
    // Texts start where the frame puts them (the glyph's ink lies a little inside its box).
    const QPoint xLabel0 = InkStart(img, QRect(91, 272, 10, 12));
    // Glyph ink starts up to a couple of pixels inside the text's box, so the checks bound that
    // offset instead of requiring an exact pixel.
    EXPECT_LE(xLabel0.x() - 91, 2);
    const QPoint yLabel0 = InkStart(img, QRect(61, 24, 30, 12));
    EXPECT_LE(yLabel0.x() - 61, 2);
    EXPECT_LE(yLabel0.y() - 24, 4);
    const QPoint text1 = InkStart(img, QRect(105, 286, 100, 14));
    EXPECT_LE(std::abs(text1.x() - 109), 2);
    const QPoint xCaption = InkStart(img, QRect(480, 268, 60, 14));
    EXPECT_LE(std::abs(xCaption.x() - 485), 2);
    EXPECT_EQ(graph.g.Canvas().Font.Size, 7);
    EXPECT_TRUE(graph.g.Canvas().Font.Bold);
}

TEST(GrFunction, InvalidWindowKeepsTheLayoutAndDrawsNoNumbers) {
    Graph graph;
    // With Xmax 0 the window has zero width: the layout keeps AreaRight 434, no tick numbers are
    // drawn, and the axis is still drawn.
    graph.g.SetXmax(0);
    const QImage &img = graph.Frame();
    EXPECT_EQ(graph.g.Layout().AreaRight, 434);
    EXPECT_EQ(InkStart(img, QRect(61, 24, 30, 12)).x(), 91);  // no Y label "100"
    EXPECT_TRUE(Dark(img, 109, 100));                         // the axis is there
}

TEST(GrFunction, GridStopsAfterSixtyDots) {
    // On a 1100 × 900 control the grid lines are long enough that the count reaches the 60-dot
    // limit in both directions.
    Graph graph(1100, 900);
    const QImage &img = graph.Frame();
    const GrLayout &l = graph.g.Layout();
    int vertical = 0, horizontal = 0;
    for (int y = 0; y < l.AreaBottom; ++y) vertical += Dark(img, l.AreaLeft + l.StepX, y);
    for (int x = l.AreaLeft + 1; x < 1100; ++x) horizontal += Dark(img, x, l.AreaBottom - l.StepY);
    EXPECT_EQ(vertical, 60);
    EXPECT_EQ(horizontal, 60);
}

TEST(GrFunction, TickLabelsOfAnOddWindow) {
    // Set first because the labels are built with the decimal separator in force.
    numtext::SetDecimalSeparator(".");
    std::vector<std::string> labels;
    for (int n = 0; n <= 5; ++n) labels.push_back(numtext::TickLabel(n == 5 ? 212.40234375 : 212.40234375 * n / 5));
    // Six significant digits are kept and the rest are dropped rather than rounded:
    // 212.40234375·4/5 = 169.921875 gives "169.921".
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "42.4804", "84.9609", "127.441", "169.921", "212.402"}));
}

struct SegmentCase {
    const char *what;
    double x1, y1, x2, y2;
    int c1, r1, c2, r2;  // expected ends in world units mapped by the test, or -1 for nothing
};

TEST(GrFunction, DrawSegmentClipping) {
    Graph graph;
    TGrFunction &g = graph.g;
    // Window 0..10 on both axes, with the grid turned off so that every dark pixel counted comes
    // from the segment.
    g.SetXmax(10);
    g.SetYmax(10);
    g.SetSetcaShow(false);
    auto drawn = [&](double x1, double y1, double x2, double y2) {
        g.ClearPicture();
        g.DrawSegment(x1, y1, x2, y2);
        const QImage &img = g.Picture();
        int count = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) count += Dark(img, x, y);
        return count;
    };
    const int c0 = g.Column(0), c10 = g.Column(10), r0 = g.Row(0), r10 = g.Row(10), r5 = g.Row(5);
    // A segment from x = 0 to x = 10 darkens c10 − c0 pixels, one fewer than its span in columns,
    // and the pixel at c0 is dark whichever end the segment starts from.
    EXPECT_EQ(drawn(0, 5, 10, 5), c10 - c0);
    EXPECT_TRUE(Dark(g.Picture(), c0, r5));
    EXPECT_EQ(drawn(10, 5, 0, 5), c10 - c0);
    EXPECT_TRUE(Dark(g.Picture(), c0, r5));
    // The diagonal is cut at the window's corner (0, 0): that pixel is dark and the pixel just
    // outside it stays white.
    EXPECT_GT(drawn(-5, -5, 15, 15), 100);
    EXPECT_TRUE(Dark(g.Picture(), c0, r0));
    EXPECT_FALSE(Dark(g.Picture(), c0 - 1, r0 + 1));
    // This line is already above y = 10 by the time it reaches x = 0, so nothing is drawn.
    EXPECT_EQ(drawn(-5, 8, 5, 20), 0);
    // A vertical line at x = 3 is cut to rows r10..r0, and the top end at r10 is drawn.
    EXPECT_EQ(drawn(3, -4, 3, 14), r0 - r10);
    EXPECT_TRUE(Dark(g.Picture(), g.Column(3), r10));
    EXPECT_EQ(drawn(12, 1, 15, 2), 0);
    // Ends near ±1e300 are clipped without overflowing into stray pixels.
    EXPECT_LE(drawn(-1e300, 1e300, 1e300, -1e300), 2);  // y = -x touches the window at its corner only
    drawn(NAN, 1, 2, NAN);                              // never fails
}

TEST(GrFunction, TextAtFollowsTheWindowAtEveryCall) {
    Graph graph;
    TGrFunction &g = graph.g;
    g.SetSetcaShow(false);
    // Text at world (0, 0) starts at column 109 with its ink about 8 pixels above the X axis row
    // 266.
    g.TextAt(QStringLiteral("Т"), 0, 0);
    const QPoint at = InkStart(g.Picture(), QRect(100, 250, 40, 30));
    EXPECT_LE(at.x() - 109, 2);
    EXPECT_LE(at.y() - (266 - 8), 3);
    g.SetXmax(50);
    g.TextAt(QStringLiteral("x"), 25, 0);
    // Each TextAt recomputes the layout: an area 325 pixels wide (434 − 109) over Xmax 50 gives
    // ScaleX 6.5.
    EXPECT_DOUBLE_EQ(g.Layout().ScaleX, 325.0 / 50);
}

TEST(GrFunction, WritesThatRedrawAndWritesThatOnlyStore) {
    Graph graph;
    TGrFunction &g = graph.g;
    g.SetSetcaShow(true);
    g.Canvas().Pen.Color = Qt::red;
    g.DrawSegment(10, 10, 90, 90);
    // SetText1, SetXmax and SetPointStyle only store their values: ScaleX stays 325/100 and the
    // red segment survives.
    g.SetText1(QStringLiteral("mine"));
    g.SetXmax(50);
    g.SetPointStyle(dtStar);
    EXPECT_EQ(g.Layout().ScaleX, 325.0 / 100);  // stored only
    EXPECT_EQ(g.Picture().pixel(g.Column(50), g.Row(50)), qRgb(255, 0, 0));
    // SetSetcaShow redraws even when the value is unchanged, and that redraw wipes what was drawn
    // before.
    g.SetSetcaShow(true);  // the same value still redraws and erases the segment
    EXPECT_NE(g.Picture().pixel(g.Column(25), g.Row(50)), qRgb(255, 0, 0));
    // Setting the style puts back the default texts, so the "mine" set above is discarded.
    g.SetGrStyle(grFunction);
    EXPECT_EQ(g.Text1(), QStringLiteral("Рис.1. Зависимость Y от X"));
    EXPECT_EQ(g.Xstroca(), QStringLiteral("Ось X"));
    // With the grid hidden, the redraw leaves the point (109, 100) on the Y axis white.
    g.SetSetcaShow(false);
    const QImage &blank = g.Picture();
    EXPECT_TRUE(White(blank, 109, 100));
}

TEST(GrFunction, FirstPaintRedrawsOnce) {
    Graph graph;
    TGrFunction &g = graph.g;
    g.SetSetcaShow(true);
    g.Canvas().Pen.Color = Qt::red;
    g.DrawSegment(0, 50, 100, 50);
    // The first paint redraws the picture and so erases the segment drawn before it; later paints
    // leave new drawing in place.
    g.grab();  // paints
    EXPECT_FALSE(g.FirstPaintPending());
    EXPECT_NE(g.Picture().pixel(g.Column(50), g.Row(50)), qRgb(255, 0, 0));
    g.Canvas().Pen.Color = Qt::red;
    g.DrawSegment(0, 50, 100, 50);
    g.grab();
    EXPECT_EQ(g.Picture().pixel(g.Column(50), g.Row(50)), qRgb(255, 0, 0));
}

TEST(GrFunction, ResizeKeepsThePictureUntilCleared) {
    Graph graph;
    TGrFunction &g = graph.g;
    // Resizing changes the layout at once (AreaLeft becomes 120) but not the picture, which keeps
    // its old size until ClearPicture; ClearCanvas does not resize it.
    g.resize(600, 400);
    g.DrawSegment(0, 0, 100, 100);
    EXPECT_EQ(g.Picture().size(), QSize(547, 333));
    EXPECT_EQ(g.Layout().AreaLeft, 120);
    g.ClearCanvas();
    EXPECT_EQ(g.Picture().size(), QSize(547, 333));
    g.ClearPicture();
    EXPECT_EQ(g.Picture().size(), QSize(600, 400));
}

TEST(GrFunction, OtherFrames) {
    {
        Graph graph(547, 333, grline);
        const QImage &img = graph.Frame();
        // Horizontal lines lie 55 pixels apart from row 299 up to row 24 and run from column 49 to
        // 496.
        for (int row : {299, 244, 189, 134, 79, 24}) {
            EXPECT_TRUE(Dark(img, 49, row)) << row;
            EXPECT_TRUE(Dark(img, 496, row)) << row;
        }
        EXPECT_FALSE(Dark(img, 48, 299));
    }
    {
        Graph graph(547, 333, grMap);
        graph.g.SetXmax(300);
        const QImage &img = graph.Frame();
        // The map style replaces Xmax so that both axes share one scale: the area is 475 × 267
        // pixels (529 − 54 by 293 − 26), and with Ymax 100 this gives 475 / 2.73408 ≈ 173.7.
        EXPECT_NEAR(graph.g.Xmax(), 475 / (1.024 * 267 / 100), 1e-9);
        for (int row : {293, 204, 115, 26}) EXPECT_TRUE(Dark(img, 300, row)) << row;
        for (int col : {54, 154, 255, 356, 456}) EXPECT_TRUE(Dark(img, col, 150)) << col;
        EXPECT_FALSE(Dark(img, 528, 150));
        EXPECT_TRUE(graph.g.Canvas().Font.Bold);
        EXPECT_FALSE(graph.g.Canvas().Font.Italic);
        EXPECT_EQ(graph.g.Canvas().Font.Size, 7);
    }
    {
        Graph graph(547, 333, grFrame);
        const QImage &img = graph.Frame();
        const QPoint title = InkStart(img, QRect(185, 0, 80, 20));
        EXPECT_LE(std::abs(title.x() - 191), 2);
        // The frame style leaves the inside of its area blank.
        EXPECT_TRUE(White(img, 300, 150));
    }
    {
        Graph graph(547, 333, grSpace);
        const QImage &img = graph.Frame();
        const QPoint head = InkStart(img, QRect(5, 5, 60, 20));
        EXPECT_LE(std::abs(head.x() - 10), 2);
    }
}

struct TextCase {
    TGrStyle style;
    const char *what;
    int x, y;
};

// Where each frame puts its texts and labels on a 547 x 333 control: the ink of each text starts
// just right of and below its top-left corner.
TEST(GrFunction, TextPositionsOfEveryFrame) {
    const TextCase cases[] = {
        {grFunction, "X label 0", 91, 272},   {grFunction, "X label 100", 419, 272},
        {grFunction, "Y label 100", 61, 24},  {grFunction, "Y label 0", 61, 257},
        {grFunction, "Text2", 109, 305},      {grFunction, "Ystroca", 61, 9},
        {grFrame, "Text2", 5, 309},           {grFrame, "Xstroca", 273, 309},
        {grFrame, "Ystroca", 432, 309},       {grSpace, "Text1", 328, 9},
        {grSpace, "Text2", 109, 309},         {grSpace, "Xstroca", 410, 309},
        {grline, "Text1", 10, 303},           {grline, "Ystroca", 191, 6},
        {grline, "Xstroca", 464, 309},        {grMap, "Y label 100", 3, 18},
        {grMap, "Y label 0", 3, 285},         {grMap, "X label 0", 42, 296},
        {grMap, "X label 133.333", 441, 296}, {grMap, "Масштаб:", 218, 309},
        {grMap, "Выполнил:", 410, 309},       {grMap, "Ystroca", 464, 309},
    };
    for (const TextCase &c : cases) {
        Graph graph(547, 333, c.style);
        graph.g.SetXmax(300);
        const QImage &img = graph.Frame();
        // The search box starts 2 pixels before each expected corner and spans 9 × 10 pixels, so a
        // neighbouring text cannot be picked up.
        const QPoint ink = InkStart(img, QRect(c.x - 2, c.y - 2, 9, 10));
        EXPECT_GE(ink.x() - c.x, 0) << c.style << " " << c.what;
        EXPECT_LE(ink.x() - c.x, 3) << c.style << " " << c.what;
        EXPECT_GE(ink.y() - c.y, 0) << c.style << " " << c.what;
        EXPECT_LE(ink.y() - c.y, 5) << c.style << " " << c.what;
    }
}

}  // namespace
