// A solved seepage field on its mesh, as the flow net and the gradients read it: a view of the
// check's result or of any other solve, which it does not own.
#pragma once

#include <vector>

#include "fem/FemMesh.h"
#include "fem/SeepageSolver.h"

namespace fem {

struct SeepageField {
    const FemMesh &mesh;
    const std::vector<double> &head;        // total head at each node, m
    const std::vector<double> &nodeInflow;  // flow into the domain at each held node, m³/day per metre
    const std::vector<double> &elementK;    // each triangle's permeability in these heads (k·kr), m/day
    const std::vector<NodeCondition> &conditions;
    const std::vector<bool> &faceWet;   // seepage-face node held at head = elevation
    double upLevel = 0, downLevel = 0;  // headwater and tailwater heads, m
    // Where the downstream ground begins and the height the reach of the exit gradient is
    // measured in (kExitReachHeights of it beyond the toe), m.
    double downToeX = 0;
    double damHeight = 0;
};

// Whether the field's vectors fit its mesh, so that nothing reads past one.
inline bool Complete(const SeepageField &f) {
    const std::size_t n = f.mesh.nodes.size();
    return n > 0 && f.head.size() == n && f.nodeInflow.size() == n && f.conditions.size() == n &&
           f.faceWet.size() == n && f.elementK.size() == f.mesh.triangles.size() &&
           f.mesh.zones.size() == f.mesh.triangles.size();
}

}  // namespace fem
