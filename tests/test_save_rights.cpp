// The windows' saves onto a file the user may not write: refused in plain words, nothing replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ModalDriver.h"
#include "PictureFixture.h"
#include "Unprivileged.h"
#include "app/Unit1.h"
#include "datafiles/DamFile.h"
#include "input/Vvod.h"

namespace {

using rightstest::OpenFolder;
using rightstest::OwnFile;
using rightstest::UnprivilegedScope;

QByteArray Read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Refusal(const QString &path) { return QStringLiteral("Нет прав на запись в файл «%1»!").arg(path); }

bool FolderOpenToUser(const QString &folder) {
    return ::faccessat(AT_FDCWD, folder.toLocal8Bit().constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The save button clicked, the name put into the dialog and Enter pressed, as a user saves.
BoxSeen SaveByHand(TForm3 &form, const QString &path) {
    const auto finished = std::make_shared<bool>(false);
    WhenModal<QFileDialog>([path, finished](QFileDialog *dialog) {
        // The name is put in whole: typed, it would open the folder's suggestions, which then
        // take the Enter as soon as the folder has been listed.
        auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
        edit->setText(path);
        QTest::keyClick(edit, Qt::Key_Return);
        // A dialog that did not take the Enter fails the test instead of waiting for ever.
        QTimer::singleShot(5000, dialog, [dialog, finished] {
            if (!*finished) dialog->reject();
        });
    });
    // The click returns once the dialog and any box after it are closed.
    BoxSeen seen = BoxDuring([&form] { QTest::mouseClick(form.SpeedButton1, Qt::LeftButton); });
    *finished = true;
    return seen;
}

TEST(SaveRights, PictureWindowRefusesAFileTheUserMayNotWrite) {
    QTemporaryDir dir;
    OpenFolder(dir.path().toStdString());
    const QString ro = dir.filePath("ro.bmp"), rw = dir.filePath("rw.bmp");
    OwnFile(ro.toStdString(), "old", 0444);
    OwnFile(rw.toStdString(), "old", 0644);
    picturetest::Computed c(2);
    picturetest::ShownWindow w(c);
    w.form.Timer1Timer();

    UnprivilegedScope user;
    if (!user.Ready()) GTEST_SKIP() << "root cannot act as the user nobody here";
    if (!FolderOpenToUser(dir.path())) GTEST_SKIP() << "the temporary folder is closed to an ordinary user";
    const BoxSeen refused = SaveByHand(w.form, ro);
    EXPECT_EQ(refused.text, Refusal(ro));
    EXPECT_EQ(refused.icon, QMessageBox::Warning);
    EXPECT_EQ(Read(ro), QByteArray("old"));
    EXPECT_EQ(SaveByHand(w.form, rw).text, QString());  // replaced without a question
    EXPECT_EQ(Read(rw).left(2), QByteArray("BM"));
}

// The main window's dam file and report: the same refusal instead of "could not write … : reason".
TEST(SaveRights, MainWindowRefusesADamFileOrReportTheUserMayNotWrite) {
    QTemporaryDir dir;
    OpenFolder(dir.path().toStdString());
    DamParams dam;
    SeepageResults res;
    AppState state;
    TForm1 form1(dam, res, state, 0);
    form1.Form2 = new TForm2(dam, state, &form1);
    const QString source = dir.filePath("source.csv");
    OwnFile(source.toStdString(), "type\n6\n", 0644);
    ASSERT_TRUE(form1.OpenDamFile(source));

    UnprivilegedScope user;
    if (!user.Ready()) GTEST_SKIP() << "root cannot act as the user nobody here";
    if (!FolderOpenToUser(dir.path())) GTEST_SKIP() << "the temporary folder is closed to an ordinary user";
    const std::pair<const char *, bool (TForm1::*)(const QString &)> saves[] = {
        {"dam.csv", &TForm1::SaveDamFile},
        {"report.pdf", &TForm1::SaveReport},
    };
    for (const auto &[name, member] : saves) {
        const auto save = member;  // clang before 16 cannot capture a structured binding
        SCOPED_TRACE(name);
        const QString ro = dir.filePath(QStringLiteral("ro-") + name), rw = dir.filePath(QStringLiteral("rw-") + name);
        OwnFile(ro.toStdString(), "old", 0444);
        OwnFile(rw.toStdString(), "old", 0644);
        bool saved = true;
        const BoxSeen seen = BoxDuring([&] { saved = (form1.*save)(ro); });
        EXPECT_FALSE(saved);
        EXPECT_EQ(seen.text, Refusal(ro));
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(Read(ro), QByteArray("old"));
        EXPECT_EQ(BoxDuring([&] { saved = (form1.*save)(rw); }).text, QString());
        EXPECT_TRUE(saved);
        EXPECT_NE(Read(rw), QByteArray("old"));
    }
}

}  // namespace
