// tervin-calc's flow net and the report with the check, through the real executable: the files'
// formats, the refusals, and nothing left behind or replaced when a file cannot be made.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "CalcTestRun.h"

namespace {

namespace fs = std::filesystem;
using calctest::Exe;
using calctest::PdfPages;
using calctest::ReadAll;

TEST(CalcFlowNet, EachFormatAsItsNameSays) {
    QTemporaryDir dir;
    const struct {
        const char *name, *magic;
    } cases[] = {{"net.png", "\x89PNG"}, {"net.SVG", "<?xml"}, {"net.pdf", "%PDF"}};
    for (const auto &c : cases) {
        const std::string path = dir.filePath(c.name).toStdString();
        const CalcRun run = Exe("--type 4 --flow-net " + path);
        EXPECT_EQ(run.status, kCalcOk) << c.name << run.err;
        EXPECT_NE(run.out.find("Общий фильтрационный расход"), std::string::npos) << c.name;
        EXPECT_EQ(ReadAll(path).rfind(c.magic, 0), 0u) << c.name;
    }
}

TEST(CalcFlowNet, RefusalsLeaveNoFileAndReplaceNone) {
    QTemporaryDir dir;
    const std::string kept = dir.filePath("kept.png").toStdString();
    std::ofstream(kept) << "the user's own file";
    const struct {
        std::string args;
        int status;
        const char *message;
    } cases[] = {
        {"--flow-net " + dir.filePath("net.bmp").toStdString(), kCalcUsage,
         "имя файла сетки фильтрации должно оканчиваться на .png, .svg или .pdf"},
        {"--flow-net " + dir.filePath("no/such/net.png").toStdString(), kCalcFileError,
         "Не удалось записать сетку фильтрации в файл"},
        // The formulas compute this dam, the check refuses it: the old file stays as it was.
        {"--BodyK 1e-300 --flow-net " + kept, kCalcFemFailed, "Проверка МКЭ не выполнена"},
        {"--object X", kCalcUsage, "--object задается только вместе с --report"},
        {"--report " + dir.filePath("r.pdf").toStdString() + " --author ' '", kCalcUsage, "у --author пустое значение"},
        {"--sweep BodyK=1:2:1 --flow-net " + dir.filePath("s.png").toStdString(), kCalcUsage, "--flow-net"},
    };
    for (const auto &c : cases) {
        const CalcRun run = Exe(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << "\n" << run.err;
    }
    EXPECT_EQ(ReadAll(kept), "the user's own file");
    // Only the user's file is in the folder: no temporary one was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), fs::directory_iterator()), 1);
}

TEST(CalcFlowNet, ReportHasTheCheckPageOnlyWithFem) {
    QTemporaryDir dir;
    const std::string plain = dir.filePath("plain.pdf").toStdString(), checked = dir.filePath("checked.pdf").toStdString();
    ASSERT_EQ(Exe("--type 6 --report " + plain).status, kCalcOk);
    // Names with quotes, guillemets and spaces reach the page as given.
    const CalcRun run =
        Exe("--type 6 --fem --report " + checked + " --object 'Плотина «Северная» \"1\"' --author 'Иванов И. И.'");
    ASSERT_EQ(run.status, kCalcOk) << run.err;
    EXPECT_EQ(PdfPages(ReadAll(checked)), PdfPages(ReadAll(plain)) + 1);
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    const std::string text = dir.filePath("checked.txt").toStdString();
    ASSERT_EQ(std::system(("pdftotext -f 1 -l 1 " + checked + " " + text).c_str()), 0);
    const std::string page1 = ReadAll(text);
    EXPECT_NE(page1.find("Плотина «Северная» \"1\""), std::string::npos) << page1;
    EXPECT_NE(page1.find("Иванов И. И."), std::string::npos) << page1;
}

}  // namespace
