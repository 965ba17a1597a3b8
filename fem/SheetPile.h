// A single sheet pile in a pervious layer: a case whose exit gradient and discharge are known
// exactly, against which the check's gradients and flow net are validated.
#pragma once

#include <vector>

#include "fem/FemMesh.h"
#include "fem/SeepageField.h"
#include "fem/SeepageSolver.h"

namespace fem {

// A layer of thickness `layer` on an impervious base, the ground at y = 0, a pile at x = 0
// reaching `depth` below the ground; the headwater's head `head` upstream (x < 0), 0 downstream.
struct SheetPileCase {
    double depth = 5;         // d, m
    double layer = 20;        // T, m
    double head = 1;          // H, m
    double length = 60;       // the layer on each side of the pile, m
    double thickness = 0.02;  // the pile's; the exact answer is for none, m
    double k = 1;             // m/day
    double elementSize = 0;   // at the pile's top and along the downstream ground; 0: depth / 40, m
};

// A pile short against its layer, for which the formula of infinite depth holds: the second case
// the check is held to, beside the default case's exact answer for the layer.
inline constexpr SheetPileCase kShortPileInDeepLayer{.depth = 2, .layer = 40, .length = 120};

// The confined solve of the case on a mesh graded towards the pile, its tip and the ground.
struct SheetPileSolution {
    FemMesh mesh;
    std::vector<double> head, nodeInflow, elementK;
    std::vector<NodeCondition> conditions;
    std::vector<bool> faceWet;
    double QIn = 0, QOut = 0;  // m³/day per metre
    // The exit reach begins at the pile's downstream face and runs kExitReachHeights depths.
    double downToeX = 0, reachHeight = 0;
};

// Throws FemError when the mesher fails.
SheetPileSolution SolveSheetPile(const SheetPileCase &c);

// The solution as the flow net and the gradients read it; valid while `s` lives.
SeepageField FieldOf(const SheetPileSolution &s, const SheetPileCase &c);
SeepageField FieldOf(SheetPileSolution &&, const SheetPileCase &) = delete;

// The exact answers for a pile of no thickness, by conformal mapping: ζ = cosh(πz/T) takes the
// half-layer downstream of the pile onto a half-plane, where the Schwarz–Christoffel integral
// dw/dζ = A / √((ζ + 1)(ζ − cos(πd/T))(ζ − 1)) holds the heads and the no-flow parts; with
// m = sin(πd/2T), m′ = cos(πd/2T) and K the complete elliptic integral of the first kind:
// the exit gradient at distance x downstream of the pile
//     i(x) = π·H / (2√2·T·K(m)·√(cosh(πx/T) − cos(πd/T))),
// which for T → ∞ becomes H / (π·√(x² + d²)) (Harr, Groundwater and Seepage, 1962, the single
// sheet pile in a layer of infinite depth), and the discharge q = k·H·K(m′) / (2·K(m)) (Harr,
// the same, a layer of finite depth; Polubarinova-Kochina, Theory of Ground Water Movement).
double SheetPileExitGradient(const SheetPileCase &c, double x);
double SheetPileExitGradientDeep(const SheetPileCase &c, double x);
double SheetPileDischarge(const SheetPileCase &c);

}  // namespace fem
