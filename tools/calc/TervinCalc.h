// tervin-calc: the seepage computation from the command line, for scripts and reports.
#pragma once

#include <QStringList>
#include <cstddef>
#include <functional>
#include <string>

enum CalcStatus {
    kCalcOk = 0,
    kCalcUsage = 1,       // unknown option, a value that is not a number, an option out of range
    kCalcRefused = 2,     // the input form would have refused the data
    kCalcFault = 3,       // the computation stopped on an arithmetic fault
    kCalcFileError = 4,   // a file could not be written
    kCalcNoInput = 5,     // the batch file could not be read
    kCalcBadCsv = 6,      // the batch file is not valid CSV, or a row has the wrong number of fields
    kCalcBadColumn = 7,   // an unknown or repeated column in the batch file
    kCalcSomeFailed = 8,  // a batch or sweep was written, but some of its dams were not computed
};

struct CalcRun {
    int status = kCalcOk;
    std::string out;
    std::string err;
};

using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;

// Runs the command with its arguments (without the program name) and collects what it prints.
// With --out the output goes to the file instead, written whole or not at all.
CalcRun RunCalc(const QStringList &args, const ProgressFn &progress = {});
