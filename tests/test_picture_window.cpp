// The picture window driven from the keyboard and the mouse: copying, F5 and Esc, cancelling the
// check and its progress in the caption, the smallest size, and pictures on denser screens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include "ChildRun.h"
#include "PictureFixture.h"
#include "graph/Grfunc.h"
#include "input/Vvod.h"
#include "picture/Unit3.h"
#include "render/FemOverlay.h"
#include "render/Section.h"

namespace {

using picturetest::Computed;
using picturetest::CountColour;

constexpr int kSolveMs = 120000;  // generous for a sanitised build on a shared machine
const QRgb kCurveBlue = qRgb(0, 0, 255);
const QString kTitle = QStringLiteral("Фильтрация через тело грунтовой плотины");

// A dam whose check takes seconds: a foundation forty times the default depth on a second layer
// 0.1 m thin, which the mesh crosses with small elements along its whole length (a deep foundation
// alone is checked in a fraction of a second).
void DeepFoundation(DamParams &dam) {
    dam.Layer1Thick = 100;
    dam.Layer2Thick = 0.1;
    dam.Layer2K = 1;
}

// Makes the window the active one, as a user's click on it would, and gives the widget that has
// the keyboard focus: keys go there.
QWidget *Focused(QWidget &window) {
    QApplication::setActiveWindow(&window);
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == &window ? focus : nullptr;
}

// A window just opened: shown, its first paint and its timer not yet come.
struct JustOpened {
    explicit JustOpened(Computed &c) : form(c.dam, c.res, c.state) {
        form.resize(1000, 700);
        form.show();
    }
    const QImage &Picture() { return form.GrFunction1->Picture(); }
    TForm3 form;
};

TEST(PictureKeys, CtrlCAtOnceCopiesTheWholePictureAndTheFirstPaintKeepsIt) {
    Computed c(2);
    JustOpened w(c);
    ASSERT_TRUE(w.form.GrFunction1->FirstPaintPending());
    QGuiApplication::clipboard()->clear();
    QWidget *focus = Focused(w.form);
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const QImage whole = DrawSectionPicture(c.dam, c.res, w.form.GrFunction1->size());
    EXPECT_GT(CountColour(copied, kCurveBlue), 100);
    EXPECT_TRUE(copied == whole);

    // The first paint and the timer that follow leave the section as it is, not a bare frame.
    w.form.GrFunction1->grab();
    QTest::qWait(1200);
    EXPECT_TRUE(w.Picture().convertToFormat(QImage::Format_RGB32) == whole);
}

TEST(PictureKeys, CtrlCAfterAResizeCopiesTheSectionOfTheNewSize) {
    Computed c(6);
    picturetest::ShownWindow w(c);  // its timer stopped: only the copy can draw the section
    w.form.Timer1Timer();
    w.form.resize(900, 640);
    QApplication::processEvents();
    ASSERT_EQ(CountColour(w.Picture(), kCurveBlue), 0);  // the frame of the new size, no section yet
    QWidget *focus = Focused(w.form);
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32) ==
                DrawSectionPicture(c.dam, c.res, w.form.GrFunction1->size()));
}

TEST(PictureKeys, F5StartsAndStopsTheCheckAndEscClosesTheWindow) {
    Computed c(3, DeepFoundation);
    picturetest::ShownWindow w(c);
    QWidget *focus = Focused(w.form);
    ASSERT_NE(focus, nullptr);
    // The design's speed button is worked with the mouse only.
    EXPECT_EQ(w.form.SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(focus, w.form.SpeedButton1);

    QTest::keyClick(focus, Qt::Key_F5);
    EXPECT_TRUE(w.form.FemBusy());
    EXPECT_EQ(w.form.FemButton->text(), QStringLiteral("Отменить"));
    QTest::keyClick(Focused(w.form), Qt::Key_F5);
    EXPECT_FALSE(w.form.FemBusy());
    EXPECT_EQ(w.form.FemButton->text(), QStringLiteral("Проверка МКЭ"));

    QTest::keyClick(Focused(w.form), Qt::Key_Escape);
    EXPECT_FALSE(w.form.isVisible());
    EXPECT_EQ(w.form.result(), QDialog::Rejected);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kSolveMs));
}

// Pressed while it runs, the button stops the check at once and nothing is drawn later; a check
// started after that runs to its end, and the caption follows both.
TEST(PictureFemProgress, CancelReturnsAtOnceAndAFreshStartFinishes) {
    Computed c(3, DeepFoundation);
    picturetest::ShownWindow w(c);
    w.form.Timer1Timer();
    const QImage plain = w.Picture();

    QTest::mouseClick(w.form.FemButton, Qt::LeftButton);
    ASSERT_TRUE(w.form.FemBusy());
    EXPECT_TRUE(w.form.FemButton->isEnabled());
    EXPECT_FALSE(w.form.FemButton->isChecked());
    EXPECT_EQ(w.form.FemButton->text(), QStringLiteral("Отменить"));
    EXPECT_TRUE(w.form.windowTitle().startsWith(kTitle + QStringLiteral(" — МКЭ: ")))
        << w.form.windowTitle().toStdString();
    // The caption follows the stages; the mesh of the thin layer is the long one (seconds).
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.form.windowTitle().contains(QStringLiteral("построение сетки")); },
                                kSolveMs))
        << w.form.windowTitle().toStdString();
    ASSERT_TRUE(w.form.FemBusy()) << "the check ended before it could be cancelled";

    QTest::mouseClick(w.form.FemButton, Qt::LeftButton);
    EXPECT_FALSE(w.form.FemBusy());
    EXPECT_FALSE(w.form.FemButton->isChecked());
    EXPECT_EQ(w.form.FemButton->text(), QStringLiteral("Проверка МКЭ"));
    EXPECT_EQ(w.form.windowTitle(), kTitle);
    QTest::qWait(600);
    EXPECT_EQ(w.form.windowTitle(), kTitle);
    EXPECT_FALSE(w.form.FemShown());
    EXPECT_TRUE(w.Picture() == plain);

    // Again at once, while the abandoned run may still hold the mesher: it runs to its end.
    QTest::mouseClick(w.form.FemButton, Qt::LeftButton);
    ASSERT_TRUE(w.form.FemBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.form.FemBusy(); }, kSolveMs));
    EXPECT_TRUE(w.form.FemShown());
    EXPECT_TRUE(w.form.FemButton->isChecked());
    EXPECT_EQ(w.form.windowTitle(), kTitle);
    // The deep foundation draws the body small, and the flow net's lines cross its phreatic line.
    EXPECT_GT(CountColour(w.Picture(), kFemPhreaticColor.rgb()), 40);
}

TEST(PictureSize, SmallestSizeKeepsButtonsAndTextsWhole) {
    Computed c(7);
    picturetest::ShownWindow w(c);
    const QSize least = w.form.minimumSize();
    EXPECT_EQ(least, w.form.MinimumWindowSize());
    w.form.resize(200, 150);
    QApplication::processEvents();
    EXPECT_EQ(w.form.size(), least);
    const QRect panel = w.form.Panel1->rect();
    for (QWidget *button : {static_cast<QWidget *>(w.form.SpeedButton1), static_cast<QWidget *>(w.form.BitBtn1),
                            static_cast<QWidget *>(w.form.FemButton)})
        EXPECT_TRUE(panel.contains(button->geometry())) << button->objectName().toStdString();

    // At the smallest picture the texts end inside it; narrower, they run off its edge.
    const QSize picture = SectionMinimumPictureSize(c.dam, c.res);
    EXPECT_EQ(w.form.GrFunction1->height(), picture.height());
    EXPECT_GE(w.form.GrFunction1->width(), picture.width());
    // The texts are black and smoothed: any dark pixel is ink.
    const auto lastInkColumn = [&](QSize size) {
        const QImage img = DrawSectionPicture(c.dam, c.res, size);
        int last = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = img.width() - 1; x > last; --x)
                if (qGray(img.pixel(x, y)) < 160 && qBlue(img.pixel(x, y)) < 160) last = x;
        return last;
    };
    EXPECT_LT(lastInkColumn(picture), picture.width() - 1);
    const QSize narrower(picture.width() * 9 / 10, picture.height());
    EXPECT_EQ(lastInkColumn(narrower), narrower.width() - 1);
}

}  // namespace

// On a screen scaled by 1.5 (run in a child process of this test binary, since the factor is read
// when the application starts): the picture is drawn in device pixels and saved as shown, and the
// fixed-size windows keep their sizes.
TEST(PictureScale, DrawnAndSavedInDevicePixels) {
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QStringLiteral("1.5")) {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        StartThisBinary(child, QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"),
                        QStringLiteral("PictureScale.*"));
        ASSERT_TRUE(child.waitForFinished(kSolveMs));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 1.5);
    Computed c(3);
    picturetest::ShownWindow w(c);
    w.form.Timer1Timer();
    const QImage &picture = w.Picture();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), 1.5);
    EXPECT_EQ(picture.size(), w.form.GrFunction1->size() * 1.5);
    EXPECT_GT(CountColour(picture.convertToFormat(QImage::Format_RGB32), kCurveBlue), 100);
    QTemporaryDir dir;
    QString error;
    for (const char *name : {"ris.png", "ris.bmp"}) {
        ASSERT_TRUE(w.form.SavePicture(dir.filePath(name), &error)) << error.toStdString();
        EXPECT_EQ(QImage(dir.filePath(name)).size(), picture.size()) << name;
    }
    // The input form and the main window keep the sizes of their layout, at most a pixel more.
    AppState state;
    DamParams dam;
    TForm2 form(dam, state);
    form.show();
    EXPECT_EQ(form.size(), QSize(749, 467));
    EXPECT_LE(form.maximumWidth(), 750);
}
