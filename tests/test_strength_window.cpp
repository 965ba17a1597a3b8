// The seepage strength window and the report dialog's questions, driven by keys and clicks: the
// zones a type has, choices that redraw the table, the check run and abandoned, the names kept.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <set>
#include <string>

#include "DefaultDam.h"
#include "ModalDriver.h"
#include "app/StrengthWindow.h"
#include "app/Unit1.h"
#include "datafiles/DamFile.h"
#include "input/Vvod.h"
#include "picture/Unit3.h"
#include "platform/NumText.h"
#include "safety/SeepageStrength.h"
#include "widgets/DecimalSpinBox.h"

namespace {

constexpr int kSolveMs = 120000;  // generous for a sanitised build on a shared machine

// The main window with a dam of the type computed, as after the input form's OK.
struct ComputedApp {
    explicit ComputedApp(int type, const testdam::Tweak &tweak = {}) : form1(dam, res, state, 0) {
        form1.Form2 = new TForm2(dam, state, &form1);
        dam = testdam::AcceptedDam(type, tweak);
        form1.Compute();
        EXPECT_TRUE(state.CalcDone);
    }
    DamParams dam;
    SeepageResults res;
    AppState state;
    TForm1 form1;
};

// A window of its own over a dam, its memory kept by the test as the main window keeps it.
struct Window {
    explicit Window(int type, const testdam::Tweak &tweak = {}, bool decimalComma = false)
        : dam(testdam::AcceptedDam(type, tweak)) {
        state.DecimalComma = decimalComma;
        window = std::make_unique<StrengthWindow>(dam, state, memory);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    DamParams dam;
    AppState state;
    StrengthMemory memory;
    std::unique_ptr<StrengthWindow> window;

    // The row of the table whose name starts with `name` (case aside), or -1.
    int Row(const QString &name) const {
        for (int r = 0; r < window->Table->rowCount(); ++r)
            if (window->Table->item(r, 0)->text().startsWith(name, Qt::CaseInsensitive)) return r;
        return -1;
    }
    QString Cell(int row, int column) const { return window->Table->item(row, column)->text(); }
};

std::set<std::string> Keys(const StrengthWindow &w) {
    std::set<std::string> keys;
    for (const auto &[zone, box] : w.SoilBoxes) keys.insert(SoilZoneKey(zone));
    return keys;
}

// Picks item `index` of a combo box with the keyboard, as a user does without opening it.
void PickByKeys(QComboBox *box, int index) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
}

int SoilIndex(SoilClass soil) {
    for (int i = 0; i < kSoilClassCount; ++i)
        if (SoilClasses()[std::size_t(i)].soil == soil) return i;
    return -1;
}

}  // namespace

// Ctrl+F opens the window from the "Расчет" menu once the dam is computed, and not before.
TEST(StrengthWindow, MenuKeyOpensIt) {
    ComputedApp app(3);
    EXPECT_EQ(app.form1.StrengthAction->shortcut(), QKeySequence("Ctrl+F"));
    app.form1.show();
    QApplication::setActiveWindow(&app.form1);
    QString title;
    bool busy = false;
    WhenModal<StrengthWindow>([&](StrengthWindow *w) {
        title = w->windowTitle();
        busy = w->CheckBusy();  // the check starts on opening
        QTest::keyClick(w->CloseButton, Qt::Key_Escape);
    });
    QTest::keyClick(app.form1.Edits[0], Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(title, QStringLiteral("Фильтрационная прочность"));
    EXPECT_TRUE(busy);
    EXPECT_EQ(app.form1.Strength(), nullptr);

    app.state.CalcDone = false;
    QApplication::setActiveWindow(&app.form1);
    BoxSeen seen;
    AnswerNextBox(&seen);
    QTest::keyClick(app.form1.Edits[0], Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(seen.text, QStringLiteral("Расчет не выполнен!"));
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kSolveMs));
}

// One soil box per zone the section has, and the table's rows for the same zones.
TEST(StrengthWindow, ZonesFollowTheType) {
    const auto secondLayer = [](DamParams &d) {
        d.Layer2Thick = 3;
        d.Layer2K = 2;
    };
    const auto noFirstLayer = [](DamParams &d) {
        d.Layer1Thick = 0;
        d.Layer2Thick = 2;
        d.Layer2K = 5;
    };
    struct Case {
        int type;
        testdam::Tweak tweak;
        std::set<std::string> keys;
    } cases[] = {
        {1, {}, {"body"}},
        {2, {}, {"body", "screen"}},
        {3, {}, {"body", "layer1"}},
        {3, secondLayer, {"body", "layer1", "layer2"}},
        {4, {}, {"body", "cutoff", "layer1"}},
        {5, {}, {"body", "screen", "layer1"}},
        {6, {}, {"body", "screen", "blanket", "layer1"}},
        {7, secondLayer, {"body", "screen", "cutoff", "layer1", "layer2"}},
        {3, noFirstLayer, {"body", "layer2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        Window w(c.type, c.tweak);
        EXPECT_EQ(Keys(*w.window), c.keys);
        for (const auto &[zone, box] : w.window->SoilBoxes) {
            EXPECT_EQ(box->count(), kSoilClassCount);
            EXPECT_EQ(box->currentIndex(), SoilIndex(DefaultStrengthOptions(w.dam).soil[std::size_t(zone)]));
            EXPECT_GE(w.Row(QString::fromUtf8(SoilZoneName(zone))), 0) << SoilZoneName(zone);
        }
        EXPECT_FALSE(w.window->CheckBusy());  // only the main window's opening starts it
    }
}

// The safety factor is read with either decimal separator, whichever the program shows: a plain
// spin box took the other one for a group separator and dropped the fraction ("2,5" gave 2).
TEST(StrengthWindow, SafetyFactorTakesBothSeparators) {
    struct Case {
        bool decimalComma;
        const char *typed;
        double value;  // 0: the value before typing stays
        const char *shown;
    } cases[] = {
        {false, "2,5", 2.5, "2.50"}, {false, "2.5", 2.5, "2.50"}, {false, "7,25", 7.25, "7.25"},
        {true, "2.5", 2.5, "2,50"},  {true, "2,5", 2.5, "2,50"},  {true, "3.75", 3.75, "3,75"},
        // Below the least factor: kept out, not read as 5.
        {false, "0,5", 0, nullptr}, {true, "0.5", 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.decimalComma ? " with a decimal comma" : " with a decimal point"));
        Window w(3, {}, c.decimalComma);
        QDoubleSpinBox *box = w.window->SafetyFactorBox;
        const double before = box->value();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, c.typed);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(box->value(), c.value > 0 ? c.value : before);
        if (c.value > 0) {
            EXPECT_DOUBLE_EQ(w.memory.options.safetyFactor, c.value);  // and the table follows
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        }
    }
}

// The window opens tall enough for every row of its table: a dam of five zones has the most.
TEST(StrengthWindow, EveryRowShowsAtFirst) {
    Window w(6, [](DamParams &d) {
        d.Layer2Thick = 3;
        d.Layer2K = 2;
    });
    ASSERT_EQ(w.window->SoilBoxes.size(), 5U);
    QApplication::processEvents();
    QTableWidget *table = w.window->Table;
    const int last = table->rowCount() - 1;
    ASSERT_GT(last, 0);
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    EXPECT_LE(table->rowViewportPosition(last) + table->rowHeight(last), table->viewport()->height());
}

// A steep short dam on fine sand: the formulas' gradient under it exceeds what fine sand allows
// and not what clay allows. Picking the soil, the class or a critical value redraws the table at
// once, without a check.
TEST(StrengthWindow, ChoicesRedrawTheTable) {
    Window w(3, [](DamParams &d) {
        d.CrestWidth = 1;
        d.UpSlope = 1;
        d.DownSlope = 1;
    });
    const QString layer = QString::fromUtf8(SoilZoneName(SoilZone::Layer1));
    const int row = w.Row(layer);
    ASSERT_GE(row, 0);
    const double gradient = FormulaGradients(w.dam).zones.front().gradient;
    const double gammaI = StructureClassOf(1).reliability;
    ASSERT_GT(gradient, SoilClassOf(SoilClass::FineSand).criticalAverage / gammaI);
    ASSERT_LT(gradient, SoilClassOf(SoilClass::Clay).criticalAverage / gammaI);
    QComboBox *soil = w.window->SoilBoxes.at(SoilZone::Layer1);

    struct Step {
        const char *what;
        std::function<void()> act;
        double allowable;
        bool ok;
    } steps[] = {
        {"fine sand", [&] { PickByKeys(soil, SoilIndex(SoilClass::FineSand)); },
         SoilClassOf(SoilClass::FineSand).criticalAverage / gammaI, false},
        {"clay", [&] { PickByKeys(soil, SoilIndex(SoilClass::Clay)); },
         SoilClassOf(SoilClass::Clay).criticalAverage / gammaI, true},
        {"class IV",
         [&] {
             w.window->StructureClassBox->setFocus();
             QTest::keyClick(w.window->StructureClassBox, Qt::Key_End);
         },
         SoilClassOf(SoilClass::Clay).criticalAverage / StructureClassOf(4).reliability, true},
        {"the user's critical value",
         [&] {
             QLineEdit *edit = w.window->CriticalEdits.at(SoilZone::Layer1);
             edit->setFocus();
             QTest::keyClicks(edit, "0.2");
         },
         0.2 / StructureClassOf(4).reliability, false},
        {"an unreadable one stands for none",
         [&] { QTest::keyClicks(w.window->CriticalEdits.at(SoilZone::Layer1), "x"); },
         SoilClassOf(SoilClass::Clay).criticalAverage / StructureClassOf(4).reliability, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        ASSERT_EQ(w.Row(layer), row);
        const StrengthRow &shown = w.window->Shown().rows[std::size_t(row)];
        EXPECT_DOUBLE_EQ(shown.allowable, s.allowable);
        EXPECT_EQ(w.Cell(row, 3), QString::fromStdString(numtext::FixedOrSignificant(s.allowable, 3, 3)));
        EXPECT_EQ(w.Cell(row, 5), s.ok ? QStringLiteral("обеспечена") : QStringLiteral("не обеспечена"));
        const QString summary = w.window->SummaryLabel->text();
        if (s.ok) {
            EXPECT_TRUE(summary.startsWith(QStringLiteral("Фильтрационная прочность обеспечена")))
                << summary.toStdString();
            EXPECT_EQ(w.window->Table->item(row, 0)->background(), QBrush());
        } else {
            // The summing-up line names the zone that fails; its row stands out.
            EXPECT_TRUE(summary.startsWith(QStringLiteral("Фильтрационная прочность не обеспечена: ") + layer))
                << summary.toStdString();
            EXPECT_NE(w.window->Table->item(row, 0)->background(), QBrush());
        }
        EXPECT_FALSE(w.window->CheckBusy());
    }
    // The choices stay for the next opening over the same dam, and go with another dam.
    const StrengthOptions kept = w.memory.options;
    EXPECT_EQ(kept.soil[std::size_t(SoilZone::Layer1)], SoilClass::Clay);
    EXPECT_EQ(kept.structureClass, 4);
    StrengthWindow again(w.dam, w.state, w.memory);
    EXPECT_EQ(again.SoilBoxes.at(SoilZone::Layer1)->currentIndex(), SoilIndex(SoilClass::Clay));
    EXPECT_EQ(again.StructureClassBox->currentText(), QStringLiteral("IV"));
    DamParams other = w.dam;
    other.UpLevel -= 1;
    StrengthWindow another(other, w.state, w.memory);
    EXPECT_EQ(another.StructureClassBox->currentData().toInt(), DefaultStrengthOptions(other).structureClass);
}

// One check of a dam serves both windows: done in the picture window, the strength window shows
// its gradients at once; and the picture window, opened again, shows it without solving again.
TEST(StrengthWindow, ThePictureWindowsCheckServesItToo) {
    ComputedApp app(1);
    app.form1.Form3 = new TForm3(app.dam, app.res, app.state, &app.form1);
    app.form1.show();
    QApplication::setActiveWindow(&app.form1);
    auto escape = [](QWidget *w) {
        QApplication::setActiveWindow(w);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
    };
    bool checked = false;
    WhenModal<TForm3>([&](TForm3 *w) {
        QTest::mouseClick(w->FemButton, Qt::LeftButton);
        checked = QTest::qWaitFor([&] { return w->FemShown(); }, kSolveMs);
        escape(w);
    });
    QTest::mouseClick(app.form1.SpeedButton4, Qt::LeftButton);
    ASSERT_TRUE(checked);

    bool busy = true, fromCheck = false;
    WhenModal<StrengthWindow>([&](StrengthWindow *w) {
        busy = w->CheckBusy();
        fromCheck = w->Shown().fromCheck;
        QTest::keyClick(w->CloseButton, Qt::Key_Escape);
    });
    QApplication::setActiveWindow(&app.form1);
    QTest::keyClick(app.form1.Edits[0], Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(fromCheck);

    bool solving = true, shown = false;
    WhenModal<TForm3>([&](TForm3 *w) {
        QTest::mouseClick(w->FemButton, Qt::LeftButton);
        solving = w->FemBusy();
        shown = w->FemShown();
        escape(w);
    });
    QApplication::setActiveWindow(&app.form1);
    QTest::mouseClick(app.form1.SpeedButton4, Qt::LeftButton);
    EXPECT_FALSE(solving);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kSolveMs));
}

// The check runs in the background and its outcome stays for the dam; a refused check says why
// and leaves the formulas' table; closing the window while it runs abandons it.
TEST(StrengthWindow, TheCheckInTheBackground) {
    {
        Window w(1);
        w.window->StartCheck();
        ASSERT_TRUE(w.window->CheckBusy());
        EXPECT_TRUE(w.window->CheckProgress->isVisible());
        EXPECT_TRUE(w.window->SourceLabel->text().contains(QStringLiteral("идет проверка МКЭ")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window->CheckBusy(); }, kSolveMs));
        EXPECT_FALSE(w.window->CheckProgress->isVisible());
        ASSERT_TRUE(w.memory.check && w.memory.check->ok);
        EXPECT_TRUE(w.memory.check->gradients.fromCheck);
        EXPECT_EQ(w.window->SourceLabel->text(), QStringLiteral("Градиенты по проверке МКЭ."));
        EXPECT_TRUE(w.window->Shown().fromCheck);
        StrengthWindow again(w.dam, w.state, w.memory);
        again.StartCheck();
        EXPECT_FALSE(again.CheckBusy());  // known for this dam
    }
    {
        Window w(2, [](DamParams &d) { d.ScreenK = 1e-12; });
        const std::size_t rows = w.window->Shown().rows.size();
        w.window->StartCheck();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window->CheckBusy(); }, kSolveMs));
        ASSERT_TRUE(w.memory.check && !w.memory.check->ok);
        const QString source = w.window->SourceLabel->text();
        EXPECT_TRUE(source.startsWith(QStringLiteral("Проверка МКЭ не выполнена: "))) << source.toStdString();
        EXPECT_TRUE(source.contains(w.memory.check->error));
        EXPECT_FALSE(w.window->Shown().fromCheck);
        EXPECT_EQ(w.window->Shown().rows.size(), rows);
    }
    {
        Window w(7);
        w.window->StartCheck();
        ASSERT_TRUE(w.window->CheckBusy());
        QTest::keyClick(w.window->SoilBoxes.at(SoilZone::Body), Qt::Key_Escape);
        EXPECT_FALSE(w.window->isVisible());
        EXPECT_FALSE(w.window->CheckBusy());
        EXPECT_FALSE(w.window->CheckProgress->isVisible());
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kSolveMs));
        QCoreApplication::processEvents();
        EXPECT_FALSE(w.memory.check);  // the abandoned outcome is dropped
    }
}

// A check kept for the dam is shown as it is, without running again: its gradients, not the
// formulas', and where the local gradient is largest.
TEST(StrengthWindow, AKeptCheckIsShownWithItsPlaces) {
    const DamParams dam = testdam::AcceptedDam(3);
    AppState state;
    StrengthMemory memory;
    memory.Follow(dam);
    FemRun::Outcome check;
    check.ok = true;
    check.gradients.fromCheck = true;
    check.gradients.exit = {true, 0.5, {12.34, 0}};
    check.gradients.zones.push_back({SoilZone::Layer1, 0.125, 1, 8});
    memory.check = check;
    StrengthWindow w(dam, state, memory);
    w.StartCheck();
    EXPECT_FALSE(w.CheckBusy());
    EXPECT_EQ(w.SourceLabel->text(), QStringLiteral("Градиенты по проверке МКЭ."));
    const auto text = [&](int row, int column) { return w.Table->item(row, column)->text(); };
    int exit = -1, layer = -1;
    for (int r = 0; r < w.Table->rowCount(); ++r) {
        if (w.Shown().rows[std::size_t(r)].key == std::string("exit")) exit = r;
        if (w.Shown().rows[std::size_t(r)].key == std::string("layer1")) layer = r;
    }
    ASSERT_GE(exit, 0);
    ASSERT_GE(layer, 0);
    EXPECT_TRUE(text(exit, 0).endsWith(QStringLiteral(", x = 12.3 м")) || text(exit, 0).endsWith(QStringLiteral(", x = 12,3 м")))
        << text(exit, 0).toStdString();
    EXPECT_EQ(text(exit, 1), QStringLiteral("0.500").replace('.', QString::fromStdString(numtext::DecimalSeparator())));
    EXPECT_EQ(text(layer, 1), QStringLiteral("0.125").replace('.', QString::fromStdString(numtext::DecimalSeparator())));
    EXPECT_FALSE(text(layer, 0).contains(QStringLiteral("x =")));  // an average has no place
}

// The critical heave value shown grey is the one of the soil where the kept check's exit gradient
// is largest: the body's on the slope's seepage face, the foundation's on the ground downstream.
TEST(StrengthWindow, HeavePlaceholderFollowsTheExitPoint) {
    const DamParams dam = testdam::AcceptedDam(3);
    const QString separator = QString::fromStdString(numtext::DecimalSeparator());
    const auto shown = [&](SoilClass soil) {
        return QString::fromStdString(numtext::FixedOrSignificant(HeaveCritical(soil), 3, 3)).replace('.', separator);
    };
    struct Case {
        const char *where;
        SectionPoint at;
        SoilClass expected;
    } cases[] = {{"on the slope", {26.33, 0.4}, SoilClass::Clay}, {"on the ground", {30, 0}, SoilClass::MediumSand}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        AppState state;
        StrengthMemory memory;
        memory.Follow(dam);
        FemRun::Outcome check;
        check.ok = true;
        check.gradients.fromCheck = true;
        check.gradients.exit = {true, 0.5, c.at};
        memory.check = check;
        StrengthWindow w(dam, state, memory);
        w.show();
        QApplication::setActiveWindow(&w);
        PickByKeys(w.SoilBoxes.at(SoilZone::Body), SoilIndex(SoilClass::Clay));
        ASSERT_NE(HeaveCritical(SoilClass::Clay), HeaveCritical(SoilClass::MediumSand));
        EXPECT_EQ(w.CriticalHeaveEdit->placeholderText(), shown(c.expected));
    }
}

// The report dialog asks for the object, the engineer and the check; what was typed is there at
// the next report of the run, and the check's outcome serves the strength window afterwards.
TEST(ReportDialog, NamesKeptForTheNextReport) {
    QTemporaryDir dir;
    ComputedApp app(1);
    app.form1.show();
    const QString first = dir.filePath("first.pdf");
    WhenModal<QFileDialog>([&](QFileDialog *d) {
        auto *object = d->findChild<QLineEdit *>("ReportObject");
        auto *author = d->findChild<QLineEdit *>("ReportAuthor");
        auto *check = d->findChild<QCheckBox *>("ReportWithCheck");
        ASSERT_TRUE(object && author && check);
        EXPECT_TRUE(object->text().isEmpty());
        EXPECT_FALSE(check->isChecked());
        QTest::keyClicks(object, "Dam 7");
        QTest::sendKeyEvent(QTest::Click, author, Qt::Key(0x418), QStringLiteral("И"), {});
        QTest::keyClicks(author, "vanov");
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        auto *name = d->findChild<QLineEdit *>("fileNameEdit");
        name->setText(first);
        QTest::keyClick(name, Qt::Key_Return);
    });
    app.form1.ReportClick();
    ASSERT_TRUE(QFile::exists(first));
    EXPECT_EQ(app.form1.ReportChoices.object, QStringLiteral("Dam 7"));
    EXPECT_EQ(app.form1.ReportChoices.author, QStringLiteral("Иvanov"));
    EXPECT_TRUE(app.form1.ReportChoices.withCheck);
    EXPECT_EQ(app.form1.ReportHeader().object, QStringLiteral("Dam 7"));
    EXPECT_EQ(app.form1.ReportHeader().author, QStringLiteral("Иvanov"));
    EXPECT_TRUE(app.form1.ReportHeader().fileName.isEmpty());  // typed, not read from a file

    QString object, author;
    bool check = false;
    WhenModal<QFileDialog>([&](QFileDialog *d) {
        object = d->findChild<QLineEdit *>("ReportObject")->text();
        author = d->findChild<QLineEdit *>("ReportAuthor")->text();
        check = d->findChild<QCheckBox *>("ReportWithCheck")->isChecked();
        d->reject();
    });
    app.form1.ReportClick();
    EXPECT_EQ(object, QStringLiteral("Dam 7"));
    EXPECT_EQ(author, QStringLiteral("Иvanov"));
    EXPECT_TRUE(check);

    // The report's check is the window's: opening it starts nothing.
    bool busy = true;
    WhenModal<StrengthWindow>([&](StrengthWindow *w) {
        busy = w->CheckBusy();
        w->close();
    });
    app.form1.StrengthClick();
    EXPECT_FALSE(busy);

    // A dam file names the report's data until they change.
    const QString csv = dir.filePath("dam.csv");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(DamFileText(app.dam)));
    file.close();
    ASSERT_TRUE(app.form1.OpenDamFile(csv));
    EXPECT_EQ(app.form1.ReportHeader().fileName, QStringLiteral("dam.csv"));
    app.dam.UpLevel -= 1;
    EXPECT_TRUE(app.form1.ReportHeader().fileName.isEmpty());
}

// The report's check can be cancelled: then nothing is written, and the check is not kept.
TEST(ReportDialog, CancellingTheCheckWritesNothing) {
    QTemporaryDir dir;
    ComputedApp app(7, [](DamParams &d) { d.Layer1Thick = 40; });
    app.form1.ReportChoices.withCheck = true;
    bool asked = false;
    WhenModal<QProgressDialog>([&](QProgressDialog *d) {
        asked = true;
        auto *cancel = d->findChild<QPushButton *>();
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), QStringLiteral("Отменить"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    const QString path = dir.filePath("r.pdf");
    EXPECT_FALSE(app.form1.SaveReport(path));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(QFile::exists(path));
    bool busy = false;
    WhenModal<StrengthWindow>([&](StrengthWindow *w) {
        busy = w->CheckBusy();  // started anew: the cancelled one left nothing
        w->close();
    });
    app.form1.StrengthClick();
    EXPECT_TRUE(busy);
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kSolveMs));
}
