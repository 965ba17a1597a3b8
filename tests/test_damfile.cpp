// Dam files, the menu bar and the results on the clipboard, driven through the main window.
#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstring>
#include <map>

#include "DefaultDam.h"
#include "ModalDriver.h"
#include "SemicolonFiles.h"
#include "app/Unit1.h"
#include "datafiles/DamFile.h"
#include "report/DamReport.h"
#include "seepage/DamInput.h"
#include "text/InputCaptions.h"
#include "input/Vvod.h"
#include "platform/NumText.h"
#include "text/Captions.h"

namespace {

struct App {
    App() : form1(dam, res, state, 0) { form1.Form2 = new TForm2(dam, state, &form1); }
    DamParams dam;
    SeepageResults res;
    AppState state;
    TForm1 form1;
};

void Write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool SameBits(const DamParams &a, const DamParams &b) {
    if (a.DamType != b.DamType) return false;
    for (const InputField &f : kInputFields)
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
        if (std::memcmp(&(a.*f.member), &(b.*f.member), sizeof(double)) != 0)
            return false;  // NOLINT(bugprone-suspicious-memory-comparison): the bits, -0 and NaN included, are what
                           // must match
    return true;
}

// A dam of type 6 whose numbers no short decimal text holds.
const QByteArray kDam6 =
    "type,CrestWidth,DamHeight,UpSlope,DownSlope,UpLevel,DownLevel,BodyK,ScreenThick,ScreenK,BlanketThick,"
    "BlanketLength,BlanketK,Layer1Thick,Layer1K,Layer2Thick,Layer2K,CutoffDepth,CutoffThick,CutoffK\n"
    "6,5.1000000000000001,5.3,2.5,2,4.4000000000000004,0.5,10.300000000000001,0.5,0.07,0.5,12.1,0.07,2.5,"
    "9.9,1.3,3.7,2.5,2,0.07\n";

}  // namespace

TEST(DamFile, MenuBarAboveTheDesignsControls) {
    App app;
    const int bar = app.form1.MenuBar->height();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(app.form1.size(), QSize(582, 452 + bar));
    EXPECT_EQ(app.form1.Client->geometry(), QRect(0, bar, 582, 452));
    EXPECT_EQ(app.form1.SpeedButton2->parentWidget(), app.form1.Client);
    QStringList titles;
    for (QAction *a : app.form1.MenuBar->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&Файл", "&Расчет", "&Справка"}));
    EXPECT_EQ(app.form1.OpenAction->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(app.form1.SaveAction->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(app.form1.CopyAction->shortcut(), QKeySequence("Ctrl+C"));
}

// The open dialog's list is Russian whatever the system's locale: the toolkit's own texts there
// follow the system's locale ("Dec" under the C locale) or lack a translation ("Folder").
TEST(DamFile, OpenDialogsListIsRussian) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    Write(dir.filePath("dam.csv"), kDam6);
    // Sizes as Russian says them: "байта" after 2 to 4 (not 12 to 14), "байт" otherwise.
    const struct {
        const char *name;
        int bytes;
        const char *size;
    } sizes[] = {{"a.csv", 22, "22 байта"}, {"b.csv", 12, "12 байт"}, {"c.csv", 2048, "2,0 КБ"}};
    for (const auto &f : sizes) Write(dir.filePath(f.name), QByteArray(f.bytes, 'x'));
    App app;
    app.form1.show();
    QApplication::setActiveWindow(&app.form1);
    std::map<QString, QStringList> rows;  // name: size, type, date
    WhenModal<QFileDialog>([&](QFileDialog *d) {
        d->setDirectory(dir.path());
        if (auto *tree = d->findChild<QTreeView *>("treeView")) {
            const QAbstractItemModel *model = tree->model();
            // The folder is read on a thread of the toolkit's.
            EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(tree->rootIndex()) == 5; }, 30000));
            // Each column wide enough for its texts: none is cut to "14.12.…".
            const QFontMetrics metrics(tree->font());
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r) {
                const QModelIndex name = model->index(r, 0, tree->rootIndex());
                for (int c = 1; c <= 3; ++c) {
                    const QString text = name.siblingAtColumn(c).data().toString();
                    rows[name.data().toString()] << text;
                    EXPECT_GE(tree->header()->sectionSize(c), metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth())
                        << text.toStdString();
                }
            }
        }
        d->reject();
    });
    QTest::keyClick(app.form1.Edits[0], Qt::Key_O, Qt::ControlModifier);
    const QLocale russian(QLocale::Russian);
    auto date = [&](const QString &name) {
        return russian.toString(QFileInfo(dir.filePath(name)).lastModified(), QLocale::ShortFormat);
    };
    EXPECT_EQ(rows["sub"], (QStringList{QString(), QStringLiteral("Папка"), date("sub")}));
    EXPECT_EQ(rows["dam.csv"], (QStringList{QStringLiteral("%1 байт").arg(kDam6.size()), QStringLiteral("Файл CSV"),
                                            date("dam.csv")}));
    EXPECT_FALSE(date("sub").contains(QRegularExpression("[A-Za-z]")));
    for (const auto &f : sizes) {
        ASSERT_EQ(rows[f.name].size(), 3) << f.name;
        EXPECT_EQ(rows[f.name][0], QString::fromUtf8(f.size)) << f.name;
    }
}

// Open, save, open again: the stored values bit for bit, the same results, the same bytes.
TEST(DamFile, RoundTripKeepsEveryBit) {
    QTemporaryDir dir;
    const QString first = dir.filePath("dam.csv"), second = dir.filePath("again.csv");
    Write(first, kDam6);
    App a;
    ASSERT_TRUE(a.form1.OpenDamFile(first));
    EXPECT_TRUE(a.state.CalcDone);
    EXPECT_EQ(a.dam.DamType, DamType::PerviousScreenBlanket);
    EXPECT_EQ(a.dam.CrestWidth, 5.1000000000000001);
    EXPECT_FALSE(a.form1.Edits[0]->text().isEmpty());
    ASSERT_TRUE(a.form1.SaveDamFile(second));
    EXPECT_EQ(Read(second), QByteArray::fromStdString(DamFileText(a.dam)));

    App b;
    ASSERT_TRUE(b.form1.OpenDamFile(second));
    EXPECT_TRUE(SameBits(a.dam, b.dam));
    for (const ResultField &r : kResultFields) EXPECT_EQ(a.res.*r.member, b.res.*r.member) << r.name;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.form1.Edits[i]->text(), b.form1.Edits[i]->text());
    const QString third = dir.filePath("third.csv");
    ASSERT_TRUE(b.form1.SaveDamFile(third));
    EXPECT_EQ(Read(third), Read(second));
}

// The input form offers the opened file's values (and type) until another file is opened.
TEST(DamFile, InputFormOffersTheOpenedValues) {
    QTemporaryDir dir;
    Write(dir.filePath("d.csv"), kDam6);
    App app;
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("d.csv")));
    QStringList shown;
    WhenModal<TForm2>([&](TForm2 *f) {
        for (QLineEdit *e : f->Edits) shown << e->text();
        EXPECT_EQ(f->SelectedType(), 6);
        f->SpeedButton1Click();
    });
    app.form1.SpeedButton2Click();
    ASSERT_EQ(shown.size(), kInputCount);
    EXPECT_EQ(shown[1], QString::fromStdString(numtext::FloatToStrG(5.3)));
    EXPECT_EQ(shown[15], QString::fromStdString(numtext::FloatToStrG(3.7)));
    EXPECT_TRUE(app.state.CalcDone);
}

TEST(DamFile, BadFilesChangeNothing) {
    QTemporaryDir dir;
    const QByteArray header =
        "type,CrestWidth,DamHeight,UpSlope,DownSlope,UpLevel,DownLevel,BodyK,ScreenThick,ScreenK,BlanketThick,"
        "BlanketLength,BlanketK,Layer1Thick,Layer1K,Layer2Thick,Layer2K,CutoffDepth,CutoffThick,CutoffK\n";
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;  // a part of the message
    } cases[] = {
        {"missing.csv", QByteArray(), "не удалось открыть файл"},
        {"empty.csv", "", "нет строки заголовка"},
        {"header.csv", header, "нет строки данных"},
        // A file of several dams opens as variants only when every one of them can be read and is accepted.
        {"second.csv", "type,CrestWidth\n1,2\n1,abc\n", "строка 3, столбец CrestWidth"},
        {"refused2.csv", "type,UpLevel\n1,2\n1,0\n", "не приняты: строка 3"},
        {"many.csv", "type\n" + QByteArray("1\n").repeated(1001), "строка 1002: в файле больше 1000 строк данных"},
        {"column.csv", "type,Width\n1,2\n", "строка 1: неизвестный столбец «Width»"},
        {"cell.csv", "type,CrestWidth\n\n1,abc\n", "строка 3, столбец CrestWidth"},
        {"type.csv", "type\n9\n", "строка 2, столбец type"},
        {"quote.csv", "type\n\"1\n", "строка 2"},
        {"refused.csv", "type,UpLevel\n1,0\n", "не приняты"},
        // The blanket margin of a slope near the largest double overflows: refused, never saved.
        {"overflow.csv", "type,DownSlope,DamHeight\n2,1e308,0.5\n", "Ошибка ввода данных!"},
        {"nan.csv", "type,UpSlope,DownSlope,UpLevel\n1,1e308,1e308,-1\n", "Ошибка ввода данных!"},
    };
    App app;
    Write(dir.filePath("good.csv"), kDam6);
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("good.csv")));
    const DamParams dam = app.dam;
    const SeepageResults res = app.res;
    const QString field = app.form1.Edits[2]->text();
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        if (std::strcmp(c.name, "missing.csv") != 0) Write(path, c.bytes);
        BoxSeen seen;
        AnswerNextBox(&seen);
        EXPECT_FALSE(app.form1.OpenDamFile(path)) << c.name;
        EXPECT_TRUE(seen.text.contains(QString::fromUtf8(c.message))) << c.name << ": " << seen.text.toStdString();
        EXPECT_TRUE(seen.text.contains(path)) << c.name;
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_TRUE(SameBits(app.dam, dam)) << c.name;
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the same bits are the point (no padding)
        EXPECT_EQ(std::memcmp(&app.res, &res, sizeof res), 0)
            << c.name;  // NOLINT(bugprone-suspicious-memory-comparison): the bits, -0 and NaN included, are what must
                        // match
        EXPECT_EQ(app.form1.Edits[2]->text(), field) << c.name;
        EXPECT_TRUE(app.state.CalcDone);
    }
}

// A pipe or a device is no document: opening and saving refuse it at once, so that the window
// never waits for the other end of a pipe, and the pipe stays a pipe.
TEST(DamFile, OnlyRegularFilesAreOpenedAndSaved) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    App app;
    Write(dir.filePath("good.csv"), kDam6);
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("good.csv")));
    const DamParams dam = app.dam;
    for (const QString &path : {fifo, QStringLiteral("/dev/null")}) {
        const std::function<bool()> actions[] = {[&] { return app.form1.OpenDamFile(path); },
                                                 [&] { return app.form1.SaveDamFile(path); },
                                                 [&] { return app.form1.SaveReport(path); }};
        for (const auto &action : actions) {
            bool done = true;
            const BoxSeen seen = BoxDuring([&] { done = action(); });
            EXPECT_FALSE(done) << path.toStdString();
            EXPECT_EQ(seen.text, QStringLiteral("«%1» — не обычный файл!").arg(path));
        }
    }
    EXPECT_TRUE(SameBits(app.dam, dam));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Whatever the completion makes of the largest values a file may hold, a saved file opens again
// to the same bits.
TEST(DamFile, CompletionEdgesRoundTrip) {
    QTemporaryDir dir;
    const char *files[] = {
        "type,DownSlope,DamHeight\n2,1e307,0.5\n",
        "type,UpSlope,DownSlope,UpLevel\n1,-1.7e308,1.7e308,1\n",
        "type,CrestWidth,ScreenThick\n2,1.7e308,-1.7e308\n",
        "type,BlanketLength,DownSlope\n6,1.7e308,1.7e308\n",
        "type,DownSlope\n1,4.9e-324\n",
    };
    for (const char *bytes : files) {
        SCOPED_TRACE(bytes);
        Write(dir.filePath("in.csv"), bytes);
        // Refusals and the computation's faults alike answer with a message box.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        answer.start(10);
        App a;
        ASSERT_TRUE(a.form1.OpenDamFile(dir.filePath("in.csv")));
        for (const InputField &f : kInputFields) EXPECT_TRUE(std::isfinite(a.dam.*f.member)) << f.name;
        ASSERT_TRUE(a.form1.SaveDamFile(dir.filePath("out.csv")));
        App b;
        ASSERT_TRUE(b.form1.OpenDamFile(dir.filePath("out.csv")));
        EXPECT_TRUE(SameBits(a.dam, b.dam));
    }
}

// "Открыть данные…" reads a spreadsheet's ";" file with decimal commas as the batch does, and
// refuses a mixed one with the batch's line and column; saving writes commas and points again.
TEST(DamFile, SemicolonFilesFromASpreadsheet) {
    QTemporaryDir dir;
    for (const semicolontest::DamText &t : semicolontest::DamTexts()) {
        SCOPED_TRACE(t.name);
        App app;
        const QString path = dir.filePath("dam.csv");
        Write(path, QByteArray::fromStdString(t.text));
        bool opened = false;
        const BoxSeen seen = BoxDuring([&] { opened = app.form1.OpenDamFile(path); });
        EXPECT_EQ(opened, !*t.problem) << seen.text.toStdString();
        if (*t.problem) {
            EXPECT_TRUE(seen.text.contains(QString::fromUtf8(t.problem))) << seen.text.toStdString();
            EXPECT_TRUE(seen.text.contains(path));
            EXPECT_FALSE(app.state.CalcDone);
            continue;
        }
        if (!opened) continue;
        EXPECT_EQ(app.dam.DamType, DamTypeFromNumber(3));
        EXPECT_EQ(app.dam.CrestWidth, 5.5);
        EXPECT_EQ(app.dam.BodyK, 12.25);
        EXPECT_TRUE(app.state.CalcDone);
        const QString saved = dir.filePath("saved.csv");
        ASSERT_TRUE(app.form1.SaveDamFile(saved));
        const QByteArray bytes = Read(saved);
        EXPECT_EQ(bytes, QByteArray::fromStdString(DamFileText(app.dam)));
        EXPECT_TRUE(bytes.startsWith("type,CrestWidth,")) << bytes.toStdString();
        EXPECT_FALSE(bytes.contains(';'));
    }
}

// A name that is not valid UTF-8 (from another system's disk) opens by its bytes, as the command
// line gives them; the message shows it with replacement marks.
TEST(DamFile, ANameThatIsNotUtf8OpensByItsBytes) {
    QTemporaryDir dir;
    const std::string raw = dir.path().toStdString() +
                            "/\xE4"
                            "am\xFF.csv";
    {
        std::FILE *f = std::fopen(raw.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("type,BodyK\n3,12\n", f);
        std::fclose(f);
    }
    App app;
    const QString shown = QString::fromLocal8Bit(raw.c_str());
    EXPECT_TRUE(app.form1.OpenDamFile(shown, raw));
    EXPECT_EQ(app.dam.BodyK, 12);
    EXPECT_TRUE(app.state.CalcDone);
    App other;
    const BoxSeen seen =
        BoxDuring([&] { EXPECT_FALSE(other.form1.OpenDamFile(shown)); });  // the decoded name is another
    EXPECT_TRUE(seen.text.contains(QStringLiteral("\uFFFD"))) << seen.text.toStdString();
    std::remove(raw.c_str());  // the toolkit's folder listing cannot name it
}

TEST(DamFile, SavingBeforeAnyInputWarnsAndWritesNothing) {
    QTemporaryDir dir;
    App app;
    BoxSeen seen;
    AnswerNextBox(&seen);
    EXPECT_FALSE(app.form1.SaveDamFile(dir.filePath("x.csv")));
    EXPECT_EQ(seen.text, QStringLiteral("Исходные данные не введены: сохранять нечего!"));
    EXPECT_FALSE(QFile::exists(dir.filePath("x.csv")));
}

TEST(DamFile, ResultsGoToTheClipboardAsATable) {
    QTemporaryDir dir;
    Write(dir.filePath("d.csv"), kDam6);
    App app;
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("d.csv")));
    app.form1.CopyAction->trigger();
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[5].isEmpty());
    for (int i = 0; i < 5; ++i) {
        const QStringList cells = lines[i].split('\t');
        ASSERT_EQ(cells.size(), 2) << lines[i].toStdString();
        EXPECT_EQ(cells[0], QString::fromUtf8(kShownResults[i].caption));
        EXPECT_EQ(cells[1], app.form1.Edits[i]->text().trimmed());
    }
}

namespace {

// The text of a PDF as pdftotext reads it, in reading order; empty when pdftotext is missing.
QString PdfText(const QString &path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A line of the report's text with its runs of spaces made one.
QString Simplified(const QString &text) { return text.simplified(); }

}  // namespace

// The report holds the type, the inputs that the type uses with their labels, units and values
// as the form shows them, and the five results as the main window shows them: the rows of kDam6
// written out by hand.
TEST(DamReport, PageHoldsInputsAndResultsAsFormatted) {
    QTemporaryDir dir;
    Write(dir.filePath("d.csv"), kDam6);
    App app;
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("d.csv")));
    const QString pdf = dir.filePath("report.pdf");
    ASSERT_TRUE(app.form1.SaveReport(pdf));
    const QString text = PdfText(pdf);
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed (tools/install-deps.sh installs it)";
    QStringList lines;
    for (const QString &l : text.split('\n')) lines << Simplified(l);
    auto hasLine = [&](const char *want) {
        for (const QString &l : lines)
            if (l.contains(QString::fromUtf8(want))) return true;
        return false;
    };
    for (const char *row : {
             "Тип плотины 6: Плотина на водопроницаемом основании с экраном и понуром",
             "Ширина гребня плотины 5.1 м",
             "Высота плотины по центру 5.3 м",
             "Заложение верхового (мокрого) откоса 2.5 1:m",
             "Заложение низового (сухого) откоса 2 1:m",
             "Превышение верхнего бъефа над основанием плотины 4.4 м",
             "Превышение нижнего бъефа над основанием плотины 0.5 м",
             "Коэффициент фильтрации тела плотины 10.3 м/сут.",
             "Мощность экрана плотины 0.5 м",
             "Коэффициент фильтрации экрана плотины 0.07 м/сут.",
             "Мощность понура плотины 0.5 м",
             "Длина понура плотины 12.1 м",
             "Коэффициент фильтрации понура плотины 0.07 м/сут.",
             "Мощность первого слоя грунтов основания 2.5 м",
             "Коэффициент фильтрации первого слоя грунтов 9.9 м/сут.",
             "Мощность второго слоя грунтов основания 1.3 м",
             "Коэффициент фильтрации второго слоя грунтов 3.7 м/сут.",
             "Выход пъезометрической кривой на поверхность низового откоса 0.521 м",
             "Выход пъезометрической кривой на поверхность верхового откоса 1.555 м",
             "Фильтрационный расход через тело плотины 0.456 м3/сут.",
             "Фильтрационный расход под телом плотины 2.068 м3/сут.",
             "Общий фильтрационный расход через плотину 2.525 м3/сут.",
         })
        EXPECT_TRUE(hasLine(row)) << row;
    // Type 6 has no cutoff.
    EXPECT_FALSE(hasLine("зуба плотины"));
    EXPECT_TRUE(hasLine(QDate::currentDate().toString("dd.MM.yyyy").toUtf8().constData()));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString about = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(about.contains(QRegularExpression("Pages:\\s+1\\n"))) << about.toStdString();
    EXPECT_TRUE(about.contains("(A4)")) << about.toStdString();
}

// A meaningless section's report carries the plausibility warning above its results; a clay
// dam's discharges, which the fields round to 0.000, keep their significant digits.
TEST(DamReport, PlausibilityBoxAndSmallValues) {
    QTemporaryDir dir;
    struct Case {
        const char *file;
        const char *inBox;   // a part of the warning box, or empty for none
        const char *qtotal;  // the total discharge as the report writes it
    };
    const Case cases[] = {
        {"type,UpLevel\n1,10\n", "Внимание! Результаты не имеют физического смысла: верхний бьеф выше гребня",
         "-3333316.534"},
        {"type,BodyK\n1,0.0001\n", "", "0.00005977"},
        {"type\n1\n", "", "5.977"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Write(dir.filePath("d.csv"), c.file);
        App app;
        ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("d.csv")));
        ASSERT_TRUE(app.form1.SaveReport(dir.filePath("r.pdf")));
        const QString text = Simplified(PdfText(dir.filePath("r.pdf")));
        if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed (tools/install-deps.sh installs it)";
        if (*c.inBox) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.inBox))) << text.toStdString();
            EXPECT_LT(text.indexOf(QStringLiteral("Внимание!")),
                      text.indexOf(QStringLiteral("Выход пъезометрической")));
        } else {
            EXPECT_FALSE(text.contains(QStringLiteral("Внимание!"))) << text.toStdString();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Общий фильтрационный расход через плотину ") + c.qtotal))
            << text.toStdString();
    }
}

TEST(DamReport, NeedsAComputation) {
    QTemporaryDir dir;
    App app;
    BoxSeen seen;
    AnswerNextBox(&seen);
    EXPECT_FALSE(app.form1.SaveReport(dir.filePath("r.pdf")));
    EXPECT_EQ(seen.text, QStringLiteral("Расчет не выполнен!"));
    EXPECT_FALSE(QFile::exists(dir.filePath("r.pdf")));
}

// tervin-calc writes the same report without a display, and pictures by their extension.
TEST(DamReport, CommandLineWritesTheSameReportAndFormats) {
    QTemporaryDir dir;
    DamParams dam = testdam::DefaultDam(7);
    Write(dir.filePath("d.csv"), QByteArray::fromStdString(DamFileText(dam)));
    App app;
    ASSERT_TRUE(app.form1.OpenDamFile(dir.filePath("d.csv")));
    ASSERT_TRUE(app.form1.SaveReport(dir.filePath("window.pdf")));

    QProcess calc;
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start(QStringLiteral(TERVIN_CALC_EXE),
               {"--type", "7", "--report", dir.filePath("calc.pdf"), "--picture", dir.filePath("s.svg")});
    ASSERT_TRUE(calc.waitForFinished(60000));
    EXPECT_EQ(calc.exitCode(), 0) << calc.readAll().toStdString();
    QFile svg(dir.filePath("s.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_FALSE(svg.peek(1 << 20).contains("Generated with Qt"));  // nothing in English
    QXmlStreamReader xml(&svg);
    int texts = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
            ++texts;
            // Other programs know no substitutes for the windows' font names.
            EXPECT_EQ(xml.attributes().value("font-family").toString(), QStringLiteral("Arial"));
        }
    EXPECT_FALSE(xml.hasError());
    EXPECT_GT(texts, 10);
    const QString calcText = PdfText(dir.filePath("calc.pdf"));
    if (calcText.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    // The window's report names the dam file its data came from; the command line's has none.
    const QString windowText = PdfText(dir.filePath("window.pdf"));
    const QString fileLine = QStringLiteral("Файл исходных данных:");
    EXPECT_TRUE(windowText.contains(QRegularExpression(fileLine + QStringLiteral(" +d\\.csv")))) << windowText.toStdString();
    EXPECT_FALSE(calcText.contains(fileLine));
    auto lines = [&fileLine](const QString &text) {
        QStringList out;
        for (const QString &line : text.split(u'\n'))
            if (!line.simplified().isEmpty() && !line.contains(fileLine)) out << line.simplified();
        return out;
    };
    EXPECT_EQ(lines(calcText), lines(windowText));

    for (const char *name : {"p.png", "p.PNG", "p.bmp", "p.dat"}) {
        calc.start(QStringLiteral(TERVIN_CALC_EXE), {"--type", "1", "--picture", dir.filePath(name)});
        ASSERT_TRUE(calc.waitForFinished(60000));
        EXPECT_EQ(calc.exitCode(), 0);
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray head = f.read(4);
        EXPECT_TRUE(QString(name).toLower().endsWith("png") ? head == QByteArray("\x89PNG") : head.startsWith("BM"))
            << name;
    }
}
