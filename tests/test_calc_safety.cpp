// tervin-calc --safety: the strength check's options and their errors, its table, the JSON
// object and the batch's columns, on the formulas' gradients and on the check's.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "CalcTestRun.h"
#include "datafiles/Csv.h"

namespace {

using calctest::Args;
using calctest::CalcLine;
using calctest::Exe;

QJsonObject JsonObject(const std::string &text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.substr(0, 300);
    return doc.object();
}

std::vector<CsvRecord> Records(const std::string &csv) {
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_TRUE(ParseCsv(csv, records, error)) << error.message;
    return records;
}

std::size_t Column(const std::vector<std::string> &header, const std::string &name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

QJsonObject SafetyRow(const QJsonObject &safety, const char *key) {
    for (const auto row : safety.value("rows").toArray())
        if (row.toObject().value("key").toString() == key) return row.toObject();
    return {};
}

// A check that gives the strength check hand-made gradients: the layer's average 0.5 and an
// exit gradient of 0.2 at x = 30 m (or none at all, as the check gives before it computes them).
FemFigures HandMadeCheck(bool gradients) {
    FemFigures f;
    f.QTotal = f.QBody = 1;
    f.gradients.fromCheck = gradients;
    if (gradients) {
        f.gradients.zones = {{SoilZone::Body, 0.1, 0.5, 5}, {SoilZone::Layer1, 0.5, 2, 4}};
        f.gradients.exit = {true, 0.2, {30, 0}};
        f.gradients.heave = {true, 0.1, {32, -0.5}};
    }
    return f;
}

}  // namespace

// Every refused command line of the check: status 1, the option and what is wrong, in Russian.
TEST(CalcSafety, OptionErrors) {
    const std::pair<const char *, const char *> cases[] = {
        {"--type 3 --safety --soil-body sand", "--soil-body «sand»: неизвестный грунт; допустимы clay, loam"},
        {"--type 3 --safety --soil-layer1 Clay", "--soil-layer1 «Clay»: неизвестный грунт"},
        {"--type 3 --safety --structure-class 5", "--structure-class «5»: класс сооружения — 1, 2, 3, 4 или I"},
        {"--type 3 --safety --structure-class 0", "--structure-class «0»"},
        {"--type 3 --safety --structure-class ii", "--structure-class «ii»"},
        {"--type 3 --safety --safety-factor 0.99",
         "--safety-factor «0.99»: коэффициент запаса задается числом от 1 до 10"},
        {"--type 3 --safety --safety-factor 10.5", "--safety-factor «10.5»"},
        {"--type 3 --safety --safety-factor x", "значение --safety-factor"},
        {"--type 3 --safety --critical-layer1 0",
         "--critical-layer1 «0»: критический градиент задается числом больше 0"},
        {"--type 3 --safety --critical-heave -1", "--critical-heave «-1»"},
        {"--type 3 --safety --critical-body 11", "--critical-body «11»"},
        {"--type 1 --safety --soil-screen clay", "--soil-screen — у плотины типа 1 нет экрана"},
        {"--type 5 --safety --soil-cutoff clay", "--soil-cutoff — у плотины типа 5 нет зуба"},
        {"--type 7 --safety --critical-blanket 1", "--critical-blanket — у плотины типа 7 нет понура"},
        {"--type 2 --safety --soil-layer1 gravel", "--soil-layer1 — у плотины типа 2 нет проницаемого основания"},
        {"--type 3 --safety --soil-layer2 clay", "--soil-layer2 — у плотины нет второго слоя основания"},
        {"--type 3 --Layer2Thick 2 --safety --critical-layer2 0.5",  // no K: no layer
         "--critical-layer2 — у плотины нет второго слоя основания"},
        {"--type 4 --Layer1Thick 0 --Layer2Thick 2 --Layer2K 5 --safety --critical-layer1 0.5",
         "--critical-layer1 — у плотины нет первого слоя основания"},
        {"--type 3 --soil-body clay", "--soil-body задается только вместе с --safety"},
        {"--type 3 --structure-class 2", "--structure-class задается только вместе с --safety"},
        {"--type 3 --safety --curve", "--safety не действует в этом режиме"},
    };
    for (const auto &[line, message] : cases) {
        SCOPED_TRACE(line);
        const CalcRun run = CalcLine(line);
        EXPECT_EQ(run.status, kCalcUsage);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        const CalcRun json = CalcLine(std::string(line) + " --json");
        EXPECT_NE(JsonObject(json.out).value("error").toString().toStdString().find(message), std::string::npos)
            << json.out;
    }
    // Roman and Arabic classes, a zone the type has.
    // A sweep of a layer's thickness has dams with and without it: the layer is passed over where absent.
    for (const char *line : {"--type 6 --safety --structure-class III --soil-blanket clay",
                             "--type 2 --safety --structure-class 4 --soil-screen loam --safety-factor 1",
                             "--type 3 --Layer2Thick 2 --Layer2K 5 --safety --soil-layer2 clay",
                             "--type 3 --Layer2K 5 --safety --soil-layer2 clay --sweep Layer2Thick=0:2:2"})
        EXPECT_EQ(CalcLine(line).status, kCalcOk) << line;
}

TEST(CalcSafety, TableAfterTheResults) {
    const CalcRun plain = CalcLine("--type 3");
    const CalcRun run = CalcLine("--type 3 --safety --soil-layer1 fine-sand --structure-class IV --critical-body 0.5");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    EXPECT_EQ(run.out.substr(0, plain.out.size()), plain.out);  // the results as without the check
    const std::string table = run.out.substr(plain.out.size());
    for (const char *part :
         {"Фильтрационная прочность (градиенты по формулам; класс сооружения IV, γn = 1.10; коэффициент запаса на "
          "выходе "
          "3.00):",
          "основание, слой 1                 песок мелкий                  0.145        0.320       0.291     100.0  "
          "обеспечена",
          "тело плотины", "0.500*", "* критическое значение задано пользователем",
          "Непроверенные критерии по формулам не определяются; нужна проверка МКЭ (--fem)",
          "Фильтрационная прочность обеспечена по проверенным градиентам (основание, слой 1); не проверены: тело "
          "плотины, выход потока (местный градиент), выпор за низовым откосом (нужна проверка МКЭ)\n"})
        EXPECT_NE(table.find(part), std::string::npos) << part << "\n" << table;
}

TEST(CalcSafety, JsonObjectFromTheExecutable) {
    const CalcRun run = Exe("--type 3 --safety --json");
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject o = JsonObject(run.out);
    EXPECT_EQ(o.value("QTotal").toDouble(), JsonObject(Exe("--type 3 --json").out).value("QTotal").toDouble());
    const QJsonObject safety = o.value("safety").toObject();
    EXPECT_EQ(safety.value("source").toString(), "formulas");
    EXPECT_EQ(safety.value("structureClass").toInt(), 1);
    EXPECT_EQ(safety.value("reliability").toDouble(), 1.25);
    EXPECT_EQ(safety.value("safetyFactor").toDouble(), 3);
    // The layer's gradient holds, but the rest were not compared: not ensured.
    EXPECT_FALSE(safety.value("ensured").toBool());
    EXPECT_FALSE(safety.value("complete").toBool());
    EXPECT_EQ(safety.value("rows").toArray().size(), 4);  // body, layer 1, exit, heave
    const QJsonObject layer = SafetyRow(safety, "layer1");
    EXPECT_EQ(layer.value("soil").toString(), "medium-sand");
    EXPECT_DOUBLE_EQ(layer.value("gradient").toDouble(), 4 / 27.5);  // head over the base width
    EXPECT_DOUBLE_EQ(layer.value("allowable").toDouble(), 0.42 / 1.25);
    EXPECT_TRUE(layer.value("ensured").toBool());
    const QJsonObject exit = SafetyRow(safety, "exit");
    EXPECT_TRUE(exit.value("gradient").isNull());
    EXPECT_TRUE(exit.value("ensured").isNull());
    EXPECT_EQ(exit.value("note").toString(), "по формулам не определяется, нужна проверка МКЭ");
    // Without --safety there is no such object.
    EXPECT_FALSE(JsonObject(Exe("--type 3 --json").out).contains("safety"));
    // Type 1 has no gradient at all without the check: nothing passed.
    const QJsonObject type1 = JsonObject(Exe("--type 1 --safety --json").out).value("safety").toObject();
    EXPECT_FALSE(type1.value("ensured").toBool());
    EXPECT_FALSE(type1.value("complete").toBool());
}

TEST(CalcSafety, NoFirstLayer) {
    // The second layer is the top one: it takes the formulas' gradient and gives the exit's soil;
    // the absent first layer is neither listed nor missed.
    const CalcRun run =
        CalcLine("--type 3 --Layer1Thick 0 --Layer2Thick 2 --Layer2K 5 --safety --soil-layer2 clay --json");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    const QJsonObject safety = JsonObject(run.out).value("safety").toObject();
    QStringList keys;
    for (const auto row : safety.value("rows").toArray()) keys << row.toObject().value("key").toString();
    EXPECT_EQ(keys, QStringList({"body", "layer2", "exit", "heave"}));
    EXPECT_GT(SafetyRow(safety, "layer2").value("gradient").toDouble(), 0);
    EXPECT_EQ(SafetyRow(safety, "exit").value("soil").toString(), "clay");
    EXPECT_EQ(SafetyRow(safety, "heave").value("soil").toString(), "clay");
    EXPECT_EQ(safety.value("summary").toString().indexOf("слой 1"), -1)
        << safety.value("summary").toString().toStdString();
}

TEST(CalcSafety, TheChecksGradientsFlowIn) {
    const FemFn check = [](const DamParams &, const FemSettings &) { return HandMadeCheck(true); };
    const CalcRun run = RunCalc(Args("--type 3 --fem --safety --json"), {}, check);
    // Not ensured is an answer, not a failure: the status stays 0.
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    const QJsonObject safety = JsonObject(run.out).value("safety").toObject();
    EXPECT_EQ(safety.value("source").toString(), "fem");
    EXPECT_FALSE(safety.value("ensured").toBool());
    EXPECT_TRUE(safety.value("complete").toBool());
    EXPECT_EQ(SafetyRow(safety, "layer1").value("gradient").toDouble(), 0.5);
    EXPECT_FALSE(SafetyRow(safety, "layer1").value("ensured").toBool());
    EXPECT_EQ(SafetyRow(safety, "exit").value("x").toDouble(), 30);
    EXPECT_TRUE(SafetyRow(safety, "exit").value("ensured").toBool());
    EXPECT_EQ(safety.value("summary").toString().toStdString(),
              "Фильтрационная прочность не обеспечена: основание, слой 1 — градиент 0.500 больше допустимого 0.336 на "
              "49 %");

    const CalcRun text = RunCalc(Args("--type 3 --fem --safety"), {}, check);
    EXPECT_NE(text.out.find("(градиенты по проверке МКЭ;"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("обеспечена (x = 30.00 м)"), std::string::npos) << text.out;

    // Every criterion compared and holding: ensured.
    const FemFn holding = [](const DamParams &, const FemSettings &) {
        FemFigures f = HandMadeCheck(true);
        f.gradients.zones[1].gradient = 0.1;
        return f;
    };
    const QJsonObject held =
        JsonObject(RunCalc(Args("--type 3 --fem --safety --json"), {}, holding).out).value("safety").toObject();
    EXPECT_TRUE(held.value("ensured").toBool());
    EXPECT_TRUE(held.value("complete").toBool());

    // The exit's soil is the one where its gradient is largest: the foundation's on the ground
    // downstream, the body's on the slope's seepage face above it (here medium sand from K).
    for (const double y : {0.0, 0.4}) {
        const FemFn placed = [y](const DamParams &, const FemSettings &) {
            FemFigures f = HandMadeCheck(true);
            f.gradients.exit.at = {26.33, y};
            return f;
        };
        const QJsonObject s =
            JsonObject(RunCalc(Args("--type 3 --fem --safety --soil-layer1 clay --json"), {}, placed).out)
                .value("safety")
                .toObject();
        EXPECT_EQ(SafetyRow(s, "exit").value("soil").toString(), y > 0 ? "medium-sand" : "clay") << y;
        EXPECT_EQ(SafetyRow(s, "heave").value("soil").toString(), "clay") << y;
    }

    // A check that gives no gradients leaves the formulas' in place.
    const FemFn silent = [](const DamParams &, const FemSettings &) { return HandMadeCheck(false); };
    const QJsonObject formulas =
        JsonObject(RunCalc(Args("--type 3 --fem --safety --json"), {}, silent).out).value("safety").toObject();
    EXPECT_EQ(formulas.value("source").toString(), "formulas");
    EXPECT_NE(RunCalc(Args("--type 3 --fem --safety"), {}, silent)
                  .out.find("Непроверенные критерии по формулам не определяются, а проверка МКЭ градиентов не дала"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(SafetyRow(formulas, "layer1").value("gradient").toDouble(), 4 / 27.5);
}

// The flow net runs the check anyway: the strength table then takes the check's gradients, the
// same table as with --fem, but the check's own table stays out. A check that fails leaves the
// formulas' gradients, and the table says the check gave none.
TEST(CalcSafety, TheFlowNetsCheckGivesItsGradients) {
    QTemporaryDir dir;
    const std::string net = " --flow-net " + dir.filePath("net.png").toStdString();
    const auto table = [](const std::string &out) { return out.substr(out.find("\nФильтрационная прочность")); };

    const CalcRun json = Exe("--type 3 --safety --json" + net);
    ASSERT_EQ(json.status, kCalcOk) << json.err;
    const QJsonObject withNet = JsonObject(json.out);
    EXPECT_FALSE(withNet.contains("fem"));
    EXPECT_EQ(withNet.value("safety").toObject().value("source").toString(), "fem");
    EXPECT_EQ(withNet.value("safety"), JsonObject(Exe("--type 3 --fem --safety --json").out).value("safety"));

    const CalcRun text = Exe("--type 3 --safety" + net);
    ASSERT_EQ(text.status, kCalcOk) << text.err;
    const std::string plain = Exe("--type 3").out;
    EXPECT_EQ(text.out.substr(0, plain.size()), plain);
    EXPECT_EQ(text.out.find("МКЭ  Разница"), std::string::npos) << text.out;
    EXPECT_EQ(table(text.out), table(Exe("--type 3 --fem --safety").out));
    EXPECT_NE(table(text.out).find("(градиенты по проверке МКЭ;"), std::string::npos) << text.out;

    const CalcRun failed = Exe("--type 7 --CutoffK 0 --safety" + net);
    EXPECT_EQ(failed.status, kCalcFemFailed) << failed.err;
    EXPECT_EQ(table(failed.out), table(Exe("--type 7 --CutoffK 0 --fem --safety").out));
    EXPECT_NE(failed.out.find("а проверка МКЭ градиентов не дала"), std::string::npos) << failed.out;
}

TEST(CalcSafety, BatchAndSweepColumns) {
    const std::string file = testing::TempDir() + "tervin-safety-cases-" + std::to_string(::getpid()) + ".csv";
    std::ofstream(file) << "type,Layer1K\n1,10\n3,10\n3,x\n2,10\n";
    // A zone a row's type lacks is passed over in a batch: the screen's soil reaches type 2 only.
    const CalcRun batch = Exe("--batch " + file + " --safety --soil-screen clay --critical-layer1 0.1");
    std::remove(file.c_str());
    EXPECT_EQ(batch.status, kCalcSomeFailed) << batch.err;  // the unreadable row, not the check
    const std::vector<CsvRecord> rows = Records(batch.out);
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::string> &h = rows[0].fields;
    const std::size_t status = Column(h, "status");
    for (const char *name : {"SafetySource", "SafetyClass", "SafetyEnsured", "SafetyComplete", "SafetyBodyGradient",
                             "SafetyLayer1Gradient", "SafetyLayer1Allowable", "SafetyLayer1Margin",
                             "SafetyExitGradient", "SafetyHeaveMargin", "SafetySummary"})
        EXPECT_LT(Column(h, name), status) << name;
    const std::size_t gradient = Column(h, "SafetyLayer1Gradient"), allowable = Column(h, "SafetyLayer1Allowable");
    EXPECT_EQ(rows[1].fields[gradient], "");  // type 1: no foundation
    EXPECT_EQ(rows[1].fields[Column(h, "SafetySource")], "formulas");
    EXPECT_EQ(rows[1].fields[Column(h, "SafetyEnsured")], "0");  // no gradient at all: nothing passed
    EXPECT_EQ(rows[1].fields[Column(h, "SafetyComplete")], "0");
    EXPECT_DOUBLE_EQ(std::stod(rows[2].fields[gradient]), 4 / 27.5);
    EXPECT_DOUBLE_EQ(std::stod(rows[2].fields[allowable]), 0.1 / 1.25);
    EXPECT_EQ(rows[2].fields[Column(h, "SafetyEnsured")], "0");
    EXPECT_EQ(rows[2].fields[Column(h, "SafetyComplete")], "0");
    EXPECT_NE(rows[2].fields[Column(h, "SafetySummary")].find("не обеспечена: основание, слой 1"), std::string::npos);
    EXPECT_EQ(rows[3].fields[Column(h, "SafetySource")], "");  // not computed, not checked
    EXPECT_DOUBLE_EQ(std::stod(rows[4].fields[Column(h, "SafetyScreenAllowable")]), 1.35 / 1.25);

    const CalcRun sweep = Exe("--type 3 --safety --json --sweep UpLevel=3:4:1");
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const QJsonArray array = QJsonDocument::fromJson(QByteArray::fromStdString(sweep.out)).array();
    ASSERT_EQ(array.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(
            SafetyRow(array[i].toObject().value("safety").toObject(), "layer1").value("gradient").toDouble(),
            (3 + i - 0.5) / 27.5);
    // Without --safety the columns are as they were.
    const std::vector<std::string> plain = Records(CalcLine("--sweep BodyK=1:2:1").out)[0].fields;
    EXPECT_EQ(Column(plain, "SafetySource"), plain.size());
}
