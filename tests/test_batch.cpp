// Batch files, sweeps and the curve table of tervin-calc, against the computation dam by dam.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "DefaultDam.h"
#include "CalcTestRun.h"
#include "SemicolonFiles.h"
#include "datafiles/CaseReader.h"
#include "datafiles/Csv.h"
#include "calc/CurveTable.h"
#include "calc/Sweep.h"
#include "datafiles/UserText.h"
#include "seepage/DamInput.h"
#include "platform/NumText.h"

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// The fixture holds a header and eight dams; three of them fail, as the first test below counts.
const std::string kFixture = TERVIN_TEST_DATA "/cases.csv";

using calctest::Calc;

// Parses the whole text as CSV. A parse failure fails the test with the parser's message, and the
// test goes on with whatever `records` holds.
std::vector<CsvRecord> Records(const std::string &csv) {
    std::vector<CsvRecord> records;
    CsvError error;
    EXPECT_TRUE(ParseCsv(csv, records, error)) << error.message;
    return records;
}

// A parse error fails the test and shows the first 300 characters of the text. A document that is
// not an array gives an empty array, so a size check catches it.
QJsonArray JsonArray(const std::string &text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.substr(0, 300);
    return doc.array();
}

// A batch file in a folder of its own.
struct BatchFile {
    // Each BatchFile gets a folder of its own, which QTemporaryDir removes with it, so the tests
    // in this file share no paths.
    QTemporaryDir dir;
    // Binary mode writes the bytes as given, so NULs, CRs and byte order marks reach the file
    // unchanged. The path it returns is passed straight to --batch.
    std::string Write(const char *name, const std::string &text) {
        std::string path = dir.filePath(name).toStdString();
        std::FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }
    // Names a file in the folder without creating it: an input that must be missing, or an output
    // that must not appear.
    std::string Path(const char *name) const { return dir.filePath(name).toStdString(); }
};

// The same dam computed alone, as the single-dam mode does it.
SeepageResults Alone(int type, std::initializer_list<std::pair<double DamParams::*, double>> values,
                     std::string *status) {
    // Starts from the form's defaults, sets each listed member through its pointer, then completes
    // the dam the way the batch does. A refusal or a SeepageError leaves its message in `status`
    // and `res` default-built; an empty `status` means both passed, matching a batch row's empty
    // status cell.
    DamParams dam = testdam::DefaultDam(type);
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

// Index of `name` in the header, or header.size() when the name is absent.
std::size_t Column(const std::vector<std::string> &header, const char *name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

// Of the 8 rows, 3 fail, so the run ends with kCalcSomeFailed. The output holds the header and 8
// rows: 9 records.
TEST(Batch, FixtureRowsMatchTheComputationOneByOne) {
    const CalcRun run = Calc({"--batch", kFixture});
    EXPECT_EQ(run.status, kCalcSomeFailed);
    EXPECT_NE(run.err.find("3 из 8"), std::string::npos) << run.err;
    const auto records = Records(run.out);
    ASSERT_EQ(records.size(), 9u);
    const std::vector<std::string> &header = records[0].fields;
    auto column = [&](const char *name) { return Column(header, name); };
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
        // Status and numbers are compared exactly: each printed double must read back to the same
        // bits the single-dam computation gives.
        EXPECT_EQ(row[column("status")], status);
        if (!status.empty()) {
            EXPECT_TRUE(row[column("QTotal")].empty());
            continue;
        }
        EXPECT_EQ(numtext::StrToFloatC(row[column("QTotal")]), res.QTotal);
        EXPECT_EQ(numtext::StrToFloatC(row[column("EntryHeight")]), res.EntryHeight);
        EXPECT_EQ(numtext::StrToFloatC(row[column("PlotXmax")]), res.PlotXmax);
    }
    // records[6] is expected[5] (CutoffDepth 0) and records[5] is expected[4] (DamHeight 0). With
    // the non-number row at records[7], these are the three failures counted above.
    EXPECT_EQ(records[6].fields[column("status")], "Floating point division by zero");
    EXPECT_EQ(records[5].fields[column("status")], "Ошибка ввода данных по дамбе!");
}

// The JSON has no header row, so rows[3] is the fourth dam (type 6) and rows[4] the fifth
// (DamHeight 0). A failed row must carry QTotal as an explicit null: a missing key would read as
// undefined, not null.
TEST(Batch, JsonIsAnArrayOfExactNumbers) {
    const CalcRun run = Calc({"--batch", kFixture, "--json"});
    const QJsonArray rows = JsonArray(run.out);
    ASSERT_EQ(rows.size(), 8);
    std::string status;
    const SeepageResults res = Alone(6, {}, &status);
    EXPECT_EQ(rows[3].toObject().value("QFound").toDouble(), res.QFound);
    EXPECT_EQ(rows[3].toObject().value("ExitHeight").toDouble(), res.ExitHeight);
    EXPECT_TRUE(rows[4].toObject().value("QTotal").isNull());
    EXPECT_EQ(rows[4].toObject().value("status").toString(), QStringLiteral("Ошибка ввода данных по дамбе!"));
}

// A file that does not hold up stops the batch before anything is computed or written, and
// with --json the answer is a JSON object; what the file holds is never echoed at length.
TEST(Batch, FileProblemsStopBeforeAnythingIsWritten) {
    BatchFile f;
    const std::string out = f.Path("out.csv");
    struct Case {
        std::string file;
        int status;
        std::string text;
    };
    const Case cases[] = {
        {f.Path("missing.csv"), kCalcNoInput, "Не удалось открыть файл"},
        {f.Write("quote.csv", "type,BodyK\n1,\"10\n"), kCalcBadCsv, "строка 2: незакрытая кавычка"},
        {f.Write("fields.csv", "type,BodyK\n1,10\n2\n"), kCalcBadCsv, "строка 3: полей 1, а столбцов в заголовке 2"},
        {f.Write("late.csv", "type\n1\n2\n3\n4,5\n"), kCalcBadCsv,
         "строка 5: полей больше, чем столбцов в заголовке (1)"},
        {f.Write("column.csv", "type,Bodyk\n1,10\n"), kCalcBadColumn, "неизвестный столбец «Bodyk»"},
        {f.Write("twice.csv", "type,BodyK,type\n1,10,2\n"), kCalcBadColumn, "столбец «type» повторяется"},
        {f.Write("empty.csv", ""), kCalcBadCsv, "нет строки заголовка"},
        {f.Write("blank.csv", "\xEF\xBB\xBF\r\n\n"), kCalcBadCsv, "нет строки заголовка"},
        {f.Write("ctrl.csv", "type,Bo\x1b[2J\xff\n"), kCalcBadColumn, "неизвестный столбец «Bo\\x1B[2J\xEF\xBF\xBD»"},
        // 200 MB of commas or one enormous cell cost no more than a cell or a row.
        {f.Write("commas.csv", std::string(3'000'000, ',')), kCalcBadColumn, "строка 1: неизвестный столбец «»"},
        {f.Write("rowcommas.csv", "type\n" + std::string(3'000'000, ',')), kCalcBadCsv, "строка 2: полей больше"},
        {f.Write("cell.csv", std::string(3'000'000, 'x')), kCalcBadCsv, "строка 1: ячейка длиннее 4096 байт"},
        {f.Write("nul.csv", std::string(100'000, '\0')), kCalcBadCsv, "ячейка длиннее 4096 байт"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Every file is tried plain and with --json. Either way the output file must never appear,
        // and stderr must stay short and valid UTF-8. Without --json stdout stays empty; with it,
        // the object's error text must also be in stderr.
        for (const bool json : {false, true}) {
            std::vector<std::string> args{"--batch", c.file, "--out", out};
            if (json) args.push_back("--json");
            const CalcRun run = Calc(args);
            EXPECT_EQ(run.status, c.status);
            EXPECT_NE(run.err.find(c.text), std::string::npos) << run.err;
            EXPECT_LT(run.err.size(), 400u);
            EXPECT_TRUE(IsValidUtf8(run.err));
            EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
            if (!json) {
                EXPECT_TRUE(run.out.empty());
                continue;
            }
            const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
            EXPECT_NE(run.err.find(o.value("error").toString().toStdString()), std::string::npos) << run.out;
        }
    }
    // Read twice, a regular file is whole before the first row is printed.
    const CalcRun late = Calc({"--batch", f.Path("late.csv")});
    EXPECT_EQ(late.status, kCalcBadCsv);
    EXPECT_EQ(late.out, "");

    // A byte order mark, CRLF line ends and one type-5 row pass. With --out the rows go to the
    // file, so stdout stays empty.
    const CalcRun ok = Calc({"--batch", f.Write("ok.csv", "\xEF\xBB\xBFtype\r\n5\r\n"), "--out", out});
    EXPECT_EQ(ok.status, kCalcOk);
    EXPECT_TRUE(ok.out.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(out)));
    // An output path inside a folder that does not exist gives kCalcFileError rather than a CSV
    // status.
    EXPECT_EQ(Calc({"--batch", kFixture, "--out", f.Path("no/such/dir.csv")}).status, kCalcFileError);
}

TEST(Batch, AnEndlessFileStopsAtTheFirstCell) {
    const CalcRun run = Calc({"--batch", "/dev/zero", "--json"});
    EXPECT_EQ(run.status, kCalcBadCsv);
    EXPECT_NE(run.err.find("строка 1: ячейка длиннее"), std::string::npos) << run.err;
}

// A pipe is read once, row by row, as the rows come.
TEST(Batch, FromAPipe) {
    // The CSV is small, so one blocking write fits it into the pipe's buffer. Closing the write
    // end before the run lets the reader see end of file after the last row.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string csv = "type,DamHeight\n6,\n1,0\n2,5\n";
    ASSERT_EQ(write(fds[1], csv.data(), csv.size()), static_cast<ssize_t>(csv.size()));
    close(fds[1]);
    // The read end is handed over by path, as a file name would be.
    const CalcRun run = Calc({"--batch", "/dev/fd/" + std::to_string(fds[0]), "--json"});
    close(fds[0]);
    EXPECT_EQ(run.status, kCalcSomeFailed) << run.err;
    const QJsonArray rows = JsonArray(run.out);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].toObject().value("case").toInt(), 4);
    EXPECT_EQ(rows[1].toObject().value("status").toString(), QStringLiteral("Ошибка ввода данных по дамбе!"));
}

// The type takes the command line's grammar; cells with control characters or invalid bytes
// come back escaped, so that every output is valid UTF-8; a dam too large to draw is computed.
TEST(Batch, CellsAreReadAndQuotedAsTheCommandLineDoes) {
    BatchFile f;
    // The rows by line: 2 "3.0" and 3 "+3" both read as type 3; 4 "3.5" is refused; 5 has ESC,
    // 0xFF and a NUL in BodyK; 6 overflows; 7 is too large to draw. The NUL is spliced in as a
    // std::string because a NUL inside the literal would end the const char * text there.
    const std::string file = f.Write("cells.csv", std::string("type,BodyK,CrestWidth\n"
                                                              "3.0,,\n+3,,\n3.5,,\n"
                                                              "1,\"a\x1b\xff") +
                                                      std::string(1, '\0') +
                                                      "z\",\n"
                                                      "1,1e400,\n"
                                                      "1,,1.6e9\n");
    const CalcRun run = Calc({"--batch", file, "--json"});
    EXPECT_EQ(run.status, kCalcSomeFailed);
    EXPECT_TRUE(IsValidUtf8(run.out));
    const QJsonArray rows = JsonArray(run.out);
    ASSERT_EQ(rows.size(), 6);
    auto status = [&](int i) { return rows[i].toObject().value("status").toString().toStdString(); };
    EXPECT_EQ(rows[0].toObject().value("type").toInt(), 3);
    EXPECT_EQ(rows[1].toObject().value("type").toInt(), 3);
    EXPECT_EQ(status(2), "строка 4, столбец type: «3.5»: тип плотины должен быть целым числом от 1 до 7");
    // ESC is escaped as \x1B, the invalid byte becomes U+FFFD and the NUL becomes \x00, so the
    // status is valid UTF-8.
    EXPECT_EQ(status(3), "строка 5, столбец BodyK: «a\\x1B\xEF\xBF\xBD\\x00z» не является числом");
    EXPECT_EQ(status(4), "строка 6, столбец BodyK: «1e400» вне диапазона чисел");
    // The dam is still computed (QTotal above 0); only the plot extent is left null.
    EXPECT_EQ(status(5), kExtentsTooLargeMessage);
    EXPECT_GT(rows[5].toObject().value("QTotal").toDouble(), 0);
    EXPECT_TRUE(rows[5].toObject().value("PlotXmax").isNull());

    // A batch whose only trouble is a picture too large to draw is a success.
    const CalcRun large = Calc({"--batch", f.Write("large.csv", "CrestWidth\n5\n1.6e9\n")});
    EXPECT_EQ(large.status, kCalcOk) << large.err;
    const auto records = Records(large.out);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].fields[Column(records[0].fields, "status")], kExtentsTooLargeMessage);
    EXPECT_FALSE(records[2].fields[Column(records[0].fields, "QTotal")].empty());
    EXPECT_TRUE(records[2].fields[Column(records[0].fields, "PlotXmax")].empty());
}

// A spreadsheet's file with ";" between cells has decimal commas; a comma-separated one cannot.
// The batch reader and --batch read each file of the table alike; the output keeps commas
// between cells and points in numbers.
TEST(Batch, SemicolonFilesHaveDecimalCommas) {
    // Each text is read twice: by CaseReader over an in-memory source, then as a file through
    // --batch. A nonzero `status` means the file is refused, a `problem` with status 0 refuses
    // only the row, and otherwise the three values must read exactly.
    BatchFile f;
    for (const semicolontest::DamText &t : semicolontest::DamTexts()) {
        SCOPED_TRACE(t.name);
        std::string_view rest = t.text;
        CsvReader csv([&rest](char *buffer, std::size_t size) {
            const std::size_t n = std::min(size, rest.size());
            std::memcpy(buffer, rest.data(), n);
            rest.remove_prefix(n);
            return n;
        });
        CaseReader reader(csv);
        std::optional<FileProblem> problem = reader.ReadHeader();
        DamCase row;
        // A header that reads can still be followed by a bad row, as with "строка 2: полей больше"
        // (status 6). Next then returns false and Problem() gives the file's fault.
        if (!problem && !reader.Next(row)) problem = reader.Problem();
        if (t.status) {
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->status, t.status);
            EXPECT_NE(problem->message.find(t.problem), std::string::npos) << problem->message;
        } else if (*t.problem) {
            ASSERT_FALSE(problem) << problem->message;
            EXPECT_FALSE(row.inputsKnown);
            EXPECT_EQ(row.status, t.problem);
        } else {
            ASSERT_FALSE(problem) << problem->message;
            EXPECT_TRUE(row.inputsKnown) << row.status;
            EXPECT_EQ(row.dam.DamType, DamTypeFromNumber(3));
            EXPECT_EQ(row.dam.CrestWidth, 5.5);
            EXPECT_EQ(row.dam.BodyK, 12.25);
        }

        const std::string file = f.Write("dam.csv", t.text);
        const CalcRun run = Calc({"--batch", file, "--json"});
        if (t.status) {
            EXPECT_EQ(run.status, t.status);
            EXPECT_NE(run.err.find(t.problem), std::string::npos) << run.err;
            continue;
        }
        const QJsonArray rows = JsonArray(run.out);
        ASSERT_EQ(rows.size(), 1);
        const QJsonObject o = rows[0].toObject();
        if (*t.problem) {
            EXPECT_EQ(run.status, kCalcSomeFailed);
            EXPECT_EQ(o.value("status").toString().toStdString(), t.problem);
            continue;
        }
        EXPECT_EQ(run.status, kCalcOk) << run.err;
        EXPECT_EQ(o.value("type").toInt(), 3);
        EXPECT_EQ(o.value("CrestWidth").toDouble(), 5.5);
        EXPECT_EQ(o.value("BodyK").toDouble(), 12.25);
        // The same file without --json gives CSV, where 5.5 must be written with a point even when
        // the input had a decimal comma.
        const auto records = Records(Calc({"--batch", file}).out);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1].fields[Column(records[0].fields, "CrestWidth")], "5.5");
    }
}

TEST(Csv, ReaderAndWriter) {
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ParseCsv("a,\"b,\"\"c\"\"\r\nd\",e\n\n,\n", records, error));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b,\"c\"\r\nd", "e"}));
    EXPECT_EQ(records[1].line, 4);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"", ""}));
    ASSERT_TRUE(ParseCsv("a\rb,c\r\n", records, error));  // a lone CR is a character
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a\rb", "c"}));
    EXPECT_FALSE(ParseCsv("a,\"b\"x\n", records, error));
    EXPECT_FALSE(ParseCsv("a,b\"c\n", records, error));
    // Fields with a comma or a quote are quoted, quotes inside are doubled, and each line ends
    // with CRLF.
    EXPECT_EQ(CsvLine({"x", "a,b", "q\"t"}), "x,\"a,b\",\"q\"\"t\"\r\n");
}

// Lines are counted in 64 bits: a record past line 2^31 gets its true number.
TEST(Csv, LinesBeyondTwoToTheThirtyFirst) {
    const std::int64_t blank = (std::int64_t{1} << 31) + 5;
    std::int64_t left = blank;
    std::string tail = "x,\"y\n\"\nz\n";
    CsvReader reader([&](char *buffer, std::size_t size) -> std::size_t {
        if (left > 0) {
            const std::size_t n =
                static_cast<std::size_t>(std::min<std::int64_t>(left, static_cast<std::int64_t>(size)));
            std::memset(buffer, '\n', n);
            left -= static_cast<std::int64_t>(n);
            return n;
        }
        const std::size_t n = std::min(size, tail.size());
        std::memcpy(buffer, tail.data(), n);  // NOLINT(bugprone-not-null-terminated-result): bytes, not a string
        tail.erase(0, n);
        return n;
    });
    CsvRecord record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.line, blank + 1);
    ASSERT_TRUE(reader.Next(record));  // after a quoted line break
    EXPECT_EQ(record.line, blank + 3);
    EXPECT_FALSE(reader.Next(record));
    EXPECT_FALSE(reader.Error());
}

TEST(Sweep, EndpointsAndBound) {
    // Lists a range's values, or nothing when SweepCount refuses: it returns true on refusal, as
    // the checks below show.
    auto values = [](double from, double to, double step) {
        SweepRange r{nullptr, from, to, step, 0};
        std::vector<double> v;
        if (SweepCount(from, to, step, r.count)) return v;
        for (std::size_t i = 0; i < r.count; ++i) v.push_back(r.Value(i));
        return v;
    };
    // 1 to 4.5 by 0.5 gives 8 values whose ends are exactly 1 and 4.5.
    const auto half = values(1, 4.5, 0.5);
    EXPECT_EQ(half.size(), 8u);
    EXPECT_EQ(half.front(), 1);
    EXPECT_EQ(half.back(), 4.5);
    const auto tenths = values(0.1, 0.3, 0.1);  // 0.1 + 2 * 0.1 is not 0.3 in doubles
    EXPECT_EQ(tenths.size(), 3u);
    EXPECT_EQ(tenths.back(), 0.3);
    // A negative step counts down from the larger end, and equal ends give one value.
    EXPECT_EQ(values(5, 1, -2), (std::vector<double>{5, 3, 1}));
    EXPECT_EQ(values(2, 2, 1).size(), 1u);
    std::size_t count = 0;
    // A zero step, a step pointing away from `to`, and 0 to 1e6 by 1 (1 000 001 values) are all
    // refused.
    EXPECT_TRUE(SweepCount(1, 2, 0, count));
    EXPECT_TRUE(SweepCount(1, 2, -1, count));
    EXPECT_TRUE(SweepCount(0, 1e6, 1, count));

    // 0 to 2.5 by 0.5 gives six dams, so six rows; QFound is checked at both ends to three
    // decimals.
    const CalcRun run = Calc({"--type", "3", "--sweep", "Layer1Thick=0:2.5:0.5", "--json"});
    EXPECT_EQ(run.status, kCalcOk) << run.err;
    const QJsonArray rows = JsonArray(run.out);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_NEAR(rows[0].toObject().value("QFound").toDouble(), 2.156, 0.0005);
    EXPECT_NEAR(rows[5].toObject().value("QFound").toDouble(), 6.746, 0.0005);
    // 0 to 1000 by 0.001 is about a million values; the usage message names the limit of 100000.
    const CalcRun tooMany = Calc({"--sweep", "BodyK=0:1000:0.001"});
    EXPECT_EQ(tooMany.status, kCalcUsage);
    EXPECT_NE(tooMany.err.find("100000"), std::string::npos);
}

// Each type's curve is checked against its single-dam result. The first point's y must equal
// ExitHeight exactly, the last must be within 1e-12 of EntryHeight, and x must fall strictly from
// point to point.
TEST(Curve, EndsAreTheExitAndTheEntryPoints) {
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const CalcRun single = Calc({"--type", std::to_string(type), "--json"});
        const QJsonObject res = QJsonDocument::fromJson(QByteArray::fromStdString(single.out)).object();
        const CalcRun run = Calc({"--type", std::to_string(type), "--curve", "--points", "20", "--json"});
        ASSERT_EQ(run.status, kCalcOk) << run.err;
        const QJsonArray points = JsonArray(run.out);
        ASSERT_GE(points.size(), 2);
        EXPECT_LE(points.size(), IsScreened(DamTypeFromNumber(type)) ? 20 : 21);
        const QJsonObject first = points.first().toObject(), last = points.last().toObject();
        EXPECT_EQ(first.value("y").toDouble(), res.value("ExitHeight").toDouble());
        EXPECT_NEAR(last.value("y").toDouble(), res.value("EntryHeight").toDouble(), 1e-12);
        EXPECT_DOUBLE_EQ(first.value("x").toDouble(), 22.5 + 5 - first.value("y").toDouble() * 2);
        for (int i = 1; i < points.size(); ++i)
            EXPECT_LT(points[i].toObject().value("x").toDouble(), points[i - 1].toObject().value("x").toDouble());
    }
    // Fewer than two points is a usage error, and a dam the form refuses (DamHeight 0) gives
    // kCalcRefused even for the curve.
    EXPECT_EQ(Calc({"--curve", "--points", "1"}).status, kCalcUsage);
    EXPECT_EQ(Calc({"--curve", "--DamHeight", "0"}).status, kCalcRefused);
    const CalcRun csv = Calc({"--curve", "--points", "4"});
    EXPECT_EQ(Records(csv.out).size(), 6u);  // header and five points
}

// A point that is not a number is the computation's fault, never "-nan" in the table.
TEST(Curve, ANonFinitePointIsAFault) {
    // Compute itself passes for DownLevel 1e9; the fault appears only in CurveTable. With --json
    // the output is then the error object alone, not a partial table.
    const CalcRun run = Calc({"--DownLevel", "1e9", "--curve", "--points", "7", "--json"});
    EXPECT_EQ(run.status, kCalcFault);
    EXPECT_EQ(run.out, "{\"error\":\"Invalid floating point operation\"}\n");
    DamParams dam = testdam::DefaultDam(1, [](DamParams &d) { d.DownLevel = 1e9; });
    SeepageResults res;
    Compute(dam, res);
    EXPECT_THAT([&] { CurveTable(dam, res, 7); },
                ThrowsMessage<SeepageError>(StrEq("Invalid floating point operation")));
}

// 547 points thinned to 50 must keep x 0 and x 546. A limit above the count leaves all 547 points.
TEST(Curve, ThinningKeepsBothEnds) {
    std::vector<seepage::CurvePoint> points;
    for (int i = 0; i < 547; ++i) points.push_back({static_cast<double>(i), 0});
    const auto thin = ThinPoints(points, 50);
    ASSERT_EQ(thin.size(), 50u);
    EXPECT_EQ(thin.front().x, 0);
    EXPECT_EQ(thin.back().x, 546);
    EXPECT_EQ(ThinPoints(points, 1000).size(), 547u);
}

// The callback is called once per dam, with `done` going up by one: ten for BodyK 1 to 10 by 1.
// The fixture gives 8, so its three failing rows are counted too.
TEST(Batch, ProgressReachesTheTotal) {
    std::size_t last = 0, total = 0;
    RunCalc({"--sweep", "BodyK=1:10:1"}, [&](std::size_t done, std::size_t all) {
        EXPECT_EQ(done, last + 1);
        last = done;
        total = all;
    });
    EXPECT_EQ(last, 10u);
    EXPECT_EQ(total, 10u);
    RunCalc({"--batch", kFixture}, [&](std::size_t done, std::size_t all) {
        last = done;
        total = all;
    });
    EXPECT_EQ(last, 8u);
    EXPECT_EQ(total, 8u);
}

}  // namespace
