// Файл → Последние файлы: order, limit, Ctrl+1…Ctrl+8 and a file that is gone, driven by keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ModalDriver.h"
#include "app/RecentFiles.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "datafiles/DamFile.h"
#include "input/Vvod.h"
#include "seepage/DamInput.h"

namespace {

// A main window over an empty list, with ten dam files told apart by their height: 5.1 … 6.0 m.
class RecentFilesTest : public testing::Test {
protected:
    static constexpr int kFiles = 10;

    void SetUp() override {
        SetApplicationNames();
        QSettings().clear();
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < kFiles; ++i) {
            DamParams dam;
            SetDefaultInputs(dam);
            dam.DamType = DamType::Pervious;
            dam.DamHeight = Height(i);
            QFile f(Path(i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromStdString(DamFileText(dam)));
        }
        form1 = std::make_unique<TForm1>(dam, res, state, 0);
        form1->Form2 = new TForm2(dam, state, form1.get());
    }

    static double Height(int i) { return 5.1 + 0.1 * i; }
    QString Path(int i) const { return dir.filePath(QStringLiteral("dam%1.csv").arg(i)); }

    // The files the menu lists, in its order.
    QStringList Listed() const {
        QStringList files;
        for (QAction *a : form1->RecentMenu->actions())
            if (a->isVisible() && a->isEnabled()) files << a->toolTip();
        return files;
    }

    // Ctrl+N as a user presses it, to the widget that has the focus in the active main window.
    void PressCtrl(int n) {
        form1->show();
        QApplication::setActiveWindow(form1.get());
        QTest::keyClick(form1->Edits[0], Qt::Key(Qt::Key_1 + n - 1), Qt::ControlModifier);
    }

    QTemporaryDir dir;
    DamParams dam;
    SeepageResults res;
    AppState state;
    std::unique_ptr<TForm1> form1;
};

}  // namespace

// The tests' settings are never the real user's: the list lives in the test's own folder.
TEST_F(RecentFilesTest, KeptInTheTestsOwnSettingsFolder) {
    form1->OpenDamFile(Path(0));
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(config, QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
    EXPECT_NE(config, QDir::homePath() + QStringLiteral("/.config"));
    EXPECT_EQ(QSettings().fileName(), config + QStringLiteral("/Tervin/Tervin.conf"));
    EXPECT_TRUE(QFile::exists(QSettings().fileName()));
}

TEST_F(RecentFilesTest, NewestFirstEachOnceAtMostEight) {
    EXPECT_TRUE(Listed().isEmpty());
    QStringList shown;
    for (QAction *a : form1->RecentMenu->actions())
        if (a->isVisible()) shown << a->text();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Список пуст")});

    for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(form1->OpenDamFile(Path(i)));
    QStringList expected;
    for (int i = kFiles - 1; i >= kFiles - RecentFiles::kMaxFiles; --i) expected << QDir::toNativeSeparators(Path(i));
    EXPECT_EQ(Listed(), expected);

    // Opened again, a listed file moves to the top and is not listed twice; so does a saved one.
    ASSERT_TRUE(form1->OpenDamFile(Path(5)));
    expected.removeAll(QDir::toNativeSeparators(Path(5)));
    expected.prepend(QDir::toNativeSeparators(Path(5)));
    EXPECT_EQ(Listed(), expected);
    const QString saved = dir.filePath(QStringLiteral("saved.csv"));
    ASSERT_TRUE(form1->SaveDamFile(saved));
    expected.prepend(QDir::toNativeSeparators(saved));
    expected.removeLast();
    EXPECT_EQ(Listed(), expected);

    // Shortcuts follow the order, each caption starts with its number; a second window (the next
    // run) reads the same list.
    int n = 0;
    for (QAction *a : form1->RecentMenu->actions()) {
        if (!a->isVisible()) continue;
        ++n;
        EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n))) << n;
        EXPECT_TRUE(a->text().startsWith(QStringLiteral("&%1 ").arg(n))) << a->text().toStdString();
    }
    EXPECT_EQ(n, RecentFiles::kMaxFiles);
    TForm1 next(dam, res, state, 0);
    QStringList nextListed;
    for (QAction *a : next.RecentMenu->actions())
        if (a->isVisible() && a->isEnabled()) nextListed << a->toolTip();
    EXPECT_EQ(nextListed, expected);
}

// A file that failed to open is not listed: the list holds what was opened or saved.
TEST_F(RecentFilesTest, RefusedFilesAreNotListed) {
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("type,DamHeight\n1,x\n");
    f.close();
    BoxDuring([&] { EXPECT_FALSE(form1->OpenDamFile(bad)); });
    EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(RecentFilesTest, CtrlNumberOpensThatFile) {
    for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(form1->OpenDamFile(Path(i)));
    // Listed newest first: Ctrl+1 is file 9, Ctrl+8 file 2.
    const struct {
        int key;
        int file;
    } cases[] = {{1, 9}, {3, 7}, {8, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The order changes with every opening: start each case from the same list.
        for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(form1->OpenDamFile(Path(i)));
        state.CalcDone = false;
        const BoxSeen seen = BoxDuring([&] { PressCtrl(c.key); });
        EXPECT_TRUE(seen.text.isEmpty()) << seen.text.toStdString();
        EXPECT_EQ(dam.DamHeight, Height(c.file));
        EXPECT_TRUE(state.CalcDone);
        EXPECT_EQ(Listed().first(), QDir::toNativeSeparators(Path(c.file)));
    }
}

TEST_F(RecentFilesTest, AFileThatIsGoneIsDroppedWithAMessage) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(form1->OpenDamFile(Path(i)));
    ASSERT_TRUE(QFile::remove(Path(1)));  // second in the list
    const double before = dam.DamHeight;
    const BoxSeen seen = BoxDuring([&] { PressCtrl(2); });
    EXPECT_EQ(seen.text, QStringLiteral("Файл «%1» не найден: он удален из списка последних файлов.")
                             .arg(QDir::toNativeSeparators(Path(1))));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(dam.DamHeight, before);
    EXPECT_EQ(Listed(), (QStringList{QDir::toNativeSeparators(Path(2)), QDir::toNativeSeparators(Path(0))}));
    // The file that moved up now answers Ctrl+2; a number beyond the list does nothing.
    BoxDuring([&] { PressCtrl(2); });
    EXPECT_EQ(dam.DamHeight, Height(0));
    const BoxSeen none = BoxDuring([&] { PressCtrl(3); });
    EXPECT_TRUE(none.text.isEmpty()) << none.text.toStdString();
    EXPECT_EQ(dam.DamHeight, Height(0));
    EXPECT_EQ(Listed().size(), 2);
}
