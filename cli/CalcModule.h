// What the heavy half of tervin-calc offers the light executable: pictures, plots, the report and
// the finite element check, behind one table of functions that the module exports.
#pragma once

#include <string>

#include "calc/DrawRequest.h"
#include "calc/FemFigures.h"
#include "calc/PlotData.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

struct CalcModule {
    // The table's layout; a module of another build is refused rather than called wrongly.
    int version;
    // Before anything else: the decimal separator the executable chose (the module keeps its own
    // copy of the number text), and the toolkit's English messages silenced.
    void (*start)(const char *decimalSeparator);
    // After everything else, in the main thread: the toolkit, if it was started, stopped.
    void (*finish)();
    // As PictureFn, PlotFn, ReportFn, FemFn and FlowNetFn of the engine (calc/TervinCalc.h).
    std::string (*picture)(const DamParams &dam, const SeepageResults &res, int width, int height,
                           const std::string &path);
    std::string (*plot)(const PlotData &plot);
    DrawnFile (*report)(const DamParams &dam, const SeepageResults &res, const ReportRequest &request);
    FemFigures (*fem)(const DamParams &dam, const FemSettings &settings);
    DrawnFile (*flowNet)(const DamParams &dam, const FemSettings &settings, const std::string &path);
};

// 2: FemFigures carries the check's gradients for the strength check.
// 3: the report takes its request, and the flow net is drawn at true scale.
inline constexpr int kCalcModuleVersion = 3;
// The module's file, next to the executable in the build tree and under LIBDIR/tervin when installed.
inline constexpr const char *kCalcModuleFile = "libtervin-calc-module.so";
inline constexpr const char *kCalcModuleEntry = "TervinCalcModule";

extern "C" __attribute__((visibility("default"))) const CalcModule *TervinCalcModule();
