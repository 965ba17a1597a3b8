// Batch files, sweeps and the curve table of tervin-calc, against the computation dam by dam.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Batch.h"
#include "Csv.h"
#include "TervinCalc.h"
#include "input/DamInput.h"
#include "platform/NumText.h"

namespace {

const QString kFixture = QStringLiteral(TERVIN_TEST_DATA "/cases.csv");

CalcRun Calc(const QStringList &args) { return RunCalc(args); }

std::vector<CsvRecord> Records(const std::string &csv) {
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_TRUE(ParseCsv(csv, records, error)) << error.message;
    return records;
}

// The same dam computed alone, as the single-dam mode does it.
SeepageResults Alone(int type, std::initializer_list<std::pair<double DamParams::*, double>> values, std::string *status) {
    DamParams dam;
    SetDefaultInputs(dam);
    dam.DamType = type;
    for (auto [member, value] : values) dam.*member = value;
    SeepageResults res;
    const InputCheck check = CompleteAndValidate(dam);
    if (check != InputCheck::Ok) {
        *status = InputCheckMessage(check);
        return res;
    }
    try {
        Compute(dam, res);
    } catch (const SeepageError &e) {
        *status = e.what();
    }
    return res;
}

TEST(Batch, FixtureRowsMatchTheComputationOneByOne) {
    const CalcRun run = Calc({"--batch", kFixture});
    EXPECT_EQ(run.status, kCalcSomeFailed);
    EXPECT_NE(run.err.find("3 из 8"), std::string::npos) << run.err;
    const auto records = Records(run.out);
    ASSERT_EQ(records.size(), 9u);
    const std::vector<std::string> &header = records[0].fields;
    auto column = [&](const char *name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    struct Expected {
        int type;
        std::initializer_list<std::pair<double DamParams::*, double>> values;
    };
    const Expected expected[] = {
        {1, {}},
        {3, {{&DamParams::Layer2Thick, 5}, {&DamParams::Layer2K, 20}}},
        {4, {{&DamParams::Layer2Thick, 5}, {&DamParams::Layer2K, 20}, {&DamParams::CutoffDepth, 4}}},
        {6, {}},
        {1, {{&DamParams::DamHeight, 0}}},
        {4, {{&DamParams::CutoffDepth, 0}}},
        {2, {}},  // the non-number cell: not computed
        {7, {{&DamParams::Layer2Thick, 5}, {&DamParams::Layer2K, 20}, {&DamParams::CutoffDepth, 7.5}}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto &row = records[i + 1].fields;
        EXPECT_EQ(row[column("case")], std::to_string(i + 2));
        std::string status;
        const SeepageResults res = Alone(expected[i].type, expected[i].values, &status);
        if (i == 6) {
            EXPECT_EQ(row[column("status")], "строка 8, столбец BodyK: «abc» не является числом");
            EXPECT_TRUE(row[column("QTotal")].empty());
            continue;
        }
        EXPECT_EQ(row[column("status")], status);
        if (!status.empty()) {
            EXPECT_TRUE(row[column("QTotal")].empty());
            continue;
        }
        EXPECT_EQ(numtext::StrToFloatC(row[column("QTotal")]), res.QTotal);
        EXPECT_EQ(numtext::StrToFloatC(row[column("EntryHeight")]), res.EntryHeight);
        EXPECT_EQ(numtext::StrToFloatC(row[column("PlotXmax")]), res.PlotXmax);
    }
    EXPECT_EQ(records[6].fields[column("status")], "Floating point division by zero");
    EXPECT_EQ(records[5].fields[column("status")], "Ошибка ввода данных по дамбе!");
}

TEST(Batch, JsonIsAnArrayOfExactNumbers) {
    const CalcRun run = Calc({"--batch", kFixture, "--json"});
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    ASSERT_EQ(rows.size(), 8);
    std::string status;
    const SeepageResults res = Alone(6, {}, &status);
    EXPECT_EQ(rows[3].toObject().value("QFound").toDouble(), res.QFound);
    EXPECT_EQ(rows[3].toObject().value("ExitHeight").toDouble(), res.ExitHeight);
    EXPECT_TRUE(rows[4].toObject().value("QTotal").isNull());
    EXPECT_EQ(rows[4].toObject().value("status").toString(), QStringLiteral("Ошибка ввода данных по дамбе!"));
}

TEST(Batch, FileProblemsStopBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    auto write = [&](const char *name, const char *text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const QString out = dir.filePath("out.csv");
    struct Case { QString file; int status; const char *text; };
    const Case cases[] = {
        {dir.filePath("missing.csv"), kCalcNoInput, "Не удалось открыть файл"},
        {write("quote.csv", "type,BodyK\n1,\"10\n"), kCalcBadCsv, "строка 2: незакрытая кавычка"},
        {write("fields.csv", "type,BodyK\n1,10\n2\n"), kCalcBadCsv, "строка 3: 1 полей вместо 2"},
        {write("column.csv", "type,Bodyk\n1,10\n"), kCalcBadColumn, "неизвестный столбец «Bodyk»"},
        {write("twice.csv", "type,BodyK,type\n1,10,2\n"), kCalcBadColumn, "столбец «type» повторяется"},
        {write("empty.csv", ""), kCalcBadCsv, "нет строки заголовка"},
    };
    for (const Case &c : cases) {
        const CalcRun run = Calc({"--batch", c.file, "--out", out});
        EXPECT_EQ(run.status, c.status) << c.text;
        EXPECT_NE(run.err.find(c.text), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(QFile::exists(out));
    }
    const CalcRun ok = Calc({"--batch", write("ok.csv", "\xEF\xBB\xBFtype\r\n5\r\n"), "--out", out});
    EXPECT_EQ(ok.status, kCalcOk);
    EXPECT_TRUE(ok.out.empty());
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_EQ(Calc({"--batch", kFixture, "--out", dir.filePath("no/such/dir.csv")}).status, kCalcFileError);
}

TEST(Csv, ReaderAndWriter) {
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ParseCsv("a,\"b,\"\"c\"\"\r\nd\",e\n\n,\n", records, error));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b,\"c\"\r\nd", "e"}));
    EXPECT_EQ(records[1].line, 4);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(ParseCsv("a,\"b\"x\n", records, error));
    EXPECT_FALSE(ParseCsv("a,b\"c\n", records, error));
    EXPECT_EQ(CsvLine({"x", "a,b", "q\"t"}), "x,\"a,b\",\"q\"\"t\"\r\n");
}

TEST(Sweep, EndpointsAndBound) {
    std::vector<double> v;
    EXPECT_FALSE(SweepValues(1, 4.5, 0.5, v));
    EXPECT_EQ(v.size(), 8u);
    EXPECT_EQ(v.front(), 1);
    EXPECT_EQ(v.back(), 4.5);
    EXPECT_FALSE(SweepValues(0.1, 0.3, 0.1, v));  // 0.1 + 2 * 0.1 is not 0.3 in doubles
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v.back(), 0.3);
    EXPECT_FALSE(SweepValues(5, 1, -2, v));
    EXPECT_EQ(v, (std::vector<double>{5, 3, 1}));
    EXPECT_FALSE(SweepValues(2, 2, 1, v));
    EXPECT_EQ(v.size(), 1u);
    EXPECT_TRUE(SweepValues(1, 2, 0, v));
    EXPECT_TRUE(SweepValues(1, 2, -1, v));
    EXPECT_TRUE(SweepValues(0, 1e6, 1, v));

    const CalcRun run = Calc({"--type", "3", "--sweep", "Layer1Thick=0:2.5:0.5", "--json"});
    EXPECT_EQ(run.status, kCalcOk) << run.err;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_NEAR(rows[0].toObject().value("QFound").toDouble(), 2.156, 0.0005);
    EXPECT_NEAR(rows[5].toObject().value("QFound").toDouble(), 6.746, 0.0005);
    const CalcRun tooMany = Calc({"--sweep", "BodyK=0:1000:0.001"});
    EXPECT_EQ(tooMany.status, kCalcUsage);
    EXPECT_NE(tooMany.err.find("100000"), std::string::npos);
    EXPECT_EQ(Calc({"--sweep", "Bogus=0:1:1"}).status, kCalcUsage);
    EXPECT_EQ(Calc({"--sweep", "BodyK=0:1"}).status, kCalcUsage);
}

TEST(Curve, EndsAreTheExitAndTheEntryPoints) {
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const CalcRun single = Calc({"--type", QString::number(type), "--json"});
        const QJsonObject res = QJsonDocument::fromJson(QByteArray::fromStdString(single.out)).object();
        const CalcRun run = Calc({"--type", QString::number(type), "--curve", "--points", "20", "--json"});
        ASSERT_EQ(run.status, kCalcOk) << run.err;
        const QJsonArray points = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
        ASSERT_GE(points.size(), 2);
        EXPECT_LE(points.size(), IsScreenedType(type) ? 20 : 21);
        const QJsonObject first = points.first().toObject(), last = points.last().toObject();
        EXPECT_EQ(first.value("y").toDouble(), res.value("ExitHeight").toDouble());
        EXPECT_NEAR(last.value("y").toDouble(), res.value("EntryHeight").toDouble(), 1e-12);
        EXPECT_DOUBLE_EQ(first.value("x").toDouble(), 22.5 + 5 - first.value("y").toDouble() * 2);
        for (int i = 1; i < points.size(); ++i)
            EXPECT_LT(points[i].toObject().value("x").toDouble(), points[i - 1].toObject().value("x").toDouble());
    }
    EXPECT_EQ(Calc({"--curve", "--points", "1"}).status, kCalcUsage);
    EXPECT_EQ(Calc({"--curve", "--DamHeight", "0"}).status, kCalcRefused);
    const CalcRun csv = Calc({"--curve", "--points", "4"});
    EXPECT_EQ(Records(csv.out).size(), 6u);  // header and five points
}

TEST(Curve, ThinningKeepsBothEnds) {
    std::vector<seepage::CurvePoint> points;
    for (int i = 0; i < 547; ++i) points.push_back({static_cast<double>(i), 0});
    const auto thin = ThinPoints(points, 50);
    ASSERT_EQ(thin.size(), 50u);
    EXPECT_EQ(thin.front().x, 0);
    EXPECT_EQ(thin.back().x, 546);
    EXPECT_EQ(ThinPoints(points, 1000).size(), 547u);
}

TEST(Batch, ProgressReachesTheTotal) {
    std::size_t last = 0, total = 0;
    RunCalc({"--sweep", "BodyK=1:10:1"}, [&](std::size_t done, std::size_t all) {
        EXPECT_EQ(done, last + 1);
        last = done;
        total = all;
    });
    EXPECT_EQ(last, 10u);
    EXPECT_EQ(total, 10u);
}

TEST(Calc, ModesDoNotMix) {
    EXPECT_EQ(Calc({"--curve", "--sweep", "BodyK=1:2:1"}).status, kCalcUsage);
    EXPECT_EQ(Calc({"--curve", "--picture", "x.bmp"}).status, kCalcUsage);
}

}  // namespace
