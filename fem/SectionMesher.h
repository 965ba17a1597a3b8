// Meshing of a cross-section made of polygonal zones with Gmsh: conforming to every zone boundary,
// graded by a size function.
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include "fem/FemMesh.h"

namespace fem {

struct MeshRegion {
    SectionPolygon outline;
    Zone zone = Zone::Body;
};

struct MeshPlan {
    // Where regions overlap, the one listed later holds the ground (a cutoff inside a layer).
    std::vector<MeshRegion> regions;
    // Segments that element edges must follow, such as the section where discharges are counted.
    std::vector<std::pair<SectionPoint, SectionPoint>> cuts;
    // Wanted element size at a point, m; never above maxSize.
    std::function<double(double x, double y)> size;
    double maxSize = 1;
    // Looked at while waiting for the mesher and between its steps: when it becomes true
    // MeshSection throws FemError. Gmsh's own meshing cannot be stopped midway; once the flag is
    // set the size function answers maxSize, so that what is left of it goes fast.
    const std::atomic<bool> *cancel = nullptr;
};

// Gmsh keeps one global model, so calls are serialised: one mesh at a time in the process.
// Throws FemError with a Russian message when the mesher fails or plan.cancel is set.
FemMesh MeshSection(const MeshPlan &plan);

}  // namespace fem
