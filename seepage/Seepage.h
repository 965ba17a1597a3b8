// The seepage computation: results, foundation discharge, curve entry, picture extents.
//
// Units throughout: lengths and heights in metres, permeabilities (K) in metres per day,
// discharges (Q) in cubic metres per day per metre of dam length; slopes are the horizontal run
// per metre of height. Positions along the dam (x) are metres from the body's upstream toe,
// heights (y) metres above its base.
//
// Functions named ...Plain compute the same formula in plain doubles and never throw: the drawing
// uses them. The others are checked: an invalid operation, a division by zero or an overflow
// throws SeepageError, the first fault in the order the formula is written.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/BodySearch.h"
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

// Every result under its name, in the order files and JSON list them.
struct ResultField {
    const char *name;
    double SeepageResults::*member;
};

inline constexpr std::array<ResultField, 9> kResultFields{{
    {"ExitHeight", &SeepageResults::ExitHeight},
    {"EntryHeight", &SeepageResults::EntryHeight},
    {"QBody", &SeepageResults::QBody},
    {"QFound", &SeepageResults::QFound},
    {"QTotal", &SeepageResults::QTotal},
    {"PlotXmin", &SeepageResults::PlotXmin},
    {"PlotXmax", &SeepageResults::PlotXmax},
    {"PlotYmin", &SeepageResults::PlotYmin},
    {"PlotYmax", &SeepageResults::PlotYmax},
}};

// Called once the five results are known and before the picture extents are computed,
// the moment at which the main window shows them.
using PublishFn = std::function<void(const SeepageResults &)>;

// Runs the whole computation on the stored parameters. Writes the zero guards back into
// `dam` and every result into `res`. Throws SeepageError
// on an arithmetic fault or on data the computation cannot handle; values stored before the
// fault keep what they received.
void Compute(DamParams &dam, SeepageResults &res, const PublishFn &publish = {});

// The chords of the entry search.
inline constexpr int kEntrySteps = 5000;

// What a zero divisor or thickness is replaced with so that the formulas stay finite.
inline constexpr double kZeroGuard = 1e-10;
// Coefficients of the fit of the foundation's form factor: √(a·T/L + b − c·T²/L²).
inline constexpr double kFoundLinear = 0.282025;
inline constexpr double kFoundConstant = 0.002905;
inline constexpr double kFoundQuadratic = 0.012;
// Coefficients of the fit of the cutoff's form factor: 1 / (a·L/(2T) + b).
inline constexpr double kCutoffSlope = 2.10271;
inline constexpr double kCutoffConstant = 0.81008;
// Extra seepage length at the downstream toe over a blanketed foundation, per metre of
// foundation thickness above the tailwater.
inline constexpr double kBlanketExitLengthFactor = 0.4;
// The picture's extents: the dam's width and height times this margin, and, over an impervious
// base, a floor this fraction of the dam's height deep.
inline constexpr double kPlotMargin = 1.3;
inline constexpr double kPlotFloorDepth = 0.1;

extern const char *const kExtentsTooLargeMessage;

// Pieces of the computation, exposed so that tests and benchmarks can reach them alone.
namespace seepage {

// Width of the dam's base, (UpSlope + DownSlope)·DamHeight + CrestWidth, m.
double BaseWidth(const DamParams &dam);
double BaseWidthPlain(const DamParams &dam);
// The screen's thickness as an equivalent length of body soil along the upstream slope:
// √(UpSlope² + 1)·(BodyK / ScreenK − 1)·ScreenThick, m.
double ScreenLength(const DamParams &dam);
double ScreenLengthPlain(const DamParams &dam);
// Height of the depression curve's parabola y² = e² + (h² − e²)·i·step/span, plain, m.
double ParabolaHeight(double e, double h, int i, double step, double span);

// Form factors of a pervious foundation of thickness t under a path of length l (m), and of a
// cutoff of depth t under a path of length l (m): dimensionless.
double FoundCoef(double t, double l);
double CutoffCoef(double t, double l);
double LayeredFoundation(const DamParams &dam);
double CutoffFoundation(DamParams &dam);
double BlanketFoundation(DamParams &dam);
double EntrySearch(const DamParams &dam, double exitHeight);

// The length of the underground flow's path under the dam as the foundation formulas read the
// foundation, m (types 3–7; NaN for the others): the base width, stretched for two layers as
// LayeredFoundation stretches it (or down through layer 1 and back when layer 2 is the more
// pervious); around a hanging cutoff twice its depth more, through a cutoff down to the base its
// equivalent length (K1/Kc − 1)·tc; with a blanket, the path of BlanketFoundation plus the
// blanket's effective length tanh(α·L)/α. Plain doubles: never throws, may be no finite number.
double UnderDamPathPlain(const DamParams &dam);

// A point of the depression curve, x in metres from the dam's upstream toe.
struct CurvePoint {
    double x = 0;
    double y = 0;
};

// The points the entry search accepts, from the exit point to the entry point (screened types).
std::vector<CurvePoint> EntryTrace(const DamParams &dam, double exitHeight);
// The same trace in plain doubles; it also ends where exit and entry share one vertical or a
// point is not a finite number.
std::vector<CurvePoint> EntryTracePlain(const DamParams &dam, double exitHeight);
// The parabola the picture draws for the unscreened types, at `steps` equal horizontal steps from
// the exit point to the water's edge on the upstream face. Checked as the computation is: a
// point that is not a finite number throws SeepageError.
std::vector<CurvePoint> BodyParabola(const DamParams &dam, double exitHeight, int steps);
std::vector<CurvePoint> BodyParabolaPlain(const DamParams &dam, double exitHeight, int steps);
void PictureExtents(const DamParams &dam, SeepageResults &res);

// Whole number not below v as a 32-bit integer; SeepageError outside that range.
std::int32_t Ceil32(double v);

}  // namespace seepage
