// FemOptions: the check's options with their defaults and limits, and the check of a dam and its
// options before anything is meshed.
#pragma once

#include <atomic>

#include "fem/FemProgress.h"
#include "fem/SeepageSolver.h"
#include "seepage/DamParams.h"

namespace fem {

struct FemOptions {
    // Element size inside the dam body, m; 0 takes DamHeight / kDefaultDivisions. The slopes, the
    // screen, the cutoff, the blanket and the toes get finer elements, the far foundation coarser.
    double elementSize = 0;
    // How far the foundation reaches beyond the dam, m: upstream from the most upstream part of the
    // structure (blanket or screen or body), downstream from the downstream toe; 0 takes
    // kDefaultExtentBases base widths (and at least kMinExtentDepths foundation depths).
    double upstreamExtent = 0;
    double downstreamExtent = 0;
    // Width of the relative permeability's transition (see SolverSettings), m; 0 takes
    // DamHeight · kTransitionShare, and the iteration starts from kStartTransitionFactor times it.
    double transition = 0;
    // When it becomes true the check stops with FemError(kCancelledMessage): every stage looks at
    // it (between the mesher's steps, before each solver step and line-search trial). Only Gmsh's
    // meshing and a sparse factorisation run on without looking, and the element limit keeps both
    // to seconds.
    const std::atomic<bool> *cancel = nullptr;
    // Kept up to date as the check goes, for a window that shows it; none: nothing is reported.
    FemProgress *progress = nullptr;
    // The rest of the iteration's settings; its two transition widths are set from `transition`.
    SolverSettings solver;
};

inline constexpr double kDefaultDivisions = 10;   // elements over the dam's height
inline constexpr double kDefaultExtentBases = 2;  // foundation beyond the dam, in base widths
inline constexpr double kMinExtentDepths = 4;     // … and at least this many foundation depths
inline constexpr int kMaxElements = 300000;       // a finer mesh is refused rather than waited for
// Triangles that span a zone thinner than the element size from side to side (see MeshEstimate) are
// slivers, which the mesher places about ten times slower than well-shaped ones (0.35 ms each
// against 0.03 here): so many more are refused, which keeps the meshing, which cannot be
// interrupted, to seconds as the limit above does for the rest.
inline constexpr int kMaxSpanningElements = 30000;
// The largest element size, against the dam's height: a coarser mesh would not resolve the body
// (at half the height the body is two elements high and the phreatic line a straight segment).
inline constexpr double kMaxSizeShare = 0.5;
// Permeabilities the check accepts, m/day: far beyond any soil (clays about 1e-5, gravels about
// 1e3) and far inside where the squares of the nodal flows would underflow or overflow.
inline constexpr double kMinPermeability = 1e-20;
inline constexpr double kMaxPermeability = 1e20;
// The longest section the mesher places exactly, m: its geometry kernel joins points closer than
// 1e-7 m, about the spacing of doubles near 1e9. A dam too large to draw is longer still.
inline constexpr double kMaxSectionLength = 1e9;
inline constexpr double kTransitionShare = 0.01;  // transition width against the dam's height
inline constexpr double kStartTransitionFactor = 10;

// The reason the check refuses `dam`, or nullptr when it can be solved.
const char *FemInputProblem(const DamParams &dam, const FemOptions &options = {});

}  // namespace fem
