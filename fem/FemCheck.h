// The finite element check of a dam's cross-section: the dam parameters in, the discharges, the
// phreatic line and the head field out.
#pragma once

#include <atomic>
#include <vector>

#include "fem/FemError.h"
#include "fem/FemMesh.h"
#include "fem/FemProgress.h"
#include "fem/SeepageSolver.h"
#include "seepage/DamParams.h"
#include "seepage/FemOverlay.h"
#include "seepage/SectionGeometry.h"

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

struct FemResult {
    // Discharges, m³/day per metre of dam length, counted across the vertical section through the
    // middle of the crest: above the ground (QBody) and below it (QFound).
    double QBody = 0;
    double QFound = 0;
    double QTotal = 0;
    // All that enters from the headwater and all that leaves to the tailwater and the seepage face.
    double QIn = 0;
    double QOut = 0;
    double QSeepageFace = 0;  // the part of QOut that leaves through the seepage face
    // Height above the ground at which the phreatic line reaches the downstream slope (the top of
    // the seepage face; the tailwater level when there is none), m, placed between the face's nodes
    // (see ExitOnFace).
    double ExitHeight = 0;
    // The spacing, in height, of the two face nodes the exit lies between: the exit height is good
    // to about this, m; 0 when the exit is at the crest or there is no seepage face.
    double ExitHeightResolution = 0;
    // The phreatic line (pressure head 0), from the upstream face to the exit point, m (x from the
    // body's upstream toe, as every x of the result).
    std::vector<SectionPoint> phreatic;

    FemMesh mesh;
    std::vector<double> head;        // total head at each node, m above the ground
    std::vector<double> nodeInflow;  // flow into the domain at each node, m³/day per metre

    double elementSize = 0;                  // the nominal size used, m
    double domainLeft = 0, domainRight = 0;  // ends of the foundation, m
    int nodeCount = 0;
    int elementCount = 0;
    int iterations = 0;
    double transition = 0;        // width of the relative permeability's transition reached, m
    double massBalanceError = 0;  // |QIn − QOut| / QTotal

    double upLevel = 0, downLevel = 0;  // the heads, for the equipotentials
};

// Solves the section of `dam` as it stands (its zero guards, if any, included), x in metres from
// the body's upstream toe (SectionGeometryOf). Throws FemError with a Russian message for data the
// check cannot solve: a zero permeability, a cutoff deeper than the foundation, the tailwater not
// below the headwater, an element larger than kMaxSizeShare of the height, a mesh that would pass
// kMaxElements (refused before meshing, with its cause: a thin zone, a long foundation or a small
// element), and a section longer than kMaxSectionLength. A failure of its own inside the mesher
// or the solver is a FemError too (kMeshFailedMessage): nothing else leaves it but std::bad_alloc,
// when memory runs out.
FemResult CheckSection(const DamParams &dam, const FemOptions &options = {});

// The iteration's settings CheckSection uses for `dam`: options.solver with the transition widths.
SolverSettings SolverSettingsFor(const DamParams &dam, const FemOptions &options);

// The reason the check refuses `dam`, or nullptr when it can be solved.
const char *FemInputProblem(const DamParams &dam, const FemOptions &options = {});

// One equipotential of the flow net: all points where the head equals `head`, in the saturated
// part of the section, as polylines in the result's metres.
struct Equipotential {
    double head = 0;
    std::vector<std::vector<SectionPoint>> lines;
};

// The equipotentials at the heads DownLevel + i/divisions·(UpLevel − DownLevel), i = 1 … divisions−1.
std::vector<Equipotential> Equipotentials(const FemResult &result, int divisions = 10);

// The overlay's equipotentials are at tenths of the head drop.
inline constexpr int kOverlayDivisions = 10;

// What the picture draws of `result`: its phreatic line, its equipotentials and its figures.
FemOverlay FemOverlayOf(const FemResult &result);

}  // namespace fem
