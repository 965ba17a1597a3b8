// The picture window's finite element check: solved off the window's thread, drawn over the
// section, hidden again, and abandoned safely when the window closes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <cstdio>

#include "ModalDriver.h"
#include "ChildRun.h"
#include "PictureFixture.h"
#include "app/Startup.h"
#include "fem/FemCheck.h"
#include "graph/Grfunc.h"
#include "picture/FemRun.h"
#include "picture/Unit3.h"
#include "render/FemOverlay.h"
#include "render/Section.h"
#include "seepage/DamInput.h"

namespace {

constexpr int kSolveMs = 120000;  // generous for a sanitised build on a shared machine

int CountColour(const QImage &img, QColor colour) { return picturetest::CountColour(img, colour.rgb()); }

using Dam = picturetest::Computed;

// A shown window with its section drawn.
struct Shown : picturetest::ShownWindow {
    explicit Shown(Dam &d) : ShownWindow(d) { form.Timer1Timer(); }
};

// The caption's stage texts; the iteration's stage is short on most dams, so it is read here.
TEST(PictureFem, StageTextsNameTheStageAndTheIteration) {
    fem::FemProgress progress;
    EXPECT_EQ(FemStageText(progress, false), QStringLiteral("подготовка сечения…"));
    progress.stage = fem::FemProgress::Meshing;
    EXPECT_EQ(FemStageText(progress, false), QStringLiteral("построение сетки…"));
    progress.stage = fem::FemProgress::Assembling;
    EXPECT_EQ(FemStageText(progress, false), QStringLiteral("сборка системы уравнений…"));
    progress.stage = fem::FemProgress::Iterating;
    progress.iteration = 7;
    progress.transition = 0.125;
    EXPECT_EQ(FemStageText(progress, false), QStringLiteral("итерация 7, переходная зона 0.125 м"));
    EXPECT_EQ(FemStageText(progress, true), QStringLiteral("итерация 7, переходная зона 0,125 м"));
    progress.stage = fem::FemProgress::Results;
    EXPECT_EQ(FemStageText(progress, false), QStringLiteral("обработка результатов…"));
}

TEST(PictureFem, PressShowsTheCheckAndPressingAgainHidesIt) {
    Dam d(3);
    Shown w(d);
    const QImage plain = w.Picture();
    EXPECT_EQ(CountColour(plain, kFemPhreaticColor), 0);
    EXPECT_EQ(CountColour(plain, kFemEquipotentialColor), 0);

    w.form.FemButton->click();
    EXPECT_TRUE(w.form.FemBusy());
    EXPECT_TRUE(w.form.FemButton->isEnabled());  // to cancel it
    EXPECT_EQ(w.form.FemButton->text(), QStringLiteral("Отменить"));
    EXPECT_EQ(w.Picture(), plain);  // nothing changes until the check is there
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.form.FemBusy(); }, kSolveMs));
    EXPECT_TRUE(w.form.FemShown());
    EXPECT_TRUE(w.form.FemButton->isChecked());
    const QImage checked = w.Picture();
    EXPECT_GT(CountColour(checked, kFemPhreaticColor), 100);
    EXPECT_GT(CountColour(checked, kFemEquipotentialColor), 100);
    EXPECT_GT(CountColour(checked, QColor(0, 0, 255)), 100);  // the closed-form curve stays

    // What is shown (and saved) is the render core's one drawing of the section with the check.
    fem::FemOptions options;
    const FemOverlay overlay = FemOverlayOf(fem::CheckSection(d.dam, options));
    EXPECT_TRUE(checked == DrawSectionPictureWithFem(d.dam, d.res, overlay, w.form.GrFunction1->size()));
    EXPECT_TRUE(FemDischargeLine(d.res, overlay).startsWith(QStringLiteral("Проверка МКЭ: Qo =")));

    // A saved file holds what is shown: the SVG, drawn anew as vectors, has the check's lines too.
    const QString svg = testing::TempDir().c_str() + QStringLiteral("tervin-fem-shown.svg");
    QString error;
    ASSERT_TRUE(w.form.SavePicture(svg, &error)) << error.toStdString();
    QFile saved(svg);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray vectors = saved.readAll();
    saved.remove();
    EXPECT_TRUE(vectors.contains(kFemPhreaticColor.name().toLatin1()));
    EXPECT_TRUE(vectors.contains(kFemEquipotentialColor.name().toLatin1()));

    w.form.FemButton->click();
    EXPECT_FALSE(w.form.FemShown());
    EXPECT_FALSE(w.form.FemBusy());
    EXPECT_TRUE(w.Picture() == plain);

    w.form.FemButton->click();  // shown again from what was solved, at once
    EXPECT_FALSE(w.form.FemBusy());
    EXPECT_TRUE(w.Picture() == checked);
    w.form.close();
    EXPECT_FALSE(w.form.FemShown());
}

// Closing while the check runs abandons it: no wait, no late drawing, nothing left running for
// long; the window destroyed while a check runs is safe too.
TEST(PictureFem, ClosingAbandonsTheCheck) {
    Dam d(7);
    {
        Shown w(d);
        w.form.FemButton->click();
        ASSERT_TRUE(w.form.FemBusy());
        w.form.close();
        EXPECT_FALSE(w.form.FemBusy());
        EXPECT_TRUE(w.form.FemButton->isEnabled());
        EXPECT_FALSE(w.form.FemButton->isChecked());
        QTest::qWait(50);
        w.form.show();
        w.form.GrFunction1->grab();
        w.form.Timer1Timer();
        const QImage reopened = w.Picture();
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kSolveMs));
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.Picture() == reopened);
        EXPECT_FALSE(w.form.FemShown());

        w.form.FemButton->click();  // and the window goes with the check running
    }
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kSolveMs));
    QCoreApplication::processEvents();
}

// Data the check cannot solve get its Russian reason, and the picture stays as it was.
TEST(PictureFem, ARefusedCheckTellsWhy) {
    Dam d(2, [](DamParams &dam) { dam.ScreenK = 1e-12; });
    Shown w(d);
    const QImage plain = w.Picture();
    BoxSeen seen;
    w.form.FemButton->click();
    AnswerNextBox(&seen);  // the check refuses before it meshes: the box comes at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.form.FemBusy() && !seen.text.isEmpty(); }, kSolveMs));
    const QString text = seen.text;
    EXPECT_NE(text.indexOf(QStringLiteral("экрана")), -1) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Проверка МКЭ не выполнена: "))) << text.toStdString();
    EXPECT_FALSE(w.form.FemShown());
    EXPECT_FALSE(w.form.FemButton->isChecked());
    EXPECT_TRUE(w.Picture() == plain);
}

// Leaving the program while a check meshes a large section (several seconds of Gmsh, which cannot
// be interrupted) ends the process at once. Run in a child process of this test binary, which
// starts the check, closes its window, says so on its output and leaves as the program does.
TEST(PictureFem, LeavingTheProgramDoesNotWaitForTheCheck) {
    if (qEnvironmentVariable("TERVIN_LEAVE_DURING_CHECK") != QStringLiteral("1")) {
        QProcess child;
        StartThisBinary(child, QStringLiteral("TERVIN_LEAVE_DURING_CHECK"), QStringLiteral("1"),
                        QStringLiteral("PictureFem.LeavingTheProgramDoesNotWaitForTheCheck"));
        QByteArray output;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                child.waitForReadyRead(10);
                output += child.readAllStandardOutput();
                return output.contains("leaving") || child.state() == QProcess::NotRunning;
            },
            kSolveMs))
            << output.toStdString();
        ASSERT_TRUE(output.contains("leaving")) << output.toStdString();
        QElapsedTimer clock;
        clock.start();
        const bool ended = child.waitForFinished(kSolveMs);
        const qint64 ms = clock.elapsed();
        if (!ended) child.kill();
        ASSERT_TRUE(ended);
        EXPECT_LE(ms, 3000) << "the program should end within a second";  // generous: a shared machine
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << (output + child.readAll()).toStdString();
        return;
    }
    // A long crest: some 200,000 triangles at the default size, several seconds of meshing.
    Dam d(3, [](DamParams &dam) { dam.CrestWidth = 2500; });
    {
        Shown w(d);
        w.form.FemButton->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.form.windowTitle().contains(QStringLiteral("построение сетки")); },
                                    kSolveMs));
    }
    std::printf("leaving\n");
    std::fflush(stdout);
    LeaveTervin(0);
}

}  // namespace
