// Where the phreatic line leaves through the seepage face: the exit height found between the
// face's nodes, with the spacing of the nodes that bracket it.
#pragma once

#include <vector>

#include "fem/FemMesh.h"
#include "fem/SeepageSolver.h"

namespace fem {

struct FaceExit {
    double height = 0;      // m above the ground
    double resolution = 0;  // height of the bracket between the nodes the exit lies in, m
    // The highest node held wet (the tailwater level when none is): the exit as the nodes give it.
    double wetTop = 0;
};

// The true exit lies between the highest wet node of the face and the dry node above it. Above the
// exit the soil drains, and its head stays close to the exit's elevation: the pressure head falls
// along the face about as fast as the face rises. So the exit is put where the pressure head of
// the dry nodes just above, continued linearly downwards, reaches zero, kept within the bracket.
// `nodes`, `head` and `faceWet` as the solver has them; no face: the tailwater level, resolution 0.
FaceExit ExitOnFace(const FemMesh &mesh, const std::vector<NodeCondition> &nodes, const std::vector<double> &head,
                    const std::vector<bool> &faceWet, double downLevel);

}  // namespace fem
