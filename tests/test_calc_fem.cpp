// tervin-calc --fem: the check beside the closed-form results, in text, JSON and batch columns.
#include <gtest/gtest.h>

#include <regex>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "CalcTestRun.h"
#include "datafiles/Csv.h"

namespace {

using calctest::CalcLine;
using calctest::Exe;
using calctest::PdfPages;
using calctest::ReadAll;

QJsonDocument Json(const std::string &text) {
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.substr(0, 300);
    return doc;
}

std::vector<CsvRecord> Records(const std::string &csv) {
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_TRUE(ParseCsv(csv, records, error)) << error.message;
    return records;
}

std::size_t Column(const std::vector<std::string> &header, const char *name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

// Every command line of the check: its status and a part of its Russian message; with --json
// the answer is JSON whatever happened.
TEST(CalcFem, CommandLineTable) {
    struct Case {
        const char *line;
        int status;
        const char *message;  // a part of standard error; nullptr: standard error stays empty
    };
    const Case cases[] = {
        {"--fem", kCalcOk, nullptr},
        {"--type 3 --fem --fem-size 0.5 --fem-extent 40 --json", kCalcOk, nullptr},
        {"--fem-size 0.5", kCalcUsage, "--fem-size задается только вместе с --fem"},
        {"--fem-extent 10 --json", kCalcUsage, "--fem-extent задается только вместе с --fem"},
        {"--fem --fem-size 0 --json", kCalcUsage, "значение --fem-size должно быть больше нуля"},
        {"--fem --fem-extent -5", kCalcUsage, "значение --fem-extent должно быть больше нуля"},
        {"--fem --fem-size abc --json", kCalcUsage, "значение --fem-size"},
        {"--fem --fem=1", kCalcUsage, "--fem не принимает значения"},
        {"--fem --curve --json", kCalcUsage, "--fem не действует в этом режиме"},
        // The closed form refuses first, as without the check.
        {"--fem --DamHeight 0 --json", kCalcRefused, "Ошибка ввода данных по дамбе!"},
        // Odd data the closed form computes but the check cannot solve: the results are printed,
        // the check's reason follows.
        {"--fem --fem-size 0.001 --json", kCalcFemFailed,
         "Сетка конечных элементов получилась бы слишком мелкой: при размере элемента 0.001 м"},
        {"--fem --fem-size 1e300 --json", kCalcFemFailed, "Размер конечного элемента больше половины высоты плотины"},
        {"--fem --fem-size 2.6", kCalcFemFailed, "Размер конечного элемента больше половины высоты плотины"},
        {"--type 3 --fem --fem-extent 1e6", kCalcFemFailed, "Основание за плотиной слишком протяженно для сетки"},
        {"--fem --BodyK 1e-300 --json", kCalcFemFailed, "Коэффициент фильтрации тела плотины вне пределов расчета МКЭ"},
        // A thin layer of the foundation, long by the extent or by the dam: refused before meshing.
        {"--type 3 --Layer1Thick 0.02 --fem --fem-extent 4500 --json", kCalcFemFailed,
         "Слой основания слишком тонок для сетки конечных элементов: при толщине 0.02 м"},
        {"--type 3 --Layer1Thick 0.005 --fem --fem-extent 10000", kCalcFemFailed,
         "Слой основания слишком тонок для сетки конечных элементов: при толщине 0.005 м"},
        {"--type 3 --CrestWidth 2000 --Layer1Thick 0.005 --fem", kCalcFemFailed, "Слой основания слишком тонок"},
        {"--type 3 --Layer1Thick 0.005 --fem --json", kCalcOk, nullptr},
        {"--fem --as-stored --DownLevel 6 --json", kCalcFemFailed, "Проверка МКЭ не выполнена: Уровень нижнего бьефа"},
        // Too wide for a picture: the check is not tied to one, and names its own reason.
        {"--type 1 --CrestWidth 3e9 --fem --json", kCalcFemFailed,
         "Проверка МКЭ не выполнена: Сетка конечных элементов получилась бы слишком мелкой: при размере элемента 0.5 "
         "м"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const CalcRun run = CalcLine(c.line);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.message) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
        if (std::string(c.line).find("--json") != std::string::npos) {
            EXPECT_FALSE(Json(run.out).isNull()) << run.out;
        }
    }
}

TEST(CalcFem, TextShowsBothValuesAndTheDifference) {
    const CalcRun run = CalcLine("--fem");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    EXPECT_NE(run.out.find("через тело плотины, м3/сут.       5.977"), std::string::npos)
        << run.out;  // as without --fem
    EXPECT_NE(run.out.find("Формулы       МКЭ  Разница, %"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Общий расход, м3/сут."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" узлов, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Высота выхода МКЭ найдена между узлами откоса, отстоящими по высоте на 0.056 м"),
              std::string::npos)
        << run.out;

    // Figures wider than their columns stay apart.
    const CalcRun wide = CalcLine("--type 1 --BodyK 1e12 --fem");
    ASSERT_EQ(wide.status, kCalcOk) << wide.err;
    const std::regex row(R"(Общий расход, м3/сут\.\s+\d+\.\d{3} \d+\.\d{3}\s+-?\d+\.\d\n)");
    EXPECT_TRUE(std::regex_search(wide.out, row)) << wide.out;
}

TEST(CalcFem, JsonHoldsEveryFigure) {
    const CalcRun run = CalcLine("--type 3 --fem --json");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    const QJsonObject o = Json(run.out).object();
    const QJsonObject fem = o.value("fem").toObject();
    for (const char *key : {"QBody", "QFound", "QTotal", "QIn", "QOut", "QSeepageFace", "ExitHeight", "elementSize",
                            "domainLeft", "domainRight", "transition", "massBalanceError", "exitHeightResolution",
                            "nodeCount", "elementCount", "iterations"})
        EXPECT_TRUE(fem.value(key).isDouble()) << key;
    EXPECT_GT(fem.value("QTotal").toDouble(), 0);
    EXPECT_NEAR(fem.value("QBody").toDouble() + fem.value("QFound").toDouble(), fem.value("QTotal").toDouble(),
                1e-9 * fem.value("QTotal").toDouble());
    EXPECT_LT(fem.value("massBalanceError").toDouble(), 1e-6);
    EXPECT_GT(fem.value("phreatic").toArray().size(), 2);
    const double percent = fem.value("differencePercent").toObject().value("QTotal").toDouble();
    EXPECT_NEAR(percent,
                (fem.value("QTotal").toDouble() - o.value("QTotal").toDouble()) / o.value("QTotal").toDouble() * 100,
                1e-9);
    // The closed-form results are the same as without the check.
    const QJsonObject plain = Json(CalcLine("--type 3 --json").out).object();
    EXPECT_EQ(o.value("QTotal").toDouble(), plain.value("QTotal").toDouble());
}

// --curve and --fem --json's phreatic line share their x origin, the body's upstream toe: each
// leaves the dam on its downstream slope, x = base width − y · DownSlope there (27.5 − 2y at the
// defaults), and the line enters where the headwater meets the upstream face (4.5 · 2.5 m from the
// toe; on the screened types the screen's, whose 0.5 m normal to the slope is 0.5 · √(2.5² + 1) m
// further out along the ground).
TEST(CalcFem, CurveAndPhreaticShareTheirOrigin) {
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const std::string typeArg = "--type " + std::to_string(type);
        const CalcRun curve = CalcLine(typeArg + " --curve");
        ASSERT_EQ(curve.status, kCalcOk) << curve.err;
        const std::vector<CsvRecord> points = Records(curve.out);
        ASSERT_GE(points.size(), 3u);
        const double curveX = std::stod(points[1].fields[0]), curveY = std::stod(points[1].fields[1]);
        EXPECT_NEAR(curveX + 2 * curveY, 27.5, 1e-9);

        const CalcRun checked = CalcLine(typeArg + " --fem --json");
        ASSERT_EQ(checked.status, kCalcOk) << checked.err;
        const QJsonArray phreatic = Json(checked.out).object().value("fem").toObject().value("phreatic").toArray();
        ASSERT_GE(phreatic.size(), 2);
        const QJsonObject exit = phreatic.last().toObject(), entry = phreatic.first().toObject();
        EXPECT_NEAR(exit.value("x").toDouble() + 2 * exit.value("y").toDouble(), 27.5, 0.25);
        const double screenWidth = 0.5 * std::sqrt(2.5 * 2.5 + 1);
        EXPECT_NEAR(entry.value("x").toDouble(), type == 2 || type >= 5 ? 11.25 - screenWidth : 11.25, 1e-6);
    }
}

// A sweep and a batch get the check's columns before status (then the plausibility column, the
// last); a check that fails fills the status column of its row and the rest go on.
TEST(CalcFem, SweepAndBatchColumns) {
    const CalcRun csv = CalcLine("--fem --as-stored --sweep DownLevel=1:6:5");
    EXPECT_EQ(csv.status, kCalcSomeFailed) << csv.err;
    // Both rows have their closed-form results: only the check is counted as not done.
    EXPECT_NE(csv.err.find("Проверка МКЭ не выполнена для вариантов: 1 из 2"), std::string::npos) << csv.err;
    EXPECT_EQ(csv.err.find("Не рассчитано вариантов"), std::string::npos) << csv.err;
    const std::vector<CsvRecord> records = Records(csv.out);
    ASSERT_EQ(records.size(), 3u);
    const std::vector<std::string> &h = records[0].fields;
    EXPECT_EQ(h.back(), "plausibility");
    const std::size_t status = Column(h, "status");
    EXPECT_EQ(status, h.size() - 2);
    for (const char *name : {"FemQTotal", "FemQBody", "FemQFound", "FemExitHeight", "FemQTotalDiffPercent", "FemNodes",
                             "FemIterations", "FemMassBalanceError"})
        EXPECT_LT(Column(h, name), status) << name;
    EXPECT_GT(std::stod(records[1].fields[Column(h, "FemQTotal")]), 0);
    EXPECT_EQ(records[1].fields[status], "");
    EXPECT_EQ(records[2].fields[Column(h, "FemQTotal")], "");
    EXPECT_NE(records[2].fields[status].find("Проверка МКЭ не выполнена"), std::string::npos)
        << records[2].fields[status];
    // The tailwater at the headwater's level: computed, and flagged as meaningless.
    EXPECT_NE(records[2].fields.back().find("нижний бьеф не ниже верхнего"), std::string::npos);
    EXPECT_NE(records[2].fields[Column(h, "QTotal")], "");  // the closed form's row stays

    const CalcRun json = CalcLine("--fem --json --sweep BodyK=1:2:1");
    ASSERT_EQ(json.status, kCalcOk) << json.err;
    const QJsonArray rows = Json(json.out).array();
    ASSERT_EQ(rows.size(), 2);
    for (const auto row : rows) EXPECT_GT(row.toObject().value("fem").toObject().value("QTotal").toDouble(), 0);

    const std::string file = testing::TempDir() + "tervin-fem-cases-" + std::to_string(::getpid()) + ".csv";
    std::ofstream(file) << "type,BodyK\n1,1\n3,x\n";
    const CalcRun batch = CalcLine("--fem --batch " + file);
    std::remove(file.c_str());
    EXPECT_EQ(batch.status, kCalcSomeFailed) << batch.err;
    const std::vector<CsvRecord> cases = Records(batch.out);
    ASSERT_EQ(cases.size(), 3u);
    const std::size_t femTotal = Column(cases[0].fields, "FemQTotal");
    ASSERT_LT(femTotal, cases[0].fields.size() - 1);
    EXPECT_GT(std::stod(cases[1].fields[femTotal]), 0);
    EXPECT_EQ(cases[2].fields[femTotal], "");  // an unreadable cell: no check either
    // Without --fem the columns are as they were.
    const std::vector<std::string> plain = Records(CalcLine("--sweep BodyK=1:2:1").out)[0].fields;
    EXPECT_EQ(Column(plain, "FemQTotal"), plain.size());
    EXPECT_EQ(plain.size() + 12, h.size());
}

// A dam the formulas compute and the check refuses (a watertight cutoff), asked for a drawing of
// the check through the real executable: the formulas' results as usual, the check's reason,
// status 10; the flow net is not written and an old one stays, the report goes without the check's
// page as the desktop program writes it, and the other files are written.
TEST(CalcFem, DrawingsOfAFailedCheck) {
    QTemporaryDir dir;
    const auto path = [&dir](const char *name) { return dir.filePath(name).toStdString(); };
    const std::string dam = "--type 7 --CutoffK 0";
    const std::string net = path("net.png");
    std::ofstream(net) << "the user's own net";
    const CalcRun plain = Exe(dam);
    ASSERT_EQ(plain.status, kCalcOk) << plain.err;
    ASSERT_EQ(Exe(dam + " --report " + path("plain.pdf")).status, kCalcOk);
    const int onePage = PdfPages(ReadAll(path("plain.pdf")));
    const CalcRun fem = Exe(dam + " --fem");
    ASSERT_EQ(fem.status, kCalcFemFailed) << fem.err;
    const std::string reason = fem.err.substr(0, fem.err.find('\n'));
    ASSERT_NE(reason.find("Проверка МКЭ не выполнена: "), std::string::npos) << fem.err;

    const struct {
        std::string args;
        const char *told;     // what stderr adds to the check's reason
        const char *report;   // the report written, or nullptr
        const char *picture;  // the picture written beside, or nullptr
    } cases[] = {
        {" --flow-net " + net, " Сетка фильтрации не записана.", nullptr, nullptr},
        {" --flow-net " + net + " --picture " + path("p.png"), " Сетка фильтрации не записана.", nullptr, "p.png"},
        {" --fem --flow-net " + net, " Сетка фильтрации не записана.", nullptr, nullptr},
        {" --fem --report " + path("r.pdf"), " Отчет записан без нее.", "r.pdf", nullptr},
        {" --fem --report " + path("r2.pdf") + " --flow-net " + net,
         " Отчет записан без нее. Сетка фильтрации не записана.", "r2.pdf", nullptr},
        // Without --fem the report never had the check's page: nothing is left out of it.
        {" --report " + path("r3.pdf"), "", "r3.pdf", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const CalcRun run = Exe(dam + c.args);
        if (*c.told) {
            EXPECT_EQ(run.status, kCalcFemFailed);
            EXPECT_EQ(run.err, reason + c.told + "\n");
        } else {
            EXPECT_EQ(run.status, kCalcOk);
            EXPECT_EQ(run.err, "");
        }
        EXPECT_EQ(run.out, plain.out);  // the results as usual, without the check's empty table
        if (c.report) {
            EXPECT_EQ(PdfPages(ReadAll(path(c.report))), onePage);
        }
        if (c.picture) {
            EXPECT_EQ(ReadAll(path(c.picture)).rfind("\x89PNG", 0), 0u);
        }
    }
    EXPECT_EQ(ReadAll(net), "the user's own net");
    // The user's net, the reports and the picture: no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                            std::filesystem::directory_iterator()),
              6);

    // With --json the answer stays one JSON object, the check's failure inside it.
    const CalcRun json = Exe(dam + " --fem --json --flow-net " + net);
    EXPECT_EQ(json.status, kCalcFemFailed);
    EXPECT_FALSE(Json(json.out).object().value("fem").toObject().value("error").toString().isEmpty()) << json.out;
}

TEST(CalcFem, HelpListsTheOptions) {
    const CalcRun run = CalcLine("--help");
    for (const char *option : {"--fem ", "--fem-size H", "--fem-extent L"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_NE(run.out.find("10 — результаты по формулам выведены, но проверка МКЭ не выполнена"), std::string::npos);
}

}  // namespace
