// What tervin-calc loads at start: the light runs neither the toolkit nor the mesher, the runs
// that draw or check load their module, and a missing module is a message, not a crash.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CalcTestRun.h"

namespace {

using calctest::Exe;

// The shared libraries the dynamic loader opened, from its trace on standard error.
bool Loaded(const std::string &trace, const std::string &library) {
    return trace.find("file=" + library) != std::string::npos;
}

struct StartCase {
    const char *args;
    bool heavy;          // draws or checks: the toolkit or the mesher must come in
    const char *needed;  // a library such a run cannot do without
};

TEST(CalcStartup, LoadsOnlyWhatTheRunNeeds) {
    const std::string picture = testing::TempDir() + "tervin-startup-" + std::to_string(::getpid()) + ".bmp";
    const StartCase cases[] = {
        {"--type 1", false, ""},
        {"--type 3 --json --curve", false, ""},
        {"--batch " TERVIN_TEST_DATA "/cases.csv --threads 1", false, ""},
        {"--type 3 --sweep BodyK=1:3:1", false, ""},
        {"--type 3 --fem", true, "libgmsh"},
        {"--batch " TERVIN_TEST_DATA "/cases.csv --fem --threads 1", true, "libgmsh"},
    };
    for (const StartCase &c : cases) {
        const CalcRun run = Exe(c.args, "LD_DEBUG=files");
        SCOPED_TRACE(c.args);
        EXPECT_TRUE(run.status == 0 || run.status == 8) << run.status << run.err.substr(0, 400);
        EXPECT_EQ(Loaded(run.err, "libgmsh"), c.heavy);
        EXPECT_EQ(Loaded(run.err, "libTK"), c.heavy);  // the mesher's geometry kernel
        if (!c.heavy) {
            EXPECT_FALSE(Loaded(run.err, "libQt6")) << "the toolkit";
        } else {
            EXPECT_TRUE(Loaded(run.err, c.needed));
        }
    }
    const CalcRun drawn = Exe("--type 3 --picture " + picture, "LD_DEBUG=files");
    EXPECT_EQ(drawn.status, 0) << drawn.err.substr(0, 400);
    EXPECT_TRUE(Loaded(drawn.err, "libQt6Gui"));
    EXPECT_EQ(calctest::ReadAll(picture).substr(0, 2), "BM");
    std::filesystem::remove(picture);
}

// An executable whose module is gone still computes, and says in Russian why it cannot draw.
TEST(CalcStartup, MissingModuleIsAMessage) {
    const std::filesystem::path folder = testing::TempDir() + "tervin-nomodule-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::filesystem::path lone = folder / "tervin-calc";
    std::filesystem::copy_file(TERVIN_CALC_EXE, lone, std::filesystem::copy_options::overwrite_existing);
    auto run = [&](const std::string &args) {
        const std::string command = lone.string() + " " + args + " >" + (folder / "out").string() + " 2>" +
                                    (folder / "err").string() + " </dev/null";
        const int rc = std::system(command.c_str());
        CalcRun r;
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
        r.out = calctest::ReadAll((folder / "out").string());
        r.err = calctest::ReadAll((folder / "err").string());
        return r;
    };
    const CalcRun plain = run("--type 1");
    EXPECT_EQ(plain.status, 0);
    EXPECT_NE(plain.out.find("5.977"), std::string::npos) << plain.out;
    for (const char *args : {"--type 3 --fem", "--type 3 --picture x.bmp", "--type 3 --report x.pdf",
                             "--type 3 --sweep BodyK=1:3:1 --plot x.png"}) {
        const CalcRun missing = run(args);
        SCOPED_TRACE(args);
        EXPECT_EQ(missing.status, kCalcNoModule);
        EXPECT_NE(missing.err.find("Не найден модуль рисунков и проверки МКЭ «libtervin-calc-module.so»"),
                  std::string::npos)
            << missing.err;
        EXPECT_TRUE(missing.out.empty()) << missing.out;
    }
    const CalcRun json = run("--type 3 --fem --json");
    EXPECT_EQ(json.status, kCalcNoModule);
    EXPECT_EQ(json.out.rfind("{\"error\":\"Не найден модуль", 0), 0u) << json.out;
    std::filesystem::remove_all(folder);
}

// A module that would not load, or an engine without the check, has its own status, apart from
// the memory's, and the help lists it.
TEST(CalcStartup, MissingModuleHasItsOwnStatus) {
    StringSink out, err;
    CalcIo io{out, err, {}, {}};
    io.load = [] { return std::string("модуль не загрузился"); };
    EXPECT_EQ(RunCalc({"--type", "3", "--picture", "x.bmp"}, io), kCalcNoModule);
    EXPECT_NE(err.Text().find("модуль не загрузился"), std::string::npos) << err.Text();

    const CalcRun noCheck = RunCalc({"--type", "3", "--fem"});
    EXPECT_EQ(noCheck.status, kCalcNoModule) << noCheck.err;
    EXPECT_NE(noCheck.err.find("Проверка МКЭ не может быть выполнена"), std::string::npos) << noCheck.err;

    EXPECT_NE(kCalcNoModule, kCalcNoMemory);
    const CalcRun help = RunCalc({"--help"});
    EXPECT_NE(help.out.find("  11 — не найден или не загрузился модуль рисунков и проверки МКЭ"), std::string::npos)
        << help.out;
}


// The README's table of exit statuses has a row for every status the program gives, once.
TEST(CalcStatuses, EveryStatusHasARowInTheReadme) {
    const std::string readme = calctest::ReadAll(TERVIN_TEST_DATA "/../../README.md");
    const std::size_t table = readme.find("**Exit statuses.**");
    ASSERT_NE(table, std::string::npos);
    const std::string rows = readme.substr(table, readme.find("\n\n", readme.find("| Status |", table)) - table);
    for (const StatusHelp &s : kStatusHelp) {
        const std::string row = "\n| " + std::to_string(s.status) + " | ";
        EXPECT_NE(rows.find(row), std::string::npos) << s.status;
        EXPECT_EQ(rows.find(row), rows.rfind(row)) << s.status;
    }
}

}  // namespace
