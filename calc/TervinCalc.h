// tervin-calc: the seepage computation from the command line, for scripts and reports.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "CalcStatus.h"
#include "DrawRequest.h"
#include "FemFigures.h"
#include "PlotData.h"
#include "TextSink.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// How far a batch or a sweep has come. Total is 0 while it is not known (a batch read from a
// pipe); such a batch ends with one more call that gives the total it came to.
using ProgressFn = std::function<void(std::size_t done, std::size_t total)>;
// The cross-section of a computed dam for a picture window of the given client size, as the
// bytes of a file in the format that the file's name says (BMP for any other). May throw std::bad_alloc.
using PictureFn = std::function<std::string(const DamParams &dam, const SeepageResults &res, int width, int height,
                                            const std::string &path)>;
// The PDF report of a computed dam, with the check's second page when the request asks for it.
// May throw std::bad_alloc.
using ReportFn = std::function<DrawnFile(const DamParams &dam, const SeepageResults &res, const ReportRequest &request)>;
// The flow net of the check at true scale as the bytes of a PNG, SVG or PDF file (the format that
// the name's extension says). May throw std::bad_alloc.
using FlowNetFn = std::function<DrawnFile(const DamParams &dam, const FemSettings &settings, const std::string &path)>;

// The plot's picture file (PNG or BMP) as bytes. May throw std::bad_alloc.
using PlotFn = std::function<std::string(const PlotData &plot)>;

// The finite element check of a computed dam (x in metres from the body's upstream toe); a refusal
// or failure of the check is the Russian text in `error`. Runs on any thread. May throw std::bad_alloc.
using FemFn = std::function<FemFigures(const DamParams &dam, const FemSettings &settings)>;
// Makes the pictures, plots, reports and the check ready before a run that needs them; the Russian
// reason when they cannot be had, else empty.
using LoadFn = std::function<std::string()>;

struct CalcIo {
    TextSink &out;  // standard output
    TextSink &err;  // standard error
    ProgressFn progress;
    PictureFn picture;     // empty where no picture can be drawn
    PlotFn plot = {};      // empty where no plot can be drawn
    ReportFn report = {};  // empty where no report can be drawn
    int stdoutFd = -1;     // the descriptor behind `out`, -1 where it is none (a string)
    FemFn fem = {};        // empty where no check can be run
    LoadFn load = {};      // empty where everything given is ready
    FlowNetFn flowNet = {};  // empty where no flow net can be drawn
};

// Runs the command with its arguments (UTF-8, without the program's name) and returns its exit
// status. Rows of a batch or a sweep are written as they are computed; --out and --picture
// files are written whole or not at all. Standard output is checked to the last byte.
int RunCalc(const std::vector<std::string> &args, CalcIo &io);

// The same, with what it prints collected in strings (no pictures; the check when `fem` is given).
struct CalcRun {
    int status = kCalcOk;
    std::string out;
    std::string err;
};
CalcRun RunCalc(const std::vector<std::string> &args, const ProgressFn &progress = {}, const FemFn &fem = {});
