// A vertical line through a solved mesh: where it crosses each triangle, and the discharge across
// it counted from the heads alone, independent of the stream function.
#pragma once

#include <vector>

#include "fem/FemMesh.h"

namespace fem {

// The part of the line x = const inside one triangle, y0 < y1, m.
struct CutPiece {
    int triangle = 0;
    double y0 = 0, y1 = 0;
};

// The pieces, ordered by y. A triangle counts when min x < x ≤ max x of its corners, so a line
// along a mesh edge is taken once, in the triangles on its left.
std::vector<CutPiece> VerticalCut(const FemMesh &mesh, double x);

// The value at (x, y) of a field linear on the triangle (one value per node).
double FieldAt(const FemMesh &mesh, int triangle, const std::vector<double> &field, double x, double y);

// The discharge in +x across the line x between yLow and yHigh, m³/day per metre: −k·∂h/∂x of
// each crossed triangle (k its permeability in the final heads, m/day) times the length inside it.
double DischargeAcross(const FemMesh &mesh, const std::vector<double> &head, const std::vector<double> &elementK,
                       double x, double yLow, double yHigh);

// Where `field` first reaches `level` going up the line x, m, or NaN when it does not.
double FirstCrossing(const FemMesh &mesh, const std::vector<double> &field, double x, double level);

// The flow net's mass balance on the line x: the discharge of each full channel between the flow
// lines ψ = j·step (j = 1, 2, … below ψ's largest value `top`; the first channel from the bottom of
// the line), counted with DischargeAcross from the heads alone, bottom to top. It ends at the
// first line that does not cross x (one that leaves through the seepage face before it).
std::vector<double> ChannelDischarges(const FemMesh &mesh, const std::vector<double> &head,
                                      const std::vector<double> &elementK, const std::vector<double> &psi, double x,
                                      double step, double top);

}  // namespace fem
