// tervin-calc: results as the main window shows them, JSON, warnings, faults and exit statuses.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <string>

#include "TervinCalc.h"
#include "platform/NumText.h"

namespace {

CalcRun Calc(const QString &line) { return RunCalc(line.split(' ', Qt::SkipEmptyParts)); }

TEST(Calc, DefaultsPrintTheFiveResults) {
    const CalcRun run = Calc("");
    EXPECT_EQ(run.status, kCalcOk);
    EXPECT_NE(run.out.find("низового откоса, м       1.306"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("через плотину, м3/сут.       5.977"), std::string::npos) << run.out;
}

TEST(Calc, JsonHoldsExactResults) {
    const CalcRun run = Calc("--type 6 --json");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(o.value("PlotXmax").toDouble(), 50);
    EXPECT_NEAR(o.value("QTotal").toDouble(), 3.252, 0.0005);
    // The text must read back to the very double the computation produced.
    const std::string text = run.out.substr(run.out.find("\"QBody\":") + 8);
    EXPECT_EQ(numtext::StrToFloatC(text.substr(0, text.find_first_of(",}"))), o.value("QBody").toDouble());
}

TEST(Calc, StatusesAndMessages) {
    struct Case { const char *args; int status; const char *text; };
    const Case cases[] = {
        {"--type 6 --BlanketLength 0", kCalcRefused, "Ошибка ввода данных понура!"},
        {"--DamHeight 0", kCalcRefused, "Ошибка ввода данных по дамбе!"},
        {"--type 3 --Layer2Thick 5", kCalcRefused, "Ошибка ввода данных второго слоя!"},
        {"--type 4 --CutoffDepth 0", kCalcFault, "Floating point division by zero"},
        {"--type 8", kCalcUsage, "тип плотины"},
        {"--BodyK abc", kCalcUsage, "--BodyK"},
        {"--Bogus 1", kCalcUsage, "Bogus"},
    };
    for (const Case &c : cases) {
        const CalcRun run = Calc(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_NE(run.err.find(c.text), std::string::npos) << c.args << ": " << run.err;
    }
}

TEST(Calc, AsStoredSkipsTheFormsCompletion) {
    // Layers are not cleared for type 1 and the margin of 10 stays: the picture grows.
    const CalcRun stored = Calc("--as-stored --json");
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(stored.out)).object();
    EXPECT_EQ(o.value("PlotXmax").toDouble(), 50);
    EXPECT_EQ(o.value("PlotYmin").toDouble(), -3);
    const CalcRun refusedOtherwise = Calc("--DamHeight 0 --as-stored --json");
    EXPECT_EQ(refusedOtherwise.status, kCalcOk) << refusedOtherwise.out;
}

TEST(Calc, ExecutableExitStatus) {
    const std::string exe = TERVIN_CALC_EXE;
    auto status = [&](const std::string &args) {
        const int rc = std::system((exe + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    EXPECT_EQ(status("--type 2"), 0);
    EXPECT_EQ(status("--DamHeight 0"), 2);
    EXPECT_EQ(status("--type 4 --CutoffDepth 0"), 3);
    EXPECT_EQ(status("--nonsense"), 1);
    EXPECT_EQ(status("--size 5x5 --picture x.bmp"), 1);
    EXPECT_EQ(status("--picture /nonexistent-folder/x.bmp"), 4);
}

TEST(Calc, PictureWithoutADisplay) {
    const std::string path = testing::TempDir() + "tervin-picture.bmp";
    const std::string command = std::string(TERVIN_CALC_EXE) + " --type 6 --size 800x600 --picture " + path;
    ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0);
    FILE *f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char header[30] = {};
    EXPECT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
    std::fclose(f);
    EXPECT_EQ(header[0], 'B');
    EXPECT_EQ(header[1], 'M');
    EXPECT_EQ(header[18] | header[19] << 8, 800 - 6);        // the window less the panel's bevels
    EXPECT_EQ(header[22] | header[23] << 8, 600 - 65 - 6);   // and less the button panel
    EXPECT_EQ(header[28], 24);
}

}  // namespace
