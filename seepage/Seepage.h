// The seepage computation: results, body search, foundation discharge, curve entry, picture extents.
#pragma once

#include <cstdint>
#include <functional>

#include "input/DamParams.h"
#include "seepage/SeepageError.h"

struct SeepageResults {
    double ExitHeight = 0;
    double EntryHeight = 0;
    double QBody = 0;
    double QFound = 0;
    double QTotal = 0;
    double PlotXmin = 0;
    double PlotXmax = 0;
    double PlotYmin = 0;
    double PlotYmax = 0;
};

// Called once the five results are known and before the picture extents are computed,
// the moment at which the main window shows them.
using PublishFn = std::function<void(const SeepageResults &)>;

// Runs the whole computation on the stored parameters. Writes the zero guards back into
// `dam`, every result into `res`, and sets dam.CalcDone as its last step. Throws SeepageError
// on an arithmetic fault or on data the computation cannot handle; values stored before the
// fault keep what they received.
void Compute(DamParams &dam, SeepageResults &res, const PublishFn &publish = {});

// The step of the body search and the longest search that is carried out.
inline constexpr double kBodyStep = 0.0001;
inline constexpr std::int64_t kMaxBodySteps = 10'001'000;  // a head of just over 1000 m
inline constexpr int kEntrySteps = 5000;

extern const char *const kHeadTooLargeMessage;
extern const char *const kExtentsTooLargeMessage;

// Pieces of the computation, exposed so that tests and benchmarks can reach them alone.
namespace seepage {

struct BodySearchResult {
    double ExitHeight = 0;
    double QUp = 0;
    double QDown = 0;
    std::int64_t steps = 0;
};

// extraLength is the screen's equivalent length, 0 for the unscreened types.
BodySearchResult BodySearch(const DamParams &dam, bool screened, double extraLength);
// The same search with every operation checked; authoritative when the fast one meets a
// non-finite value. On a fault, exitHeight holds the last trial height stored.
BodySearchResult BodySearchChecked(const DamParams &dam, bool screened, double extraLength,
                                   double &exitHeight);

double FoundCoef(double t, double l);
double CutoffCoef(double l, double t);
double LayeredFoundation(const DamParams &dam);
double CutoffFoundation(DamParams &dam);
double BlanketFoundation(DamParams &dam);
double EntrySearch(const DamParams &dam, double exitHeight);
void PictureExtents(const DamParams &dam, SeepageResults &res);

// Whole number not below v as a 32-bit integer; SeepageError outside that range.
std::int32_t Ceil32(double v);

}  // namespace seepage
