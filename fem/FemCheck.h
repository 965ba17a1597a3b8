// The finite element check of a dam's cross-section: the dam parameters in, the discharges, the
// phreatic line and the head field out.
#pragma once

#include <vector>

#include "fem/FemError.h"
#include "fem/FemMesh.h"
#include "fem/FemOptions.h"
#include "fem/SeepageField.h"
#include "seepage/DamParams.h"
#include "seepage/FemOverlay.h"
#include "seepage/SeepageGradients.h"
#include "seepage/SectionGeometry.h"

namespace fem {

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

    // What the flow net and the gradients are drawn from: each element's permeability in the final
    // heads (k·kr), m/day; each node's boundary condition and, on the seepage face, whether water
    // leaves there; the lowest point of the domain, the body's downstream toe and the dam's
    // height, m.
    std::vector<double> elementK;
    std::vector<NodeCondition> conditions;
    std::vector<bool> faceWet;
    double domainBottom = 0;
    double downToeX = 0;
    double damHeight = 0;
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

// What the picture draws of `result`: its phreatic line, its equipotentials with their heads, its
// flow lines (FlowNetOf) with the net's counts, the exit gradient's peak, the domain and its
// figures.
FemOverlay FemOverlayOf(const FemResult &result);

// The result as the flow net and the gradients read it; valid while `result` lives.
inline SeepageField FieldOf(const FemResult &result) {
    return {result.mesh,    result.head,    result.nodeInflow, result.elementK, result.conditions,
            result.faceWet, result.upLevel, result.downLevel,  result.downToeX, result.damHeight};
}
// A view of a temporary would outlive it.
SeepageField FieldOf(FemResult &&) = delete;

// The check's seepage gradients (SeepageGradientsOf on FieldOf(result)).
SeepageGradients SeepageGradientsOf(const FemResult &result);

}  // namespace fem
