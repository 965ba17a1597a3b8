// Running tervin-calc in tests: in the process through its engine, or as the real executable.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/TervinCalc.h"
#include "cli/CalcModule.h"

namespace calctest {

// The arguments of a line split at spaces.
inline std::vector<std::string> Args(const std::string &line) {
    std::vector<std::string> args;
    std::istringstream in(line);
    for (std::string word; in >> word;) args.push_back(word);
    return args;
}

// The engine with the module's finite element check, as the executable runs it.
inline CalcRun Calc(const std::vector<std::string> &args) { return RunCalc(args, {}, TervinCalcModule()->fem); }
inline CalcRun CalcLine(const std::string &line) { return Calc(Args(line)); }

inline std::string ReadAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pages of a PDF file, counted by their page objects.
inline int PdfPages(const std::string &pdf) {
    static const std::regex page("/Type\\s*/Page[^s]");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The executable through the shell: `prefix` goes before it (environment, ulimit), `args` after
// it, and its standard output goes to `stdoutTo` (a file name) or is collected.
inline CalcRun Exe(const std::string &args, const std::string &prefix = "", const std::string &stdoutTo = "") {
    // Named for the test and the process, since the tests run side by side.
    static int calls = 0;
    const std::string stem = testing::TempDir() + "tervin-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(::getpid()) + "-" + std::to_string(++calls);
    const std::string out = stem + ".out", err = stem + ".err";
    const std::string command = prefix + " " + TERVIN_CALC_EXE + " " + args + " >" +
                                (stdoutTo.empty() ? out : stdoutTo) + " 2>" + err + " </dev/null";
    const int rc = std::system(command.c_str());
    CalcRun run;
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
    run.out = stdoutTo.empty() ? ReadAll(out) : "";
    run.err = ReadAll(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

}  // namespace calctest
