// The main window, the input form, the about window and start-up, driven as a user would.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "ModalDriver.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit4.h"
#include "app/Unit_Zastav.h"
#include "input/Vvod.h"
#include "widgets/Controls.h"
#include "imaging/Jpeg.h"
#include "widgets/WindowCentring.h"
#include "platform/NumText.h"
#include "datafiles/DamFile.h"
#include <QClipboard>
#include <QStyleHints>
#include "text/Version.h"

namespace {

struct App {
    App() : form1(dam, res, state, 0) {
        form1.Form2 = new TForm2(dam, state, &form1);
        form1.Form4 = new TForm4(&form1);
    }
    DamParams dam;
    SeepageResults res;
    AppState state;
    TForm1 form1;
    TForm2 &form2() { return *form1.Form2; }
    QString Field(int i) { return form1.Edits[i]->text(); }
};

// Shows the form as the main window does, runs `act` on it, and leaves it however `act` does.
void WithForm(App &app, const std::function<void(TForm2 *)> &act) {
    WhenModal<TForm2>(act);
    app.form2().exec();
}

TEST(MainWindow, PictureRefusedBeforeAComputation) {
    App app;
    BoxSeen seen;
    AnswerNextBox(&seen);
    app.form1.SpeedButton4Click();
    EXPECT_EQ(seen.text, QStringLiteral("Расчет не выполнен!"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(app.Field(0).isEmpty());
}

TEST(MainWindow, StartValuesAndLayout) {
    App app;
    EXPECT_EQ(app.dam.DamType, DamType::Impervious);  // Form2's creation selected its first type
    EXPECT_FALSE(app.state.CalcDone);
    EXPECT_TRUE(app.state.PictureDrawn);
    EXPECT_EQ(app.form1.windowTitle(), QStringLiteral("  Фильтрационные процессы в грунтовых плотинах"));
    EXPECT_EQ(app.form1.size(), QSize(582, 452 + app.form1.MenuBar->height()));
    EXPECT_EQ(app.form1.SpeedButton2->geometry(), QRect(7, 210, 290, 63));
    EXPECT_EQ(app.form1.SpeedButton3->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(app.form1.SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(app.form1.Edits[4]->isReadOnly());
    EXPECT_EQ(app.form1.Edits[1]->geometry(), QRect(389, 304, 57, 21));
    EXPECT_FALSE(app.form1.SpeedButton2->icon().isNull());
}

TEST(MainWindow, InputThenComputePublishesFixedTexts) {
    App app;
    numtext::SetDecimalSeparator(".");
    // Close box before any accepted input: all nineteen values are zero.
    WhenModal<TForm2>([](TForm2 *f) { f->close(); });
    app.form1.SpeedButton2Click();
    EXPECT_TRUE(app.state.CalcDone);
    EXPECT_EQ(app.Field(0), QStringLiteral("     0.000"));
    EXPECT_EQ(app.dam.UpSlope, 1e-10);

    WhenModal<TForm2>([](TForm2 *f) {
        f->RadioButtons[5]->setChecked(true);
        f->SpeedButton1->click();
    });
    app.form1.SpeedButton2Click();
    EXPECT_EQ(app.dam.DamType, DamType::PerviousScreenBlanket);
    const char *expected[] = {"     0.523", "     1.567", "     0.480", "     2.772", "     3.252"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(app.Field(i), QString::fromLatin1(expected[i]));
}

TEST(MainWindow, FaultKeepsFieldsAndShowsTheError) {
    App app;
    numtext::SetDecimalSeparator(".");
    WhenModal<TForm2>([](TForm2 *f) { f->SpeedButton1->click(); });
    app.form1.SpeedButton2Click();
    const QString before = app.Field(2);
    ASSERT_TRUE(app.state.CalcDone);

    WhenModal<TForm2>([](TForm2 *f) {
        f->RadioButtons[3]->setChecked(true);
        f->Edits[16]->setText("0");  // cutoff of no depth divides by zero
        f->SpeedButton1->click();
    });
    BoxSeen seen;
    QTimer::singleShot(50, [&] { AnswerNextBox(&seen); });
    app.form1.SpeedButton2Click();
    EXPECT_EQ(seen.text, QStringLiteral("Floating point division by zero"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_FALSE(app.state.CalcDone);
    EXPECT_EQ(app.Field(2), before);
}

// Where the cursor stands in the field, in the field's pixels.
int CursorX(QLineEdit *edit) { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); }

int CursorX(QLineEdit *edit, int at) {
    edit->setCursorPosition(at);
    return CursorX(edit);
}

// Whether every non-blank character of the field's text is in view: moving the cursor from the
// first of them to the end and back scrolls nothing, and both places lie within the field.
bool WholeTextInView(QLineEdit *edit) {
    const QString text = edit->text();
    const int first = int(text.size() - text.trimmed().size());
    const int start = CursorX(edit, first), end = CursorX(edit, int(text.size()));
    const int again = CursorX(edit, first);
    const int advance = QFontMetrics(edit->font()).horizontalAdvance(text.mid(first));
    return start == again && start >= 0 && end <= edit->width() && std::abs(end - start - advance) <= 1;
}

// A result of ten characters (the body's discharge with BodyK = 1e6) keeps its text and the
// field its size; the font shrinks only as far as the number needs, and a later short result
// gets the window's font back.
TEST(MainWindow, LongResultsAreShownWhole) {
    App app;
    numtext::SetDecimalSeparator(".");
    QLineEdit *field = app.form1.Edits[2];
    const int normal = QFontInfo(field->font()).pixelSize();
    WhenModal<TForm2>([](TForm2 *f) {
        f->Edits[6]->setText("1000000");
        f->SpeedButton1->click();
    });
    app.form1.SpeedButton2Click();
    EXPECT_EQ(field->text(), QStringLiteral("597701.133"));
    EXPECT_EQ(field->size(), QSize(57, 21));
    EXPECT_TRUE(WholeTextInView(field));
    EXPECT_LT(QFontInfo(field->font()).pixelSize(), normal);
    EXPECT_GE(QFontInfo(field->font()).pixelSize(), normal - 3);
    // The tooltip holds the value in full, which the field rounds.
    EXPECT_EQ(field->toolTip(), QString::fromStdString(numtext::FullText(app.res.QBody)));

    WhenModal<TForm2>([](TForm2 *f) { f->SpeedButton1->click(); });
    app.form1.SpeedButton2Click();
    for (QLineEdit *edit : app.form1.Edits) {
        EXPECT_TRUE(WholeTextInView(edit)) << edit->text().toStdString();
        EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), normal);
    }

    // Too long for any legible font: the first digits show, the tooltip holds all of it.
    const QString huge = QString(40, QLatin1Char('9')) + QStringLiteral(".000");
    SetFittedText(field, huge);
    EXPECT_EQ(field->text(), huge);
    EXPECT_EQ(field->cursorPosition(), 0);
    EXPECT_GE(CursorX(field), 0);
    EXPECT_LT(CursorX(field), 10);
    EXPECT_EQ(field->toolTip(), huge);
}

TEST(InputForm, DefaultsAndVisibilityPerType) {
    App app;
    numtext::SetDecimalSeparator(",");
    WithForm(app, [](TForm2 *f) {
        EXPECT_EQ(f->Edits[2]->text(), QStringLiteral("2,5"));
        EXPECT_EQ(f->Edits[8]->text(), QStringLiteral("0,07"));
        EXPECT_EQ(f->Edits[14]->text(), QStringLiteral("0"));
        for (int type = 1; type <= 7; ++type) {
            f->RadioButtons[type - 1]->setChecked(true);
            for (int n = 1; n <= kInputCount; ++n) {
                EXPECT_EQ(f->Edits[n - 1]->isVisible(), FieldVisibleForType(n, DamTypeFromNumber(type)))
                    << type << " " << n;
                EXPECT_TRUE(f->Labels[n - 1]->isVisible());
            }
        }
        f->Edits[0]->setText("77");
        f->close();
    });
    EXPECT_EQ(app.dam.DamType, DamType::Impervious);  // closing with the close box changes nothing
    WithForm(app, [](TForm2 *f) {
        EXPECT_EQ(f->Edits[0]->text(), QStringLiteral("5"));  // defaults again
        EXPECT_TRUE(f->RadioButtons[6]->isChecked());         // the last type stays chosen
        EXPECT_TRUE(f->Edits[18]->isVisible());
        f->close();
    });
    numtext::SetDecimalSeparator(".");
}

// The caption stands in the group frame's top border and the seven buttons below it, inside.
TEST(InputForm, DamTypeButtonsSitInsideTheirFrame) {
    App app;
    TForm2 &f = app.form2();
    f.show();
    const QImage img = f.RadioGroup1->grab().toImage();
    int line = -1;  // the frame's top line, in a column right of the caption
    for (int y = 0; y < img.height() && line < 0; ++y)
        if (qGray(img.pixel(300, y)) < 200) line = y;
    ASSERT_GE(line, 0);
    int inkTop = img.height(), inkBottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 4; x < 80; ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    EXPECT_LT(inkTop, line);
    EXPECT_GT(inkBottom, line);
    const QRect inside = f.RadioGroup1->geometry().adjusted(1, line + 1, -1, -1);
    for (QRadioButton *b : f.RadioButtons) EXPECT_TRUE(inside.contains(b->geometry())) << b->objectName().toStdString();
    f.hide();
}

void Type(QWidget *w, Qt::Key key, const QString &text, Qt::KeyboardModifiers mods = {}) {
    QTest::sendKeyEvent(QTest::Click, w, key, text, mods);
}

TEST(InputForm, KeyFilter) {
    for (bool comma : {false, true}) {
        App app;
        app.state.DecimalComma = comma;
        WithForm(app, [comma](TForm2 *f) {
            QLineEdit *e = f->Edits[1];
            e->clear();
            Type(e, Qt::Key_2, "2");
            Type(e, Qt::Key_Period, ".");
            Type(e, Qt::Key_5, "5");
            Type(e, Qt::Key_Comma, ",");
            for (auto [key, text] : {std::pair{Qt::Key_A, "a"},
                                     {Qt::Key_E, "e"},
                                     {Qt::Key_Space, " "},
                                     {Qt::Key_E, "E"},
                                     {Qt::Key(0x411), "б"}})
                Type(e, key, QString::fromUtf8(text));
            Type(e, Qt::Key_V, "\x16", Qt::ControlModifier);
            Type(e, Qt::Key_Minus, "-");
            Type(e, Qt::Key_Plus, "+");
            EXPECT_EQ(e->text(), comma ? QStringLiteral("2,5,-+") : QStringLiteral("2.5.-+"));
            Type(e, Qt::Key_Backspace, "\b");
            Type(e, Qt::Key_Home, "");
            Type(e, Qt::Key_Delete, "\x7f");
            EXPECT_EQ(e->text(), comma ? QStringLiteral(",5,-") : QStringLiteral(".5.-"));
            Type(e, Qt::Key_Escape, "\x1b");
            Type(e, Qt::Key_Return, "\r");
            EXPECT_TRUE(f->isVisible());
            Type(f, Qt::Key_Escape, "\x1b");
            EXPECT_TRUE(f->isVisible());
            f->close();
        });
    }
}

struct WarningCase {
    const char *what;
    std::function<void(TForm2 *)> fill;
    const char *message;
};

TEST(InputForm, AcceptWarnings) {
    const WarningCase cases[] = {
        {"not a number",
         [](TForm2 *f) {
             f->Edits[3]->setText("5-");
             f->Edits[1]->clear();
         },
         "Ошибка ввода данных!"},
        {"blanket",
         [](TForm2 *f) {
             f->RadioButtons[5]->setChecked(true);
             f->Edits[10]->setText("0");
             f->Edits[1]->setText("0");
         },
         "Ошибка ввода данных понура!"},
        {"dam", [](TForm2 *f) { f->Edits[1]->clear(); }, "Ошибка ввода данных по дамбе!"},
        {"second layer",
         [](TForm2 *f) {
             f->RadioButtons[2]->setChecked(true);
             f->Edits[13]->setText("0");
             f->Edits[14]->setText("5");
         },
         "Ошибка ввода данных второго слоя!"},
        {"first layer",
         [](TForm2 *f) {
             f->RadioButtons[4]->setChecked(true);
             f->Edits[13]->setText("0");
         },
         "Ошибка ввода данных первого слоя!"},
    };
    for (const WarningCase &c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        numtext::SetDecimalSeparator(".");
        BoxSeen seen;
        WithForm(app, [&](TForm2 *f) {
            c.fill(f);
            AnswerNextBox(&seen);
            f->SpeedButton1->click();
            EXPECT_TRUE(f->isVisible());
            f->close();
        });
        EXPECT_EQ(seen.text, QString::fromUtf8(c.message));
    }
}

// Replaces a field's text as a user does: a click into it, End, Shift+Home, then the new text
// typed (or Backspace for none).
void Retype(QLineEdit *edit, const QString &text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(c.toUpper().unicode()), QString(c), {});
}

// Everything that a refused input could reach: the stored dam, the results shown and their
// tooltips, whether a picture may be drawn, and the dam file that "Сохранить данные…" writes.
struct Shown {
    explicit Shown(App &app) {
        file = DamFileText(app.dam);
        type = app.dam.DamType;
        calcDone = app.state.CalcDone;
        for (QLineEdit *e : app.form1.Edits) fields << e->text() << e->toolTip();
        plausibility = app.form1.PlausibilityText();
    }
    bool operator==(const Shown &) const = default;
    std::string file;
    DamType type;
    bool calcDone;
    QStringList fields;
    QString plausibility;
};

// After a refused "Выход" the close box leaves all as it was before the form was shown; values
// typed before the refused one do not slip through either.
TEST(InputForm, ARefusedInputChangesNothing) {
    struct Case {
        const char *what;
        std::function<void(TForm2 *)> fill;
        const char *message;
    };
    const Case cases[] = {
        {"dam height cleared", [](TForm2 *f) { Retype(f->Edits[1], ""); }, "Ошибка ввода данных по дамбе!"},
        {"a later field not a number",
         [](TForm2 *f) {
             Retype(f->Edits[0], "9");
             Retype(f->Edits[4], "5-");
         },
         "Ошибка ввода данных!"},
        {"a second layer without permeability",
         [](TForm2 *f) {
             Retype(f->Edits[0], "9");
             Retype(f->Edits[14], "5");
         },
         "Ошибка ввода данных второго слоя!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        App app;
        numtext::SetDecimalSeparator(".");
        WhenModal<TForm2>([](TForm2 *f) {
            QTest::mouseClick(f->RadioButtons[2], Qt::LeftButton);
            QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
        });
        QTest::mouseClick(app.form1.SpeedButton2, Qt::LeftButton);
        ASSERT_EQ(app.Field(4), QStringLiteral("    12.723"));
        const Shown before(app);

        BoxSeen seen;
        WhenModal<TForm2>([&](TForm2 *f) {
            c.fill(f);
            AnswerNextBox(&seen);
            QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            f->close();
        });
        QTest::mouseClick(app.form1.SpeedButton2, Qt::LeftButton);
        EXPECT_EQ(seen.text, QString::fromUtf8(c.message));
        EXPECT_TRUE(Shown(app) == before) << app.Field(4).toStdString() << "\n" << DamFileText(app.dam);

        // Not refused this time: the close box computes as it always has, on the same data.
        WhenModal<TForm2>([](TForm2 *f) { f->close(); });
        QTest::mouseClick(app.form1.SpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(Shown(app) == before);
    }
}

// The form's texts stay as the refusal left them, and the selected type is not taken.
TEST(InputForm, ARefusalKeepsTheFormsTexts) {
    App app;
    numtext::SetDecimalSeparator(".");
    BoxSeen seen;
    WithForm(app, [&](TForm2 *f) {
        QTest::mouseClick(f->RadioButtons[2], Qt::LeftButton);
        Retype(f->Edits[0], "7");
        Retype(f->Edits[1], "");
        AnswerNextBox(&seen);
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(f->Edits[0]->text(), QStringLiteral("7"));
        EXPECT_EQ(f->Edits[1]->text(), QStringLiteral("0"));
        EXPECT_TRUE(f->Refused());
        f->close();
    });
    EXPECT_EQ(seen.text, QStringLiteral("Ошибка ввода данных по дамбе!"));
    EXPECT_EQ(app.dam.DamType, DamType::Impervious);
    EXPECT_EQ(app.dam.CrestWidth, 0);

    WithForm(app, [&](TForm2 *f) {
        EXPECT_FALSE(f->Refused());  // a new showing starts afresh
        QTest::mouseClick(f->RadioButtons[0], Qt::LeftButton);
        Retype(f->Edits[14], "5");  // a second layer without permeability, yet type 1 clears it
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(app.dam.Layer2Thick, 0);
    EXPECT_EQ(app.dam.BlanketLength, 5.15);
    EXPECT_EQ(app.dam.Layer1K, 10);
}

// A double click on the form's "Выход": the first click accepts and closes the form, the second
// lands where the main window's "Выход из программы" lies and must not end the program.
TEST(InputForm, DoubleClickOnExitDoesNotReachTheWindowBeneath) {
    App app;
    app.form1.show();
    QPoint clicked;  // global
    WhenModal<TForm2>([&](TForm2 *f) {
        const QPoint at = f->SpeedButton1->rect().center();
        clicked = f->SpeedButton1->mapToGlobal(at);
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton, {}, at);
    });
    QTest::mouseClick(app.form1.SpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(app.state.CalcDone);
    // The rest of the double click, at once and at the same place, on the button beneath.
    QToolButton *beneath = app.form1.SpeedButton1;
    const QPoint there = beneath->mapFromGlobal(clicked);
    ASSERT_TRUE(beneath->rect().contains(there)) << there.x() << "," << there.y();  // as the windows lie centred
    QTest::mousePress(beneath, Qt::LeftButton, {}, there);
    QTest::mouseDClick(beneath, Qt::LeftButton, {}, there);
    QTest::mouseRelease(beneath, Qt::LeftButton, {}, there);
    EXPECT_TRUE(app.form1.isVisible());
    // A click of its own, later, acts as ever.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(app.form1.SpeedButton1, Qt::LeftButton);
    EXPECT_FALSE(app.form1.isVisible());
}

// Ctrl+C in the field that has the focus copies the five results, unless text is selected in it.
TEST(MainWindow, CtrlCCopiesTheResultsFromTheFocusedField) {
    App app;
    numtext::SetDecimalSeparator(".");
    app.form1.show();
    WhenModal<TForm2>([](TForm2 *f) { QTest::mouseClick(f->SpeedButton1, Qt::LeftButton); });
    QTest::mouseClick(app.form1.SpeedButton2, Qt::LeftButton);
    QGuiApplication::clipboard()->setText("old");
    QLineEdit *focused = app.form1.Edits[0];
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, app.form1.ResultsText());
    EXPECT_EQ(copied.count(QLatin1Char('\n')), 5);
    EXPECT_TRUE(copied.contains(QStringLiteral("Общий фильтрационный расход через плотину, м3/сут.\t")));

    QLineEdit *qtotal = app.form1.Edits[4];
    QTest::mouseDClick(qtotal, Qt::LeftButton, {}, QPoint(qtotal->width() - 8, qtotal->height() / 2));
    ASSERT_TRUE(qtotal->hasSelectedText());
    QTest::keyClick(qtotal, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), qtotal->selectedText());
}

// The banner over the illustration carries the plausibility warning of the results shown.
TEST(MainWindow, PlausibilityWarningBesideTheResults) {
    App app;
    numtext::SetDecimalSeparator(".");
    app.form1.show();
    WhenModal<TForm2>([](TForm2 *f) { QTest::mouseClick(f->SpeedButton1, Qt::LeftButton); });
    QTest::mouseClick(app.form1.SpeedButton2, Qt::LeftButton);
    EXPECT_TRUE(app.form1.PlausibilityBanner->isHidden());
    EXPECT_EQ(app.form1.PlausibilityText(), QString());

    WhenModal<TForm2>([](TForm2 *f) {
        Retype(f->Edits[4], "10");  // the reservoir above a 5 m crest
        QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    });
    QTest::mouseClick(app.form1.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(app.Field(2), QStringLiteral("-3333316.534"));  // the formulas' number, as ever
    EXPECT_TRUE(app.form1.PlausibilityBanner->isVisible());
    EXPECT_TRUE(app.form1.PlausibilityText().contains(QStringLiteral("верхний бьеф выше гребня плотины")));
    EXPECT_TRUE(app.form1.PlausibilityBanner->text().contains(app.form1.PlausibilityText()));
    // It stays within the illustration and leaves the results and the buttons in view.
    EXPECT_TRUE(app.form1.Panel1->rect().contains(app.form1.PlausibilityBanner->geometry()));
    EXPECT_GE(app.form1.PlausibilityBanner->height(), QFontMetrics(app.form1.PlausibilityBanner->font()).height());
}

// Ctrl+I opens the input form and Ctrl+G the picture, from the "Расчет" menu.
TEST(MainWindow, CalculationMenuKeys) {
    App app;
    EXPECT_EQ(app.form1.InputAction->shortcut(), QKeySequence("Ctrl+I"));
    EXPECT_EQ(app.form1.PictureAction->shortcut(), QKeySequence("Ctrl+G"));
    app.form1.show();
    QApplication::setActiveWindow(&app.form1);  // offscreen windows are not activated by showing
    BoxSeen seen;
    AnswerNextBox(&seen);
    QTest::keyClick(app.form1.Edits[0], Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(seen.text, QStringLiteral("Расчет не выполнен!"));
    bool opened = false;
    WhenModal<TForm2>([&](TForm2 *f) {
        opened = true;
        f->close();
    });
    QApplication::setActiveWindow(&app.form1);  // back from the message box
    QTest::keyClick(app.form1.Edits[0], Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(app.state.CalcDone);
}

TEST(WindowPlacement, FrameCentredOnTheDesktop) {
    struct Case {
        QRect desktop;
        QSize client;
        QMargins frame;
        QPoint expected;
    };
    const Case cases[] = {
        {{0, 0, 1600, 976}, {749, 467}, {4, 27, 4, 4}, {425, 266}},  // a frame as the window manager draws it
        {{0, 0, 1600, 976}, {749, 467}, {}, {425, 254}},             // no window manager
        {{100, 30, 800, 600}, {370, 411}, {4, 27, 4, 4}, {315, 136}},
        {{0, 0, 682, 495}, {749, 467}, {4, 27, 4, 4}, {4, 27}},   // 1024×768 at a scale of 1.5: too large
        {{0, 0, 910, 495}, {749, 467}, {4, 27, 4, 4}, {80, 27}},  // wide enough, not high enough
    };
    for (const Case &c : cases) EXPECT_EQ(CentredClientPos(c.desktop, c.client, c.frame), c.expected);
}

// A window shown again comes back to the middle of the desktop, wherever it was when it closed.
TEST(WindowPlacement, CentredAgainAtEveryShowing) {
    App app;
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    const auto showTwice = [&](QDialog *window) {
        SCOPED_TRACE(window->objectName().toStdString());
        for (int showing = 1; showing <= 2; ++showing) {
            WhenModal<QDialog>([&](QDialog *d) {
                EXPECT_EQ(d, window);
                const QMargins frame = d->windowHandle()->frameMargins();
                EXPECT_EQ(d->geometry().topLeft(), CentredClientPos(desktop, d->size(), frame)) << showing;
                d->move(d->pos() + QPoint(120, -80));  // dragged by the user
                QApplication::processEvents();
                d->close();
            });
            window->exec();
        }
    };
    showTwice(&app.form2());
    showTwice(app.form1.Form4);
}

TEST(AboutWindow, TextIsFixedAndReadOnly) {
    TForm4 about;
    const QStringList lines = about.Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[1], QStringLiteral("Программа \"Tervin\""));
    EXPECT_EQ(lines[2], QString(40, ' ') + QStringLiteral("Windows версия  01.1  от  02.04.04"));
    for (int empty : {0, 3, 6, 18}) EXPECT_TRUE(lines[empty].isEmpty()) << empty;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("  О программе и авторе"));
    EXPECT_EQ(about.size(), QSize(370, 411));
    about.show();
    QTest::keyClicks(about.Memo1, "abc");
    EXPECT_EQ(about.Memo1->toPlainText().split('\n').size(), 25);
    EXPECT_TRUE(about.Memo1->toPlainText().startsWith('\n'));
}

TEST(StartUp, SplashPictureIsDecodedByLibjpeg) {
    QFile file(":/assets/splash.jpg");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    const QImage image = DecodeJpeg(jpeg);
    EXPECT_EQ(image.size(), QSize(450, 314));
    QString error;
    DecodeJpeg(jpeg.left(jpeg.size() / 3));  // a cut file decodes partly or not at all, never ends the process
    EXPECT_TRUE(DecodeJpeg("not a picture", &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(DecodeJpeg(QByteArray()).isNull());
}

TEST(StartUp, MessageBoxesBearTheProgramName) {
    InitialiseFramework(*qApp);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Tervin"));
    App app;
    BoxSeen seen;
    AnswerNextBox(&seen);
    app.form1.SpeedButton4Click();
    EXPECT_EQ(seen.title, QStringLiteral("Tervin"));
}

// Qt's Russian translation is installed (qt6-translations-l10n) and loaded: the toolkit's own
// dialogs and the file dialogs' column captions speak Russian.
TEST(StartUp, ToolkitTextsAreRussian) {
    InitialiseFramework(*qApp);
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Date Modified"), QStringLiteral("Дата изменения"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Перейти к:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
}

// The pause blocks the thread: the splash must be on the screen, painted, when it starts.
TEST(StartUp, SplashIsPaintedBeforeThePause) {
    TZastav splash;
    splash.ShowNow();
    ASSERT_TRUE(splash.windowHandle()->isExposed());
    const QImage shown = splash.screen()->grabWindow(splash.winId()).toImage();
    const QImage picture = splash.Image1->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    for (QPoint at : {QPoint(225, 157), QPoint(40, 280), QPoint(400, 30)})
        EXPECT_EQ(shown.pixel(at + splash.Image1->pos()), picture.pixel(at)) << at.x() << "," << at.y();
}

TEST(StartUp, OrderAndPause) {
    std::vector<std::string> steps;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<TForm1> form1(CreateWindows(3, [&](const char *s) { steps.push_back(s); }));
    const qint64 ms = clock.elapsed();
    EXPECT_EQ(steps, (std::vector<std::string>{"Zastav", "Form1", "Form2", "Form3", "Form4", "hide", "destroy"}));
    EXPECT_GE(ms, 2000);
    EXPECT_LE(ms, 5000);  // the pause and the creation of four windows, under a sanitizer too
    EXPECT_EQ(Dam.DamType, DamType::Impervious);
    for (QWidget *w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), QStringLiteral("Zastav"));
}

// The real program under the offscreen platform: it starts, runs its message loop and keeps
// running until it is ended; the splash and the pause come before the main window.
// It starts, shows its window and runs, and says nothing in English on the terminal, even where
// the session names no runtime folder for the toolkit.
TEST(StartUp, RealExecutableStartsAndRuns) {
    QTemporaryDir tmp;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", tmp.path());
    program.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(TERVIN_EXE), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    EXPECT_FALSE(program.waitForFinished(4500)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(5000);
    const QString said = QString::fromUtf8(program.readAllStandardError() + program.readAllStandardOutput());
    EXPECT_FALSE(said.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,} [A-Za-z]{3,}")))) << said.toStdString();
}

// `tervin --help`, `--version` and a wrong option are answered on the console with no display:
// neither the offscreen platform nor an X display is given, so that starting the toolkit fails.
TEST(StartUp, CommandLineAnsweredWithoutADisplay) {
    struct Case {
        QStringList args;
        int status;
        QString out;  // the start of standard output
        QString err;
    };
    const QString usage = QStringLiteral("tervin — расчет фильтрации");
    const QString version = QStringLiteral("tervin %1\n").arg(QLatin1String(kProgramVersion));
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-help", "dam.csv"}, 0, usage, ""},
        {{"--version"}, 0, version, ""},
        {{"-version"}, 0, version, ""},
        {{"-x"}, 1, "", "tervin: неизвестный параметр «-x»\nСправка: tervin --help\n"},
        {{"--version", "--dam=\x1b"}, 1, "", "tervin: неизвестный параметр «--dam=\\x1B»\nСправка: tervin --help\n"},
        {{"-platform", "offscreen"}, 1, "", "tervin: неизвестный параметр «-platform»\nСправка: tervin --help\n"},
        {{"a.csv", "b.csv"},
         1,
         "",
         "tervin: лишний аргумент «b.csv»: открывается только один файл\nСправка: tervin --help\n"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(TERVIN_EXE), c.args);
        ASSERT_TRUE(program.waitForFinished(20000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << err.toStdString();
        EXPECT_EQ(err, c.err);
        if (c.out.isEmpty())
            EXPECT_EQ(out, QString());
        else
            EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
        if (c.out == usage) {
            for (const char *part : {"tervin ФАЙЛ.csv", "tervin --version", "tervin --help"})
                EXPECT_TRUE(out.contains(QString::fromUtf8(part))) << part;
        }
    }
    // A usage that standard output cannot take is a failure, with tervin-calc's status for it.
    QProcess full;
    full.setProcessEnvironment(env);
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(QStringLiteral(TERVIN_EXE), {"--help"});
    ASSERT_TRUE(full.waitForFinished(20000));
    EXPECT_EQ(full.exitCode(), 4);
}

}  // namespace
