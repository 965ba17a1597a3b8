// Variants: the history model, the edit of the current data, restore, undo and redo, comparison,
// export to the batch, files of several dams and the question on closing, driven as a user would.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "CalcTestRun.h"
#include "ModalDriver.h"
#include "app/ComparisonWindow.h"
#include "app/Unit1.h"
#include "app/VariantComparison.h"
#include "app/VariantHistory.h"
#include "app/VariantsWindow.h"
#include "datafiles/DamFile.h"
#include "input/Vvod.h"
#include "platform/NumText.h"
#include "render/VariantCurves.h"
#include "seepage/DamInput.h"
#include "text/Captions.h"

namespace {

struct App {
    App() : form1(dam, res, state, 0) {
        form1.Form2 = new TForm2(dam, state, &form1);
        numtext::SetDecimalSeparator(".");
        form1.show();
        QApplication::setActiveWindow(&form1);  // offscreen windows are not activated by showing
    }
    DamParams dam;
    SeepageResults res;
    AppState state;
    TForm1 form1;
    // Keys go to the widget that has the focus in the main window.
    QWidget *Focused() {
        QApplication::setActiveWindow(&form1);
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : form1.Edits[0];
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(Focused(), key, mods); }
};

void Write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
bool SameResults(const SeepageResults &a, const SeepageResults &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const QByteArray kHeader =
    "type,CrestWidth,DamHeight,UpSlope,DownSlope,UpLevel,DownLevel,BodyK,ScreenThick,ScreenK,BlanketThick,"
    "BlanketLength,BlanketK,Layer1Thick,Layer1K,Layer2Thick,Layer2K,CutoffDepth,CutoffThick,CutoffK\n";
// Numbers that fifteen digits do not hold (0.1 + 0.2, a third) and a zero the computation guards.
const QByteArray kAwkward =
    kHeader +
    "6,0.30000000000000004,5.3,2.5,2,4.4000000000000004,0.5,0.3333333333333333,0.5,0.07,0.5,12.1,0.07,2.5,"
    "9.9,1.3,3.7,2.5,2,0.07\n";

// Replaces a field's text as a user does.
void Retype(QLineEdit *edit, const QString &text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), {});
}

// An input through the form, opened with `key` (Ctrl+I or Ctrl+E): type `type`, field n set to text.
void Input(App &app, Qt::Key key, int type, const std::vector<std::pair<int, QString>> &fields = {}) {
    WhenModal<TForm2>([=](TForm2 *f) {
        QTest::mouseClick(f->RadioButtons[type - 1], Qt::LeftButton);
        for (const auto &[n, text] : fields) Retype(f->Edits[n], text);
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    });
    app.Key(key, Qt::ControlModifier);
}

DamParams DefaultDam(int type) {
    DamParams d;
    SetDefaultInputs(d);
    d.DamType = DamTypeFromNumber(type);
    return d;
}

}  // namespace

// The steps back and forth follow what each variant was made from; nothing is dropped.
TEST(VariantHistory, StepsFollowWhatEachVariantWasMadeFrom) {
    VariantHistory h;
    const SeepageResults r;
    EXPECT_FALSE(h.UndoTarget());
    EXPECT_EQ(h.Add(DefaultDam(1), DefaultDam(1), r, "", "t"), 0);
    EXPECT_EQ(h.Add(DefaultDam(2), DefaultDam(2), r, "", "t"), 1);
    EXPECT_EQ(h.Add(DefaultDam(3), DefaultDam(3), r, "", "t"), 2);
    // The same input again is no new variant.
    EXPECT_EQ(h.Add(DefaultDam(3), DefaultDam(3), r, "", "t"), 2);
    EXPECT_EQ(h.Size(), 3);
    EXPECT_EQ(h.UndoTarget(), 1);
    EXPECT_FALSE(h.RedoTarget());
    h.SetCurrent(0);
    EXPECT_FALSE(h.UndoTarget());
    EXPECT_EQ(h.RedoTarget(), 1);
    // A variant made from the first starts a branch: back leads to the first, and forward from the
    // first to the newest branch; the old branch stays.
    EXPECT_EQ(h.Add(DefaultDam(4), DefaultDam(4), r, "", "t"), 3);
    EXPECT_EQ(h.Rows()[3].base, 0);
    EXPECT_EQ(h.UndoTarget(), 0);
    h.SetCurrent(0);
    EXPECT_EQ(h.RedoTarget(), 3);
    EXPECT_EQ(h.Size(), 4);
    // A failed computation's data are no variant: back returns to the one shown before.
    h.SetCurrent(2);
    h.Detach();
    EXPECT_EQ(h.Current(), -1);
    EXPECT_EQ(h.UndoTarget(), 2);
    EXPECT_FALSE(h.RedoTarget());
    EXPECT_EQ(h.Add(DefaultDam(5), DefaultDam(5), r, "", "t"), 4);
    EXPECT_EQ(h.Rows()[4].base, 2);
    EXPECT_EQ(h.Rows()[4].number, 5);
}

TEST(VariantHistory, ChangesAreTheInputsTheTypeUses) {
    struct Case {
        const char *name;
        int typeBefore, typeNow;
        double DamParams::*member;
        double value;
        bool type;
        std::vector<int> inputs;
    } cases[] = {
        {"height", 3, 3, &DamParams::DamHeight, 6, false, {1}},
        {"a screen on a type without one", 3, 3, &DamParams::ScreenK, 1, false, {}},
        {"a type with a screen", 3, 5, &DamParams::ScreenK, 1, true, {8}},
        {"nothing", 1, 1, nullptr, 0, false, {}},
    };
    for (const Case &c : cases) {
        DamParams before = DefaultDam(c.typeBefore), now = DefaultDam(c.typeNow);
        if (c.member) now.*c.member = c.value;
        const VariantHistory::Changes changes = DamChanges(before, now);
        EXPECT_EQ(changes.type, c.type) << c.name;
        EXPECT_EQ(changes.inputs, c.inputs) << c.name;
    }
}

TEST(VariantComparison, PerCentOfTheFirst) {
    struct Case {
        double first, value;
        std::optional<double> percent;
    } cases[] = {{4, 5, 25.0}, {-4, -5, -25.0},      {4, 4, 0.0},
                 {0, 0, 0.0},  {0, 1, std::nullopt}, {2, std::numeric_limits<double>::infinity(), std::nullopt}};
    for (const Case &c : cases) EXPECT_EQ(PercentOfFirst(c.first, c.value), c.percent) << c.first << " " << c.value;
}

// "Изменить данные…" offers the last accepted input in full; accepting it unchanged stores the
// same bits and adds no variant. "Ввод исходных данных" keeps its defaults.
TEST(Variants, EditKeepsEveryBit) {
    App app;
    Input(app, Qt::Key_I, 3, {{2, "3.25"}});
    ASSERT_EQ(app.form1.Variants().Size(), 1);
    QString slope;
    WhenModal<TForm2>([&](TForm2 *f) {
        slope = f->Edits[2]->text();
        f->close();
    });
    app.Key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(slope, QStringLiteral("2.5"));

    QTemporaryDir dir;
    Write(dir.filePath("d.csv"), kAwkward);
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("d.csv")));
    const DamParams stored = app.dam;
    const SeepageResults results = app.res;
    int type = 0;
    QString crest;
    WhenModal<TForm2>([&](TForm2 *f) {
        type = f->SelectedType();
        crest = f->Edits[0]->text();
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    });
    app.Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(type, 6);
    EXPECT_EQ(crest, QStringLiteral("0.30000000000000004"));
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
    EXPECT_EQ(std::memcmp(&app.dam, &stored, sizeof stored), 0);
    EXPECT_TRUE(SameResults(app.res, results));
    EXPECT_EQ(app.form1.Variants().Size(), 2);

    // An edit is the next variant, and the form offers it next time.
    Input(app, Qt::Key_E, 6, {{1, "6"}});
    ASSERT_EQ(app.form1.Variants().Size(), 3);
    EXPECT_EQ(app.dam.DamHeight, 6);
    EXPECT_EQ(app.dam.CrestWidth, 0.30000000000000004);
    QString height;
    WhenModal<TForm2>([&](TForm2 *f) {
        height = f->Edits[1]->text();
        f->close();
    });
    app.Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(height, QStringLiteral("6"));
}

// A restored variant is the same dam computed again: the same bits, the same texts; no row is
// added. Ctrl+Z and Ctrl+Shift+Z step through the history from the focused field.
TEST(Variants, RestoreUndoAndRedoGiveTheSameNumbers) {
    App app;
    Input(app, Qt::Key_I, 2);
    Input(app, Qt::Key_I, 4, {{16, "1.5"}});
    Input(app, Qt::Key_I, 7);
    const VariantHistory &h = app.form1.Variants();
    ASSERT_EQ(h.Size(), 3);
    QStringList firstTexts;
    {
        App other;
        Input(other, Qt::Key_I, 2);
        for (QLineEdit *e : other.form1.Edits) firstTexts << e->text();
    }

    app.Key(Qt::Key_H, Qt::ControlModifier);
    VariantsWindow *view = app.form1.VariantsView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    QTableWidget *table = view->Table;
    const QRect cell = table->visualItemRect(table->item(0, VariantsWindow::NumberColumn));
    // A double click arrives as a click and then the second press.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(h.Current(), 0);
    EXPECT_EQ(h.Size(), 3);
    EXPECT_TRUE(SameResults(app.res, h.Rows()[0].results));
    QStringList texts;
    for (QLineEdit *e : app.form1.Edits) texts << e->text();
    EXPECT_EQ(texts, firstTexts);
    EXPECT_TRUE(table->item(0, VariantsWindow::NumberColumn)->text().startsWith(QStringLiteral("▶")));

    // Forward from the first goes to the second, made from it; back from there to the first.
    app.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(h.Current(), 1);
    EXPECT_EQ(app.dam.DamType, DamType::PerviousCutoff);
    EXPECT_EQ(app.dam.CutoffDepth, 1.5);
    EXPECT_TRUE(SameResults(app.res, h.Rows()[1].results));
    app.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(h.Current(), 2);
    app.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // nothing further
    EXPECT_EQ(h.Current(), 2);
    app.Key(Qt::Key_Z, Qt::ControlModifier);
    app.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.Current(), 0);
    EXPECT_TRUE(SameResults(app.res, h.Rows()[0].results));
    EXPECT_EQ(h.Size(), 3);
    EXPECT_EQ(table->rowCount(), 3);

    // A new input after steps back is made from the variant shown: back returns to it.
    Input(app, Qt::Key_I, 1);
    EXPECT_EQ(h.Size(), 4);
    EXPECT_TRUE(table->item(3, VariantsWindow::ChangesColumn)->text().startsWith(QStringLiteral("из №1; тип 7 → 1")))
        << table->item(3, VariantsWindow::ChangesColumn)->text().toStdString();
    app.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.Current(), 0);
    app.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(h.Current(), 3);
    view->close();
}

// The comparison puts the chosen variants side by side with their differences to the first, and
// the picture draws every variant's curve over the first one's section.
TEST(Variants, ComparisonShowsTheDifferencesToTheFirst) {
    App app;
    Input(app, Qt::Key_I, 3);
    Input(app, Qt::Key_I, 3, {{1, "6"}, {4, "5"}});
    Input(app, Qt::Key_I, 3, {{12, "5"}});
    app.form1.VariantsClick();
    QTableWidget *table = app.form1.VariantsView()->Table;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualItemRect(table->item(0, VariantsWindow::TimeColumn)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      table->visualItemRect(table->item(2, VariantsWindow::TimeColumn)).center());
    ASSERT_EQ(app.form1.VariantsView()->ChosenRows(), (std::vector<int>{0, 1, 2}));
    const std::vector<Variant> rows = app.form1.Variants().Rows();
    QStringList heightCells, qtotalCells;
    int curves = 0;
    WhenModal<ComparisonWindow>([&](ComparisonWindow *w) {
        QTableWidget *t = w->Table;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c) cells << t->item(r, c)->text();
            if (cells[0].startsWith(QStringLiteral("Высота плотины"))) heightCells = cells;
            if (cells[0] == QString::fromUtf8(kShownResults[4].caption)) qtotalCells = cells;
        }
        curves = int(w->Curves().size());
        QTest::mouseClick(w->CloseButton, Qt::LeftButton);
    });
    QTest::mouseClick(app.form1.VariantsView()->CompareButton, Qt::LeftButton);
    EXPECT_EQ(heightCells, (QStringList{QStringLiteral("Высота плотины по центру, м"), "5", "6", "+20.0", "5", "0"}));
    ASSERT_EQ(qtotalCells.size(), 6);
    const double q1 = rows[0].results.QTotal, q3 = rows[2].results.QTotal;
    EXPECT_EQ(qtotalCells[4], QString::fromStdString(numtext::FormatFixed(q3, 0, 3)));
    EXPECT_EQ(qtotalCells[5],
              QStringLiteral("+") + QString::fromStdString(numtext::FormatFixed((q3 - q1) / q1 * 100, 0, 1)));
    EXPECT_EQ(curves, 3);
    app.form1.VariantsView()->close();
}

// The picture of three variants: the first one's section with the others' curves in their
// colours over it, and a legend line for each.
TEST(Variants, CurvesOfSeveralVariantsInOnePicture) {
    std::vector<CurveVariant> variants;
    for (double height : {5.0, 6.0, 7.0}) {
        CurveVariant v{DefaultDam(3), {}, QStringLiteral("№%1").arg(variants.size() + 1)};
        v.dam.DamHeight = height;
        v.dam.UpLevel = height - 0.5;
        ASSERT_EQ(CompleteAndValidate(v.dam), InputCheck::Ok);
        Compute(v.dam, v.results);
        variants.push_back(v);
    }
    const QImage alone = DrawSectionPicture(variants[0].dam, variants[0].results, {900, 600});
    const QImage all =
        DrawSectionPicture(variants[0].dam, variants[0].results, {900, 600}, VariantCurveLayers(variants));
    auto count = [](const QImage &image, QColor color) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
        return n;
    };
    for (std::size_t i = 1; i < variants.size(); ++i) {
        EXPECT_EQ(count(alone, VariantCurveColor(i)), 0);
        EXPECT_GT(count(all, VariantCurveColor(i)), 100) << i;
    }
    EXPECT_NE(VariantCurveColor(1), VariantCurveColor(2));
    EXPECT_TRUE(VariantLegendText(variants[1]).startsWith(QStringLiteral("№2: Qo = ")));
}

// The exported variants are a batch that tervin-calc computes to the same numbers, and opening
// the file offers them as variants: the chosen one current, the others in the history.
TEST(Variants, ExportComputesTheSameInTheBatchAndOpensAsVariants) {
    QTemporaryDir dir;
    App app;
    Write(dir.filePath("d.csv"), kAwkward);
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("d.csv")));
    Input(app, Qt::Key_I, 1);
    // A zero height is refused, the form closed: no variant.
    BoxSeen refusal;
    WhenModal<TForm2>([&refusal](TForm2 *f) {
        Retype(f->Edits[1], "0");
        AnswerNextBox(&refusal);
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
        f->close();
    });
    app.Key(Qt::Key_E, Qt::ControlModifier);
    Input(app, Qt::Key_I, 7, {{5, "0"}});  // a tailwater of zero, which the computation guards
    const std::vector<Variant> rows = app.form1.Variants().Rows();
    ASSERT_EQ(rows.size(), 3u);
    const QString file = dir.filePath("variants.csv");
    ASSERT_TRUE(app.form1.ExportVariants(file, {}));

    const CalcRun run = calctest::Exe("--batch " + file.toStdString());
    ASSERT_EQ(run.status, 0) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const QStringList header = lines[0].split(',');
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList cells = lines[int(i) + 1].split(',');
        for (const ShownResult &r : kShownResults) {
            const int column = int(header.indexOf(
                QString::fromLatin1(std::find_if(kResultFields.begin(), kResultFields.end(), [&](const ResultField &f) {
                                        return f.member == r.member;
                                    })->name)));
            ASSERT_GE(column, 0);
            EXPECT_EQ(cells[column].toStdString(), numtext::ExactText(rows[i].results.*r.member)) << i;
        }
    }

    // The second row chosen: it is shown, every row is listed, and the results are the same bits.
    App opened;
    WhenModal<QDialog>([](QDialog *d) {
        auto *list = d->findChild<QListWidget *>("VariantList");
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    ASSERT_TRUE(opened.form1.OpenDamFile(file));
    // Opened as variants, the file is the newest of the recent files, to be opened again with Ctrl+1.
    ASSERT_FALSE(RecentFiles().Files().isEmpty());
    EXPECT_EQ(RecentFiles().Files().front(), QDir::toNativeSeparators(file));
    const VariantHistory &h = opened.form1.Variants();
    ASSERT_EQ(h.Size(), 3);
    EXPECT_EQ(h.Current(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameDam(h.Rows()[std::size_t(i)].entered, rows[std::size_t(i)].entered)) << i;
        EXPECT_TRUE(SameResults(h.Rows()[std::size_t(i)].results, rows[std::size_t(i)].results)) << i;
    }
    EXPECT_TRUE(SameResults(opened.res, rows[1].results));
    EXPECT_EQ(opened.dam.DamType, DamType::Impervious);

    // Cancelled, nothing changes.
    WhenModal<QDialog>([](QDialog *d) { QTest::keyClick(d->findChild<QListWidget *>("VariantList"), Qt::Key_Escape); });
    EXPECT_FALSE(opened.form1.OpenDamFile(file));
    EXPECT_EQ(h.Size(), 3);
    EXPECT_EQ(h.Current(), 1);
}

// Closing with more than one variant asks first: Да saves and closes, Нет closes, Отмена stays;
// a save dialog cancelled stays too.
TEST(Variants, ClosingAsksWhetherToSaveTheVariants) {
    QTemporaryDir dir;
    struct Case {
        const char *answer;
        bool saveAs;  // the save dialog is accepted with a name
        bool closed;
    } cases[] = {{"Да", true, true}, {"Да", false, false}, {"Нет", false, true}, {"Отмена", false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.saveAs ? " saved" : ""));
        App app;
        Input(app, Qt::Key_I, 1);
        Input(app, Qt::Key_I, 2);
        const QString file = dir.filePath(QStringLiteral("v%1.csv").arg(c.closed));
        QFile::remove(file);
        QString question;
        WhenModal<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QString::fromUtf8(c.answer)) QTest::mouseClick(b, Qt::LeftButton);
        });
        if (QString::fromUtf8(c.answer) == QStringLiteral("Да"))
            QTimer::singleShot(50, [&] {
                WhenModal<QFileDialog>([&](QFileDialog *d) {
                    if (!c.saveAs) return d->reject();
                    auto *name = d->findChild<QLineEdit *>("fileNameEdit");
                    name->setText(file);
                    QTest::keyClick(name, Qt::Key_Return);
                });
            });
        QTest::mouseClick(app.form1.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(question, QStringLiteral("Сохранить варианты?"));
        EXPECT_EQ(app.form1.isVisible(), !c.closed);
        EXPECT_EQ(QFile::exists(file), c.saveAs);
    }
    // One variant: nothing to ask.
    App one;
    Input(one, Qt::Key_I, 1);
    QTest::mouseClick(one.form1.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(one.form1.isVisible());
}
