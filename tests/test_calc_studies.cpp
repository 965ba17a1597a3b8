// tervin-calc on many dams: threads that change nothing in the output, Monte Carlo, plots.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "CalcTestRun.h"
#include "calc/CalcOptions.h"
#include "datafiles/Csv.h"

namespace {

using calctest::Args;
using calctest::Calc;
using calctest::CalcLine;
using calctest::Exe;
using calctest::ReadAll;

// A text that is not a JSON object yields an empty QJsonObject rather than an error, so any later
// value() lookups read as missing and the expectations fail.
QJsonObject JsonObject(const std::string &text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Counts newline characters only, so a last line without a trailing newline is not counted; the
// expected counts below assume every line ends with one.
std::size_t Lines(const std::string &text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A batch long enough for many chunks on every thread, with refused, faulting and unreadable rows
// among computed ones, so that a row out of place or a status on the wrong row shows.
std::string LongBatch() {
    // Written in binary mode so that each row ends in a single newline on every platform. The
    // caller removes the file when it is done.
    std::string path = testing::TempDir() + "tervin-long-batch.csv";
    std::ofstream out(path, std::ios::binary);
    out << "type,BodyK,DamHeight,CutoffDepth,UpLevel\n";
    // 2000 rows of five columns. The rows interleave faulty ones at different periods so that they
    // land on different threads' chunks.
    for (int i = 0; i < 2000; ++i) {
        const int type = 1 + i % 7;
        // The type cycles through 1 to 7 and BodyK through 1 to 37. DamHeight is 0 on every 97th
        // row, CutoffDepth 0 on every 89th, and UpLevel is the unreadable "x" on every 113th. Row
        // 0, for example, has both zeros at once.
        out << type << "," << 1 + i % 37 << "," << (i % 97 == 0 ? "0" : "5") << "," << (i % 89 == 0 ? "0" : "2.5")
            << "," << (i % 113 == 0 ? "x" : "4.5") << "\n";
    }
    return path;
}

// Each format runs the batch once on one thread as the reference, then on 2 and 7 threads, and the
// output and error streams must match it exactly. A 2001-point sweep from -1 to 1 is then compared
// between 1 and 3 threads in the same way.
TEST(CalcThreads, OutputIsTheSameOnAnyNumberOfThreads) {
    const std::string batch = LongBatch();
    // An empty suffix gives the text table and " --json" gives JSON, so format[0] is non-zero only
    // in the JSON case.
    for (const char *format : {"", " --json"}) {
        SCOPED_TRACE(format);
        const CalcRun one = CalcLine("--batch " + batch + " --threads 1" + format);
        // SomeFailed rather than Ok, because the batch holds faulty rows. This run is the
        // reference for the others.
        ASSERT_EQ(one.status, kCalcSomeFailed) << one.err;
        // Text output is the header plus 2000 rows (2001). JSON output is 2000 rows plus an
        // opening and a closing bracket line (2002).
        EXPECT_EQ(Lines(one.out), format[0] ? 2002u : 2001u);  // JSON: a row a line, in brackets
        for (const char *threads : {"2", "7"}) {
            const CalcRun many = CalcLine("--batch " + batch + " --threads " + threads + format);
            EXPECT_EQ(many.status, one.status);
            // Comparing with == inside EXPECT_TRUE keeps a failure from dumping both
            // multi-megabyte outputs.
            EXPECT_TRUE(many.out == one.out) << threads;  // byte for byte, without printing megabytes
            EXPECT_EQ(many.err, one.err);
        }
        const CalcRun sweepOne = CalcLine("--type 7 --sweep DamHeight=-1:1:0.001 --threads 1" + std::string(format));
        ASSERT_EQ(sweepOne.status, kCalcSomeFailed) << sweepOne.err;  // a dam of no height is refused
        const CalcRun sweepMany = CalcLine("--type 7 --sweep DamHeight=-1:1:0.001 --threads 3" + std::string(format));
        EXPECT_TRUE(sweepMany.out == sweepOne.out);
        EXPECT_EQ(sweepMany.err, sweepOne.err);
    }
    // The default, every core, too, and the real executable.
    EXPECT_TRUE(Exe("--batch " + batch).out == CalcLine("--batch " + batch + " --threads 1").out);
    std::remove(batch.c_str());
}

TEST(CalcMonteCarlo, SummaryIsReproducibleAndComplete) {
    const std::string base =
        "--type 3 --monte-carlo 3000 --vary BodyK=lognormal:10:3,Layer1K=uniform:1:30 --seed 42 "
        "--exceed QTotal>10,ExitHeight>1.5 --json";
    // The same seed must give the same summary on 1 and 4 threads, while seed 43 must give a
    // different one.
    const CalcRun one = CalcLine(base + " --threads 1");
    ASSERT_EQ(one.status, kCalcOk) << one.err;
    EXPECT_EQ(CalcLine(base + " --threads 4").out, one.out);
    EXPECT_NE(
        CalcLine("--type 3 --monte-carlo 3000 --vary BodyK=lognormal:10:3,Layer1K=uniform:1:30 --seed 43 --json").out,
        one.out);
    const QJsonObject o = JsonObject(one.out);
    EXPECT_EQ(o.value("samples").toInt(), 3000);
    EXPECT_EQ(o.value("computed").toInt(), 3000);
    // Every sample is computed here, so the share of samples not computed is exactly 0.
    EXPECT_EQ(o.value("notComputedShare").toDouble(), 0);
    const QJsonObject q = o.value("results").toObject().value("QTotal").toObject();
    const QJsonObject p = q.value("percentiles").toObject();
    // With BodyK and Layer1K both varying, the percentiles must be strictly increasing and the
    // deviation positive.
    EXPECT_LT(p.value("1").toDouble(), p.value("50").toDouble());
    EXPECT_LT(p.value("50").toDouble(), p.value("99").toDouble());
    EXPECT_GT(q.value("sd").toDouble(), 0);
    const QJsonArray exceed = o.value("exceed").toArray();
    ASSERT_EQ(exceed.size(), 2);
    const QJsonObject e = exceed[0].toObject();
    EXPECT_EQ(e.value("result").toString(), "QTotal");
    EXPECT_EQ(e.value("of").toInt(), 3000);
    // The low and high bounds reported for an exceedance must enclose its estimated probability.
    EXPECT_LE(e.value("low").toDouble(), e.value("probability").toDouble());
    EXPECT_GE(e.value("high").toDouble(), e.value("probability").toDouble());

    // The text form says the same in Russian.
    const CalcRun text = CalcLine(
        "--type 3 --monte-carlo 3000 --vary BodyK=lognormal:10:3,Layer1K=uniform:1:30 --seed 42 "
        "--exceed QTotal>10");
    EXPECT_NE(text.out.find("Метод Монте-Карло: испытаний 3000, рассчитано 3000"), std::string::npos) << text.out;
    // find matches a prefix, so any probability whose text starts with "0" passes, for example
    // "0.41".
    EXPECT_NE(text.out.find("Вероятность QTotal > 10: 0"), std::string::npos) << text.out;
}

TEST(CalcMonteCarlo, FailuresAreCountedAndSamplesWrittenInBatchColumns) {
    // Heads drawn up to 2000 km: most are beyond the search's step cap.
    const std::string samples = testing::TempDir() + "tervin-samples.csv";
    // The dam is 1e7 high and UpLevel is drawn uniformly up to 2e6. The samples are written to a
    // CSV file whose columns must match the batch's.
    const CalcRun run = CalcLine("--type 1 --DamHeight 1e7 --monte-carlo 500 --vary UpLevel=uniform:1:2e6 --samples " +
                                 samples + " --json");
    ASSERT_EQ(run.status, kCalcSomeFailed) << run.err;
    const QJsonObject o = JsonObject(run.out);
    const int computed = o.value("computed").toInt();
    EXPECT_GT(computed, 0);
    EXPECT_LT(computed, 500);
    const QJsonArray failures = o.value("failures").toArray();
    ASSERT_FALSE(failures.isEmpty());
    // The first failure group must hold every uncomputed sample, so all failures share one reason.
    EXPECT_EQ(failures[0].toObject().value("count").toInt(), 500 - computed);
    // For example, 120 computed samples give (500 - 120) / 500 = 0.76.
    EXPECT_NEAR(o.value("notComputedShare").toDouble(), (500.0 - computed) / 500, 1e-12);

    const std::string csv = ReadAll(samples);
    // One header line plus one line per sample.
    EXPECT_EQ(Lines(csv), 501u);
    // A sweep's first output line is the batch table header, and the samples file must start with
    // the same header.
    const std::string batchHeader = CalcLine("--sweep BodyK=1:2:1").out;
    EXPECT_EQ(csv.substr(0, csv.find('\n')), batchHeader.substr(0, batchHeader.find('\n')));
    // Every sample not computed says why in its status column, the one before the plausibility's.
    std::size_t withStatus = 0;
    std::vector<CsvRecord> records;
    CsvError error;
    ASSERT_TRUE(ParseCsv(csv, records, error)) << error.message;
    // Starts at 1 to skip the header. The second-to-last field is the status column, non-empty
    // only for samples not computed.
    for (std::size_t i = 1; i < records.size(); ++i)
        withStatus += !records[i].fields.at(records[i].fields.size() - 2).empty();
    EXPECT_EQ(withStatus, static_cast<std::size_t>(500 - computed));
    std::remove(samples.c_str());
}

// The seed is read in the grammar of every other whole number, exactly to its last digit.
TEST(CalcMonteCarlo, SeedInTheNumberGrammar) {
    const std::string base = "--type 3 --monte-carlo 20 --vary BodyK=lognormal:10:3 --json --seed ";
    const std::string at42 = CalcLine(base + "42").out;
    // Each spelling must yield exactly the seed 42: a plus sign, exponent forms and a zero
    // fraction.
    for (const char *same : {"+42", "4.2e1", "42.0", "420e-1"}) EXPECT_EQ(CalcLine(base + same).out, at42) << same;
    // This is 2^64-1 in exponent form. It must be accepted and equal the digit form, and JSON must
    // print all 20 digits.
    const CalcRun largest = CalcLine(base + "1.8446744073709551615e19");
    ASSERT_EQ(largest.status, kCalcOk) << largest.err;
    EXPECT_EQ(largest.out, CalcLine(base + "18446744073709551615").out);
    EXPECT_NE(largest.out.find("\"seed\":18446744073709551615"), std::string::npos);
    // 4.25e1 is 42.5, not whole. 1.8446744073709551616e19 is 2^64, one past the largest seed. 0x10
    // is hexadecimal, and 1e20 is too large.
    for (const char *refused : {"4.25e1", "1.8446744073709551616e19", "0x10", "1e20"})
        EXPECT_EQ(CalcLine(base + refused).status, kCalcUsage) << refused;
}

// A spread of results beyond the doubles' fixed notation: the table's columns stay apart, in
// exponent form, and JSON has the deviation as a number.
TEST(CalcMonteCarlo, HugeResultsInTheTableAndJson) {
    // A lognormal mean of 1e250 pushes QBody far beyond what fixed notation prints.
    const std::string base = "--type 3 --monte-carlo 50 --vary BodyK=lognormal:1e250:1e5";
    const CalcRun json = CalcLine(base + " --json");
    ASSERT_EQ(json.status, kCalcOk) << json.err;
    const QJsonObject qbody = JsonObject(json.out).value("results").toObject().value("QBody").toObject();
    EXPECT_GT(qbody.value("sd").toDouble(), 1e250) << json.out.substr(0, 600);
    const CalcRun text = CalcLine(base);
    ASSERT_EQ(text.status, kCalcOk);
    std::istringstream lines(text.out);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 tests only whether the line starts with "QBody".
        if (line.rfind("QBody", 0) != 0) continue;
        // 12 characters for the name, then 7 cells of 12, which gives 96 in all.
        EXPECT_EQ(line.size(), 12u + 7 * 12) << line;  // the name, then seven cells of 12
        // Positions 12, 24 … 84 begin each cell and must be spaces, so neighbouring numbers never
        // run together.
        for (std::size_t cell = 12; cell < line.size(); cell += 12) EXPECT_EQ(line[cell], ' ') << line;
        EXPECT_NE(line.find("e+2"), std::string::npos) << line;
    }
}

TEST(CalcMonteCarlo, CommandLineProblems) {
    struct Case {
        const char *line;
        const char *message;
    };
    const Case cases[] = {
        {"--monte-carlo 10", "--monte-carlo задается вместе с --vary"},
        {"--monte-carlo 0 --vary BodyK=normal:1:1", "число испытаний должно быть целым числом от 1 до 10000000"},
        {"--monte-carlo 10 --vary BodyK=gamma:1:1", "--vary"},
        {"--monte-carlo 10 --vary Nope=normal:1:1", "--vary"},
        {"--type 1 --monte-carlo 10 --vary Layer1K=normal:1:1", "не используется плотиной типа 1"},
        {"--monte-carlo 10 --vary BodyK=normal:1:1 --exceed QTotal=3", "--exceed"},
        {"--monte-carlo 10 --vary BodyK=normal:1:1 --seed -1", "--seed"},
        {"--monte-carlo 10 --vary BodyK=normal:1:1 --seed 18446744073709551616", "--seed"},
        {"--vary BodyK=normal:1:1", "--vary задается только вместе с --monte-carlo"},
        {"--threads 2", "--threads не действует в этом режиме"},
        {"--sweep BodyK=1:2:1 --threads 0", "число потоков должно быть целым числом от 1 до 256"},
        {"--sweep BodyK=1:2:1 --plot x.jpg", "должно оканчиваться на .png или .bmp"},
        {"--sweep BodyK=1:2:1 --plot-results QTotal", "--plot-results задается только вместе с --plot"},
        {"--sweep BodyK=1:2:1 --plot x.png --plot-results QTotal,Nope", "неизвестный результат «Nope»"},
        {"--sweep BodyK=1:2:1 --plot x.png --plot-results QTotal,ExitHeight", "на одном графике не строятся"},
        {"--monte-carlo 5 --vary BodyK=normal:1:1 --plot x.png --plot-results QTotal,QBody", "один результат"},
        {"--batch a.csv --monte-carlo 5", "нельзя задавать вместе"},
        {"--UpLevel 3 --monte-carlo 3 --vary UpLevel=uniform:1:2", "--UpLevel задан и отдельно, и в --vary"},
        {"--monte-carlo 3 --vary BodyK=normal:1:1 --exceed=", "у --exceed пустое значение"},
    };
    // Every case runs with --json. It must end in the usage status, carry the expected part of the
    // message on the error stream, and still print a JSON object with an "error" key.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const CalcRun run = CalcLine(std::string(c.line) + " --json");
        EXPECT_EQ(run.status, kCalcUsage);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(JsonObject(run.out).contains("error")) << run.out;
    }
}

// What the user wrote in --vary and --exceed is quoted as in every other message: control
// characters escaped, invalid UTF-8 replaced, so that the terminal shows what was typed.
TEST(CalcMonteCarlo, VaryAndExceedQuoteAsEveryMessage) {
    const struct {
        std::vector<std::string> args;
        const char *quoted;
    } cases[] = {
        {{"--monte-carlo", "10", "--vary", "Body\x1B[2JK=normal:1:1"}, "неизвестный параметр «Body\\x1B[2JK»"},
        {{"--monte-carlo", "10", "--vary", "BodyK=norm\tal:1:1"}, "неизвестное распределение «norm\\tal»"},
        {{"--monte-carlo", "10", "--vary", "BodyK=normal:1\n:1"}, "«1\\n» не является числом"},
        {{"--monte-carlo", "10", "--vary", "BodyK=normal:1:1", "--exceed", "Q\xFFTotal>1"},
         "неизвестный результат «Q\xEF\xBF\xBDTotal»"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quoted);
        // Calc takes the arguments as separate strings, so the escape, tab and newline characters
        // reach the program unchanged.
        const CalcRun run = calctest::Calc(c.args);
        EXPECT_EQ(run.status, kCalcUsage);
        EXPECT_NE(run.err.find(c.quoted), std::string::npos) << run.err;
        // Besides the escaped quote, no raw escape or tab character may reach the error stream.
        // The \xFF byte must appear as EF BF BD, the UTF-8 form of U+FFFD.
        EXPECT_EQ(run.err.find_first_of("\x1B\t"), std::string::npos) << run.err;
    }
}

TEST(CalcMonteCarlo, HelpListsEveryOption) {
    const std::string help = CalcLine("--help").out;
    for (const OptionEntry &entry : CalcOptionTable())
        if (entry.help) {
            // The trailing space keeps an option from matching as a prefix of a longer option's
            // name.
            EXPECT_NE(help.find("--" + entry.name + " "), std::string::npos) << entry.name;
        }
}

// Reads four bytes starting at `at` as a big-endian unsigned number. For example, 00 00 04 4C
// gives 1100.
std::uint32_t Big32(const std::string &s, std::size_t at) {
    std::uint32_t v = 0;
    // The unsigned char cast stops bytes of 0x80 and above from sign-extending into the higher
    // bits.
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

TEST(CalcPlot, SweepAndStudyPlotsAreWrittenWhole) {
    const std::string png = testing::TempDir() + "tervin-sweep.png";
    const CalcRun sweep = Exe("--type 3 --sweep BodyK=1:30:0.5 --plot " + png + " --plot-results QTotal,QBody,QFound");
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const std::string image = ReadAll(png);
    ASSERT_GT(image.size(), 24u);
    // Bytes 1 to 3 of a PNG signature spell "PNG".
    EXPECT_EQ(image.substr(1, 3), "PNG");
    // The 8-byte signature, then the IHDR chunk's length and type (4 bytes each), put the width at
    // offset 16 and the height at 20.
    EXPECT_EQ(Big32(image, 16), 1100u);  // width and height from the header
    EXPECT_EQ(Big32(image, 20), 750u);

    const std::string bmp = testing::TempDir() + "tervin-study.bmp";
    const CalcRun study = Exe("--type 3 --monte-carlo 2000 --vary BodyK=lognormal:10:2 --plot " + bmp);
    ASSERT_EQ(study.status, 0) << study.err;
    // A BMP file begins with the two bytes "BM".
    EXPECT_EQ(ReadAll(bmp).substr(0, 2), "BM");

    // A plot that cannot be written leaves nothing and says why.
    const CalcRun bad = Exe("--sweep BodyK=1:3:1 --plot /nonexistent-folder/x.png --json");
    EXPECT_EQ(bad.status, kCalcFileError);
    EXPECT_NE(bad.err.find("Не удалось записать график в файл"), std::string::npos) << bad.err;
    std::remove(png.c_str());
    std::remove(bmp.c_str());
}

}  // namespace
