// The picture window: its states, the cross-section's colours per dam type, and saving.
#include <gtest/gtest.h>

#include <array>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <csignal>
#include <sys/resource.h>
#include <QTemporaryDir>
#include <QTest>

#include "DefaultDam.h"
#include "ModalDriver.h"
#include "PictureFixture.h"
#include "graph/Grfunc.h"
#include "seepage/DamInput.h"
#include "picture/Section.h"
#include "picture/Unit3.h"
#include "imaging/Bitmap.h"
#include "render/PictureFile.h"
#include <QAction>
#include <QClipboard>
#include <QXmlStreamReader>
#include <tuple>
#include "platform/NumText.h"

namespace {

const QRgb kBlue = qRgb(0, 0, 255), kLime = qRgb(0, 255, 0), kPurple = qRgb(128, 0, 128), kBlack = qRgb(0, 0, 0);

using picturetest::Computed;
using picturetest::CountColour;

struct Window : picturetest::ShownWindow {
    using ShownWindow::ShownWindow;
    QRgb At(double x, double y) { return Picture().pixel(form.GrFunction1->Column(x), form.GrFunction1->Row(y)); }
    // Whether any pixel of the colour lies within `radius` pixels of the world point.
    bool Near(double x, double y, QRgb colour, int radius = 2) {
        const QImage &img = Picture();
        const int c = form.GrFunction1->Column(x), r = form.GrFunction1->Row(y);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (img.valid(c + dx, r + dy) && img.pixel(c + dx, r + dy) == colour) return true;
        return false;
    }
    int Count(QRgb colour) { return CountColour(Picture(), colour); }
};

TEST(PictureWindow, StateTable) {
    Computed c(1);
    TForm3 form(c.dam, c.res, c.state);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Фильтрация через тело грунтовой плотины"));
    c.state.PictureDrawn = true;  // as the main window leaves it at start-up
    form.Timer1Timer();
    EXPECT_TRUE(c.state.PictureDrawn);

    form.resize(1000, 700);
    form.show();
    form.Timer1Timer();  // a tick before the first paint waits: that paint would erase the section
    EXPECT_FALSE(c.state.PictureDrawn);
    form.GrFunction1->grab();
    EXPECT_FALSE(c.state.PictureDrawn);  // opened: frame only
    Window probe(c);
    EXPECT_EQ(probe.Count(kBlue), 0);
    form.Timer1Timer();
    EXPECT_TRUE(c.state.PictureDrawn);  // drawn
    const QImage drawn = form.GrFunction1->Picture();
    EXPECT_GT(CountColour(drawn, kBlue), 100);
    form.Timer1Timer();  // a later tick draws nothing more
    EXPECT_EQ(form.GrFunction1->Picture(), drawn);

    form.BitBtn1->click();  // closed: white, not yet ticked
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(c.state.PictureDrawn);
    const QImage &white = form.GrFunction1->Picture();
    EXPECT_EQ(white.pixel(white.width() / 2, white.height() / 2), qRgb(255, 255, 255));
    form.Timer1Timer();  // closed, ticked: drawn into the hidden picture
    EXPECT_TRUE(c.state.PictureDrawn);

    // A new computation, then reopening: the new extents and texts.
    c.dam = testdam::AcceptedDam(6);
    Compute(c.dam, c.res);
    form.show();
    EXPECT_FALSE(c.state.PictureDrawn);
    EXPECT_EQ(form.GrFunction1->Xmax(), 50);
    EXPECT_EQ(form.GrFunction1->Text1(), QString(56, ' '));
    form.close();
}

// A window manager fits a maximised window only after it was shown: the frame of the opening
// is drawn for the size asked for, and the window is resized before the first tick. On every
// opening, not only the first, the picture shown and saved must be the one drawn whole for the
// final size.
TEST(PictureWindow, FrameAndSectionShareTheSizeShownOnEveryOpening) {
    Computed c(7);
    const QSize asked(1000, 700), fitted(992, 669);
    const QImage expected = DrawSectionPicture(c.dam, c.res, PictureAreaOf(fitted));
    TForm3 form(c.dam, c.res, c.state);
    form.Timer1->stop();
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        form.resize(asked);
        form.show();  // the frame, for the size asked for
        form.resize(fitted);
        form.GrFunction1->grab();
        form.Timer1Timer();
        const QImage &shown = form.GrFunction1->Picture();
        EXPECT_EQ(shown.size(), form.GrFunction1->size());
        EXPECT_TRUE(shown == expected);
        form.close();
    }
}

// The input form closed with its close box before any accepted input: all nineteen values zero,
// extents that make no window. The frame is then drawn with the layout the component got at its
// creation, that of its design size 547 x 333: axes and grid in that box, no tick labels.
TEST(PictureWindow, AllZeroInputsDrawTheFrameOfTheDesignSize) {
    DamParams dam;
    dam.DamType = DamType::Impervious;
    SeepageResults res;
    Compute(dam, res);
    ASSERT_FALSE(res.PlotXmax > 0 && res.PlotYmax > res.PlotYmin);
    AppState state;
    TForm3 form(dam, res, state);
    const GrLayout created = form.GrFunction1->Layout();
    EXPECT_EQ((std::array{created.AreaLeft, created.AreaBottom, created.AreaRight, created.AreaTop}),
              (std::array{109, 266, 434, 31}));
    form.resize(1000, 700);
    form.show();
    form.GrFunction1->grab();
    form.Timer1Timer();
    EXPECT_TRUE(state.PictureDrawn);
    const QImage &img = form.GrFunction1->Picture();
    EXPECT_EQ(img.size(), form.GrFunction1->size());
    const GrLayout &l = form.GrFunction1->Layout();
    EXPECT_EQ(l.AreaLeft, 109);
    EXPECT_EQ(l.AreaBottom, 266);
    // The Y axis up the left of the area and a dotted grid line at each of the five steps across.
    // (The three lines of text all fall on the one point (0, 0) of the empty window and cover
    // the X axis.)
    for (int y = 40; y < 266; y += 30) EXPECT_EQ(img.pixel(109, y), kBlack) << y;
    for (int step = 1; step <= 5; ++step) {
        int dots = 0;
        for (int y = 31; y < 266; ++y) dots += img.pixel(109 + 65 * step, y) == kBlack;
        EXPECT_GE(dots, 20) << step;
    }
    // Without a window there are no tick labels: left of the Y axis, below its caption, stays white.
    int ink = 0;
    for (int y = 24; y < 266; ++y)
        for (int x = 50; x < 100; ++x) ink += qGray(img.pixel(x, y)) < 128;
    EXPECT_EQ(ink, 0);
    form.close();
}

TEST(PictureWindow, FirstPaintLeavesBlankCaptions) {
    Computed c(1);
    Window w(c);
    // The component's stock captions would start at the Text1 position under the plot area.
    const GrLayout &l = w.form.GrFunction1->Layout();
    const QImage &img = w.Picture();
    const int row = TruncInt(9.6 * l.CellHeight) + 4;
    int ink = 0;
    for (int x = l.AreaLeft; x < l.AreaLeft + 150; ++x) ink += qGray(img.pixel(x, row)) < 128;
    EXPECT_EQ(ink, 0);
    EXPECT_EQ(w.form.GrFunction1->Xstroca(), QStringLiteral("L, м"));
}

TEST(CrossSection, ColoursOfEachElement) {
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        Computed c(type);
        Window w(c);
        w.form.Timer1Timer();
        const DamParams &d = c.dam;
        const SeepageResults &r = c.res;
        const double toeX = 0.1 * r.PlotXmax + d.BlanketLength + d.ScreenThick;
        const double downToeX = toeX + (d.UpSlope + d.DownSlope) * d.DamHeight + d.CrestWidth;
        const double screenToeX = toeX - d.ScreenThick;
        const bool screened = IsScreened(DamTypeFromNumber(type));
        // Outline and ground are black; the crest's middle is black.
        EXPECT_TRUE(w.Near(toeX + d.DamHeight * d.UpSlope + d.CrestWidth / 2, d.DamHeight, kBlack));
        EXPECT_TRUE(w.Near(r.PlotXmax * 0.97, 0, kBlack));
        // Water: the headwater left of the dam, the tailwater right of it.
        EXPECT_TRUE(w.Near(2, d.UpLevel, kBlue));
        EXPECT_TRUE(w.Near(r.PlotXmax * 0.97, d.DownLevel, kBlue));
        // The exit mark is lime.
        const double exitX = downToeX - r.ExitHeight * d.DownSlope;
        EXPECT_TRUE(w.Near(exitX, r.ExitHeight / 2, kLime));
        // Foundation lines only on pervious foundations.
        const double foundationY = type >= 3 ? -d.Layer1Thick : r.PlotYmin / 2;
        EXPECT_EQ(w.Near(r.PlotXmax * 0.5, foundationY, kBlack, 1), type >= 3) << "foundation";
        EXPECT_EQ(w.Near(screenToeX + d.DamHeight * d.UpSlope / 2, d.DamHeight / 2, kPurple), screened);
        EXPECT_EQ(w.Near(toeX + d.CutoffThick / 2, -d.CutoffDepth, kPurple), type == 4 || type == 7);
        EXPECT_EQ(w.Near(0.1 * r.PlotXmax + d.BlanketLength / 2, d.BlanketThick, kPurple), type == 6);
        EXPECT_EQ(c.state.PictureDrawn, true);
        EXPECT_EQ(w.form.GrFunction1->Canvas().Pen.Color, QColor(Qt::black));
        EXPECT_EQ(w.form.GrFunction1->Canvas().Pen.Width, 1);
    }
}

TEST(CrossSection, NoTailwaterAtZeroAndNoFailureOnADegenerateCurve) {
    Computed dry(3, [](DamParams &d) { d.DownLevel = 0; });
    Window w(dry);
    w.form.Timer1Timer();
    EXPECT_FALSE(w.Near(dry.res.PlotXmax * 0.97, 0.3, kBlue, 3));

    DamParams d = testdam::DefaultDam(1);
    SeepageResults r;
    r.PlotXmax = 44;
    r.PlotYmax = 7;
    r.PlotYmin = -1;
    // Exit and entry on one vertical: the span of the parabola is exactly 0.
    d.UpLevel = 4.5;
    d.UpSlope = 2.5;
    d.DownSlope = 2;
    r.ExitHeight = (d.UpLevel * d.UpSlope - (d.UpSlope + d.DownSlope) * d.DamHeight - d.CrestWidth) / -d.DownSlope;
    TGrFunction g;
    g.resize(800, 500);
    PrepareSectionFrame(g, r);
    DrawSection(g, d, r);
    // The curve is its exit point alone: no chord of it (one that is not a number would run to the
    // top row) reaches above the headwater, and the two verticals at the exit are drawn.
    const QImage &img = g.Picture();
    int blueAbove = 0;
    for (int y = 0; y < g.Row(d.UpLevel) - 2; ++y)
        for (int x = 0; x < img.width(); ++x) blueAbove += img.pixel(x, y) == kBlue;
    EXPECT_EQ(blueAbove, 0);
    EXPECT_GT(CountColour(img, kLime), 0);
}

TEST(CrossSection, TextLines) {
    numtext::SetDecimalSeparator(",");
    SeepageResults r;
    r.QTotal = 1.5;
    r.QBody = 0.25;
    r.EntryHeight = 12.5;
    r.ExitHeight = 3.25;
    EXPECT_EQ(DischargeLine(r), QStringLiteral("Общий удельный расход Qo =     1,500 м3/сут.     Удельный расход "
                                               "через тело плотины Qт =     0,250 м3/сут."));
    EXPECT_EQ(CurveHeightsLine(r), QStringLiteral("Начало кривой депрессии Yн = 12,500 м              Выход "
                                                  "кривой депрессии Yo =  3,250 м"));
    numtext::SetDecimalSeparator(".");
}

std::uint32_t Le32(const QByteArray &b, int at) {
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

void SaveThroughDialog(TForm3 &form, const QString &name) {
    WhenModal<QFileDialog>([name](QFileDialog *dialog) {
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    form.SpeedButton1Click();
}

TEST(PictureWindow, SavesAnUncompressedBitmap) {
    QTemporaryDir dir;
    Computed c(7);
    Window w(c);
    EXPECT_TRUE(w.form.SavePictureDialog1->selectedFiles().value(0).section('/', -1).startsWith("Ris"));

    const QString early = dir.filePath("early");  // before the first tick: the frame only
    SaveThroughDialog(w.form, early);
    ASSERT_TRUE(QFile::exists(early + ".bmp"));
    EXPECT_EQ(CountColour(QImage(early + ".bmp"), kBlue), 0);

    w.form.Timer1Timer();
    const QString path = dir.filePath("section.bmp");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    SaveThroughDialog(w.form, path);  // replaced without a question
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QImage &picture = w.Picture();
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(bytes, 18), std::uint32_t(picture.width()));
    EXPECT_EQ(Le32(bytes, 22), std::uint32_t(picture.height()));  // positive: rows bottom-up
    EXPECT_EQ(std::uint16_t(Le32(bytes, 28)), 24);
    EXPECT_EQ(Le32(bytes, 30), 0u);  // no compression
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
    // The dialog now proposes the file chosen last.
    EXPECT_EQ(w.form.SavePictureDialog1->selectedFiles().value(0), path);
}

// A known extension picks the format; another one gets the selected filter's appended.
TEST(PictureWindow, NameAndFilterChooseTheFormat) {
    const std::tuple<const char *, PictureFormat, const char *> names[] = {
        {"/d/pic.png", PictureFormat::Bmp, "/d/pic.png"},     {"/d/pic", PictureFormat::Bmp, "/d/pic.bmp"},
        {"/d/PIC.BMP", PictureFormat::Png, "/d/PIC.BMP"},     {"/d.bmp/pic", PictureFormat::Svg, "/d.bmp/pic.svg"},
        {"/d/pic.txt", PictureFormat::Png, "/d/pic.txt.png"}, {"/d/pic.Svg", PictureFormat::Bmp, "/d/pic.Svg"},
    };
    for (auto [typed, selected, saved] : names)
        EXPECT_EQ(PictureFileName(typed, selected), QString::fromUtf8(saved)) << typed;

    QTemporaryDir dir;
    Computed c(6);
    Window w(c);
    w.form.Timer1Timer();
    EXPECT_EQ(w.form.SavePictureDialog1->nameFilters().value(0), QStringLiteral("Bitmaps (*.bmp)"));
    EXPECT_EQ(w.form.SelectedPictureFormat(), PictureFormat::Bmp);
    SaveThroughDialog(w.form, dir.filePath("pic.png"));
    EXPECT_EQ(QImage(dir.filePath("pic.png"), "PNG").convertToFormat(QImage::Format_RGB32),
              w.Picture().convertToFormat(QImage::Format_RGB32));

    // The SVG filter chosen and a name without an extension: an SVG file of the section's lines.
    WhenModal<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectNameFilter(QStringLiteral("SVG (*.svg)"));
        emit dialog->filterSelected(QStringLiteral("SVG (*.svg)"));
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(dir.filePath("vec"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    w.form.SpeedButton1Click();
    QFile svg(dir.filePath("vec.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int strokes = 0, texts = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("polyline") || xml.name() == QLatin1String("path") ||
            xml.name() == QLatin1String("line"))
            ++strokes;
        if (xml.name() == QLatin1String("text")) ++texts;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(strokes, 50);  // frame, grid, dam, screen, blanket, water and the curve
    EXPECT_GT(texts, 5);
    EXPECT_FALSE(QFile::exists(dir.filePath("vec")));
}

TEST(PictureWindow, CtrlCCopiesThePicture) {
    Computed c(2);
    Window w(c);
    w.form.Timer1Timer();
    EXPECT_EQ(w.form.CopyAction->shortcut(), QKeySequence("Ctrl+C"));
    w.form.CopyAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              w.Picture().convertToFormat(QImage::Format_RGB32));
}

// Typing the name of an existing file opens the name field's suggestions; Enter accepts the
// dialog, and the suggestions go with it.
TEST(PictureWindow, NameSuggestionsCloseWithTheDialog) {
    QTemporaryDir dir;
    QFile existing(dir.filePath("section.bmp"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    Computed c(1);
    Window w(c);
    w.form.SavePictureDialog1->setDirectory(dir.path());
    QAbstractItemView *popup = nullptr;
    WhenModal<QFileDialog>([&](QFileDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        // The dialog lists the folder in a thread of its own; suggestions come from that list.
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(dir.path())) > 0; }, 20000));
        edit->clear();
        QTest::keyClicks(edit, "sec");
        popup = edit->completer()->popup();
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 20000));
        QTest::keyClicks(edit, "tion.bmp");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    w.form.SpeedButton1Click();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_GT(QFileInfo(dir.filePath("section.bmp")).size(), 54);
}

TEST(PictureWindow, CancelAndFailedSaveChangeNothing) {
    QTemporaryDir dir;
    Computed c(2);
    Window w(c);
    WhenModal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    w.form.SpeedButton1Click();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString path = dir.filePath("kept.bmp");
    QFile keep(path);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("precious");
    keep.close();
    // A file-size limit makes the write fail halfway, for root as well as for a user.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    BoxSeen seen;
    QTimer::singleShot(0, [&] { AnswerNextBox(&seen); });
    SaveThroughDialog(w.form, path);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(seen.text.startsWith(QStringLiteral("Не удалось сохранить рисунок")));
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("precious"));
}

}  // namespace
