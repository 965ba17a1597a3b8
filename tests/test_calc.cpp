// tervin-calc: results as the main window shows them, JSON, the command line's checks and statuses.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <unistd.h>
#include <string>

#include "CalcTestRun.h"
#include "datafiles/Csv.h"
#include "calc/Sweep.h"
#include "datafiles/UserText.h"
#include "platform/NumText.h"
#include "text/Version.h"

namespace {

using calctest::Calc;
using calctest::CalcLine;
using calctest::Exe;

QJsonObject JsonObject(const std::string &text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

TEST(Calc, DefaultsPrintTheFiveResults) {
    const CalcRun run = CalcLine("");
    EXPECT_EQ(run.status, kCalcOk);
    EXPECT_NE(run.out.find("низового откоса, м       1.306"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("через плотину, м3/сут.       5.977"), std::string::npos) << run.out;
}

TEST(Calc, JsonHoldsExactResults) {
    const CalcRun run = CalcLine("--type 6 --json");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    const QJsonObject o = JsonObject(run.out);
    EXPECT_EQ(o.value("PlotXmax").toDouble(), 50);
    EXPECT_NEAR(o.value("QTotal").toDouble(), 3.252, 0.0005);
    // The text must read back to the very double the computation produced.
    const std::string text = run.out.substr(run.out.find("\"QBody\":") + 8);
    EXPECT_EQ(numtext::StrToFloatC(text.substr(0, text.find_first_of(",}"))), o.value("QBody").toDouble());
}

// The plausibility warning: standard error, "plausibility" in JSON, the last column of rows; the
// numbers and the status stay the formulas' own.
TEST(Calc, PlausibilityInEveryOutput) {
    const std::string meaningless = "Результаты не имеют физического смысла: верхний бьеф выше гребня плотины";
    const CalcRun fine = CalcLine("--type 3 --json");
    ASSERT_EQ(fine.status, kCalcOk) << fine.err;
    EXPECT_TRUE(JsonObject(fine.out).value("plausibility").isNull()) << fine.out;
    EXPECT_EQ(fine.err, "");

    const CalcRun text = CalcLine("--UpLevel 10");
    EXPECT_EQ(text.status, kCalcOk);
    EXPECT_NE(text.out.find("-3333316.534"), std::string::npos) << text.out;
    EXPECT_EQ(text.err.rfind(meaningless, 0), 0u) << text.err;

    const CalcRun json = CalcLine("--UpLevel 10 --json");
    EXPECT_EQ(json.status, kCalcOk);
    const QJsonObject o = JsonObject(json.out);
    EXPECT_EQ(o.value("QBody").toDouble(), -3333316.5340729696);
    EXPECT_EQ(o.value("plausibility").toString().toStdString().rfind(meaningless, 0), 0u) << json.out;

    // A sweep across the crest: the rows below it are sound, those above are flagged.
    const CalcRun csv = CalcLine("--sweep UpLevel=4:6:1");
    EXPECT_EQ(csv.status, kCalcOk) << csv.err;
    std::vector<CsvRecord> rows;
    CsvError error;
    ASSERT_TRUE(ParseCsv(csv.out, rows, error)) << error.message;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].fields.back(), "plausibility");
    EXPECT_EQ(rows[0].fields[rows[0].fields.size() - 2], "status");
    EXPECT_EQ(rows[1].fields.back(), "");
    EXPECT_EQ(rows[2].fields.back(), "");
    EXPECT_EQ(rows[3].fields.back().rfind(meaningless, 0), 0u) << rows[3].fields.back();

    const CalcRun rowsJson = CalcLine("--sweep UpLevel=4:6:1 --json");
    const QJsonArray array = QJsonDocument::fromJson(QByteArray::fromStdString(rowsJson.out)).array();
    ASSERT_EQ(array.size(), 3);
    EXPECT_TRUE(array[0].toObject().value("plausibility").isNull());
    EXPECT_TRUE(array[2].toObject().value("plausibility").toString().startsWith(QString::fromStdString(meaningless)));
}

// A completed input that overflows is refused as the form refuses a text that is no number, and
// no output of any mode carries "inf" or "nan".
TEST(Calc, NoNonFiniteNumberInAnyOutput) {
    const std::string file = testing::TempDir() + "tervin-nonfinite-" + std::to_string(::getpid()) + ".csv";
    std::ofstream(file) << "type,UpSlope,DownSlope,UpLevel\n1,2.5,1e308,4.5\n1,1e308,1e308,-1\n6,2.5,1e308,4.5\n";
    struct Case {
        std::string line;
        int status;
    };
    const Case cases[] = {
        {"--type 1 --DownSlope 1e308", kCalcRefused},
        {"--type 1 --DownSlope 1e308 --json", kCalcRefused},
        {"--type 1 --UpSlope 1e308 --DownSlope 1e308 --UpLevel -1 --json", kCalcRefused},
        {"--type 1 --DownSlope 1e308 --sweep CrestWidth=5:6:1 --json", kCalcSomeFailed},
        {"--type 1 --DownSlope 1e308 --sweep CrestWidth=5:6:1", kCalcSomeFailed},
        {"--batch " + file + " --json", kCalcSomeFailed},
        {"--batch " + file, kCalcSomeFailed},
    };
    const std::regex nonFinite("\\b(inf|nan|infinity)\\b", std::regex::icase);
    for (const Case &c : cases) {
        const CalcRun run = CalcLine(c.line);
        EXPECT_EQ(run.status, c.status) << c.line << "\n" << run.err;
        EXPECT_FALSE(std::regex_search(run.out, nonFinite)) << c.line << "\n" << run.out;
        EXPECT_NE((run.out + run.err).find("Ошибка ввода данных!"), std::string::npos) << c.line << "\n" << run.out;
    }
    std::remove(file.c_str());
}

// Every command line gets its status and its own Russian message; with --json every answer,
// a failure too, is one JSON object on standard output; every output is valid UTF-8.
TEST(Calc, CommandLineTable) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;  // a part of standard error, or of standard output for a run that writes none
    };
    auto a = calctest::Args;
    const Case cases[] = {
        {a("--type=6 --json"), kCalcOk, "\"QTotal\":3.2517347570673634,"},
        {a("--help --json"), kCalcUsage, "--help выводит справку текстом"},
        {a("-type 6 -json"), kCalcOk, "\"QTotal\":3.2517347570673634,"},
        {a("--DownLevel -0.5 --json"), kCalcOk, "нижний бьеф ниже основания плотины"},
        {a("--type 6 --BlanketLength 0 --json"), kCalcRefused, "Ошибка ввода данных понура!"},
        {a("--DamHeight 0"), kCalcRefused, "Ошибка ввода данных по дамбе!"},
        {a("--type 3 --Layer2Thick 5 --json"), kCalcRefused, "Ошибка ввода данных второго слоя!"},
        {a("--type 4 --CutoffDepth 0 --json"), kCalcFault, "Floating point division by zero"},
        // The curve table keeps the computation's fault rules: no "-nan" in the output.
        {a("--DownLevel 1e9 --curve --points 7 --json"), kCalcFault, "Invalid floating point operation"},
        {a("--DownLevel 1e9 --curve --points 7"), kCalcFault, "Invalid floating point operation"},
        // A dam too large to draw still has its five results when no picture is asked for.
        {a("--CrestWidth 1.6e9 --json"), kCalcOk, "Размеры плотины слишком велики для построения рисунка!"},
        {a("--CrestWidth 1.6e9 --curve --json"), kCalcOk, "Размеры плотины слишком велики"},
        {a("--json --batch /nonexistent-folder/cases.csv"), kCalcNoInput, "Нет такого файла или папки"},
        {a("--json --batch /"), kCalcNoInput, "Это папка"},
        {a("--json --out /nonexistent-folder/out.csv"), kCalcFileError, "Нет такого файла или папки"},
        {a("--json --out /"), kCalcFileError, "Это папка"},
        // Options: unknown, without a value, repeated, or without effect in the mode.
        {a("--Bogus 1 --json"), kCalcUsage, "неизвестный параметр «--Bogus»"},
        {a("--json -platform xcb"), kCalcUsage, "неизвестный параметр «-platform»"},
        {a("-reverse"), kCalcUsage, "неизвестный параметр «-reverse»"},
        {a("--json extra"), kCalcUsage, "лишний аргумент «extra»"},
        {a("--json --type"), kCalcUsage, "после --type нет значения"},
        {a("--json --CrestWidth --DamHeight 5"), kCalcUsage, "после --CrestWidth нет значения: «--DamHeight»"},
        {{"--out", "", "--json"}, kCalcUsage, "у --out пустое имя файла"},
        {a("--json=1"), kCalcUsage, "--json не принимает значения"},
        {a("--type 3 --type 4 --json"), kCalcUsage, "--type задан дважды"},
        {a("--out a.csv --out=b.csv"), kCalcUsage, "--out задан дважды"},
        {a("--sweep BodyK=1:2:1 --sweep BodyK=1:3:1"), kCalcUsage, "--sweep задан дважды"},
        {a("--batch a.csv --batch b.csv"), kCalcUsage, "--batch задан дважды"},
        {a("--batch a.csv --type 3 --json"), kCalcUsage, "--type не действует вместе с --batch"},
        {a("--batch a.csv --BodyK 3"), kCalcUsage, "--BodyK не действует вместе с --batch"},
        {a("--batch a.csv --points 3"), kCalcUsage, "--points задается только вместе с --curve"},
        {a("--points 3"), kCalcUsage, "--points задается только вместе с --curve"},
        {a("--size 200x200"), kCalcUsage, "--size задается только вместе с --picture"},
        {a("--curve --picture x.bmp"), kCalcUsage, "--picture задается только для одной плотины"},
        {a("--curve --sweep BodyK=1:2:1"), kCalcUsage,
         "--batch, --sweep, --curve и --monte-carlo нельзя задавать вместе"},
        {a("--batch a.csv --report r.pdf"), kCalcUsage, "--report задается только для одной плотины"},
        {a("--BodyK 5 --sweep BodyK=1:2:1"), kCalcUsage, "--BodyK задан и отдельно, и в --sweep"},
        // Numbers: one grammar; a number beyond a double is called so.
        {a("--type 3.0 --json"), kCalcOk, "\"QTotal\":12.723205852584677,"},
        {a("--type +3"), kCalcOk, "под телом плотины, м3/сут.       6.746"},
        {a("--curve --points 50.0"), kCalcOk, "\n11.522744000000031,4.458602204637682\r\n11.250000000000028,4.5\r\n"},
        {a("--type 3.5 --json"), kCalcUsage, "--type «3.5»: тип плотины должен быть целым числом от 1 до 7"},
        {a("--type 8"), kCalcUsage, "тип плотины должен быть целым числом от 1 до 7"},
        {a("--BodyK abc --json"), kCalcUsage, "значение --BodyK: «abc» не является числом"},
        {a("--CrestWidth 1e-400"), kCalcUsage, "значение --CrestWidth: «1e-400» вне диапазона чисел"},
        {a("--CrestWidth 1e309 --json"), kCalcUsage, "«1e309» вне диапазона чисел"},
        {a("--curve --points 1"), kCalcUsage, "--points «1»: число точек"},
        {a("--sweep CrestWidth=0:99999.9999995:1"), kCalcUsage, "не более 100000"},
        {a("--sweep CrestWidth=0:1e400:1"), kCalcUsage, "«1e400» вне диапазона чисел"},
        {a("--sweep Bogus=0:1:1 --json"), kCalcUsage, "неизвестный параметр «Bogus»"},
        {a("--sweep BodyK=0:1"), kCalcUsage, "ИМЯ=ОТ:ДО:ШАГ"},
        // What the user typed is quoted with its control characters escaped and its invalid bytes replaced.
        {{"--BodyK", "a\x1b[2Jb\xff", "--json"}, kCalcUsage, "«a\\x1B[2Jb\xEF\xBF\xBD»"},
        {{"--\xc3\x28\x07", "--json"}, kCalcUsage, "«--\xEF\xBF\xBD(\\x07»"},
        {{"--BodyK", std::string(5000, '7') + "x", "--json"}, kCalcUsage, "777…» не является числом"},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &arg : c.args) shown += Printable(arg) + " ";
        SCOPED_TRACE(shown);
        const CalcRun run = Calc(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        ASSERT_FALSE(c.message.empty()) << "an empty text is found in any output";
        EXPECT_NE((run.err.empty() ? run.out : run.err).find(c.message), std::string::npos) << run.err << run.out;
        EXPECT_TRUE(IsValidUtf8(run.out) && IsValidUtf8(run.err));
        EXPECT_LT(run.err.size(), 400u) << "what the user gave is quoted, not echoed whole";
        for (const char *english :
             {"Unknown", "Missing", "QFSFileEngine", "QStandardPaths", "No such", "Is a directory"})
            EXPECT_EQ(run.err.find(english), std::string::npos) << run.err;
        const bool json = std::find(c.args.begin(), c.args.end(), "--json") != c.args.end();
        if (!json) continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out;
        if (c.status != kCalcOk) {
            const QJsonObject o = doc.object();
            const QString text = o.value(o.contains("warning") ? "warning" : "error").toString();
            EXPECT_FALSE(text.isEmpty()) << run.out;
            EXPECT_NE(run.err.find(text.toStdString()), std::string::npos) << run.out;
        }
    }
}

TEST(Calc, APictureExtentFaultWithoutAPictureIsAWarning) {
    const CalcRun run = CalcLine("--CrestWidth 1.6e9 --json");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    const QJsonObject o = JsonObject(run.out);
    EXPECT_GT(o.value("QTotal").toDouble(), 0);
    EXPECT_TRUE(o.value("PlotXmax").isNull());
    EXPECT_EQ(o.value("warning").toString().toStdString(), kExtentsTooLargeMessage);
    const CalcRun human = CalcLine("--CrestWidth 1.6e9");
    EXPECT_EQ(human.status, kCalcOk);
    EXPECT_NE(human.out.find("Общий фильтрационный расход"), std::string::npos);
    EXPECT_EQ(human.err, std::string(kExtentsTooLargeMessage) + "\n");
    // Asked for, the picture cannot be drawn: the fault stays an error.
    const std::string path = testing::TempDir() + "tervin-too-large.bmp";
    std::remove(path.c_str());
    const CalcRun picture = Exe("--CrestWidth 1.6e9 --picture " + path + " --json");
    EXPECT_EQ(picture.status, kCalcFault);
    EXPECT_EQ(JsonObject(picture.out).value("error").toString().toStdString(), kExtentsTooLargeMessage);
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST(Calc, AsStoredSkipsTheFormsCompletion) {
    // Layers are not cleared for type 1 and the margin of 10 stays: the picture grows.
    const CalcRun stored = CalcLine("--as-stored --json");
    const QJsonObject o = JsonObject(stored.out);
    EXPECT_EQ(o.value("PlotXmax").toDouble(), 50);
    EXPECT_EQ(o.value("PlotYmin").toDouble(), -3);
    const CalcRun refusedOtherwise = CalcLine("--DamHeight 0 --as-stored --json");
    EXPECT_EQ(refusedOtherwise.status, kCalcOk) << refusedOtherwise.out;
}

TEST(Sweep, CountsWithoutOverflowAndHoldsTheBound) {
    std::size_t count = 0;
    EXPECT_FALSE(SweepCount(-1e308, 1e308, 1e304, count));
    EXPECT_EQ(count, 20001u);
    SweepRange wide{nullptr, -1e308, 1e308, 1e304, count};
    EXPECT_EQ(wide.Value(0), -1e308);
    EXPECT_EQ(wide.Value(10000), 0);
    EXPECT_EQ(wide.Value(20000), 1e308);
    EXPECT_FALSE(SweepCount(0, 99999, 1, count));
    EXPECT_EQ(count, 100000u);
    EXPECT_TRUE(SweepCount(0, 100000, 1, count));
    EXPECT_TRUE(SweepCount(0, 99999.9999995, 1, count));  // TO to a millionth of a step: 100,001 values
    EXPECT_TRUE(SweepCount(0, 1, 1e-300, count));
    EXPECT_TRUE(SweepCount(1e308, -1e308, 1e-300, count));
    EXPECT_TRUE(SweepCount(0, 1e308, -1, count));
}

// What only the process shows: the toolkit, standard output, the exit status.
TEST(Calc, ExecutableAnswersForItself) {
    EXPECT_EQ(Exe("--type 2").status, 0);
    EXPECT_EQ(Exe("--DamHeight 0").status, 2);
    EXPECT_EQ(Exe("--type 4 --CutoffDepth 0").status, 3);
    EXPECT_EQ(Exe("--nonsense").status, 1);
    EXPECT_EQ(Exe("--size 5x5 --picture x.bmp").status, 1);
    EXPECT_EQ(Exe("--picture /nonexistent-folder/x.bmp").status, 4);
    EXPECT_EQ(Exe("--report /nonexistent-folder/r.pdf").status, 4);

    // Standard output that cannot take the text is a failure, not a success.
    const CalcRun version = Exe("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("tervin-calc ") + kProgramVersion + "\n");
    for (const char *args : {"--type 6", "--sweep BodyK=1:200:1 --json", "--help", "--version"}) {
        const CalcRun full = Exe(args, "", "/dev/full");
        EXPECT_EQ(full.status, kCalcFileError) << args;
        EXPECT_NE(full.err.find("Не удалось записать стандартный вывод: Нет места на диске"), std::string::npos)
            << full.err;
    }

    // The toolkit's own options are no options here, in picture mode least of all, and no
    // display setting or missing runtime folder makes it speak.
    const std::string bmp = testing::TempDir() + "tervin-toolkit.bmp";
    for (const char *args : {"-platform xcb", "-style fusion", "-reverse", "-qwindowgeometry 10x10"}) {
        const CalcRun run = Exe(std::string(args) + " --picture " + bmp);
        EXPECT_EQ(run.status, kCalcUsage) << args;
        EXPECT_NE(run.err.find("неизвестный параметр"), std::string::npos) << run.err;
    }
    const CalcRun offscreen =
        Exe("-picture " + bmp + " -size 300x200", "env -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=xcb DISPLAY=:99999");
    EXPECT_EQ(offscreen.status, kCalcOk);
    EXPECT_EQ(offscreen.err, "");
    EXPECT_EQ(calctest::ReadAll(bmp).substr(0, 2), "BM");
}

// Out of memory is a message and a status. The sanitizers reserve more address space than any
// limit that would show it.
TEST(Calc, OutOfMemoryIsAStatus) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#else
    // An SVG is drawn as vectors, but beside a raster copy: without memory for that, not an empty page.
    for (const char *name : {"tervin-huge.bmp", "tervin-huge.svg"}) {
        SCOPED_TRACE(name);
        const std::string path = testing::TempDir() + name;
        const CalcRun run = Exe("--type 7 --size 10000x10000 --picture " + path + " --json", "ulimit -v 600000;");
        EXPECT_EQ(run.status, kCalcNoMemory) << run.err;
        EXPECT_EQ(run.err, "Не хватило памяти\n");
        EXPECT_EQ(run.out, "{\"error\":\"Не хватило памяти\"}\n");
        EXPECT_FALSE(std::ifstream(path).good());
    }
#endif
}

TEST(Calc, PictureWithoutADisplay) {
    const std::string path = testing::TempDir() + "tervin-picture.bmp";
    ASSERT_EQ(Exe("--type 6 --size 800x600 --picture " + path).status, 0);
    const std::string bmp = calctest::ReadAll(path);
    ASSERT_GE(bmp.size(), 30u);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bmp[i]); };
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(byte(18) | byte(19) << 8, 800 - 6);       // the window less the panel's bevels
    EXPECT_EQ(byte(22) | byte(23) << 8, 600 - 65 - 6);  // and less the button panel
    EXPECT_EQ(byte(28), 24);
}

}  // namespace
