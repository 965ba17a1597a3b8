// tervin-calc: the seepage computation from the command line, for scripts and reports.
#pragma once

#include <QStringList>
#include <string>

enum CalcStatus {
    kCalcOk = 0,
    kCalcUsage = 1,     // unknown option, a value that is not a number, a type out of range
    kCalcRefused = 2,   // the input form would have refused the data
    kCalcFault = 3,     // the computation stopped on an arithmetic fault
    kCalcFileError = 4, // a file could not be written
};

struct CalcRun {
    int status = kCalcOk;
    std::string out;
    std::string err;
};

// Runs the command with its arguments (without the program name) and collects what it prints.
CalcRun RunCalc(const QStringList &args);
