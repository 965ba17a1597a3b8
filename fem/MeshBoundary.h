// The outline of a triangle mesh: its boundary edges, each with the triangle it belongs to.
#pragma once

#include <vector>

#include "fem/FemMesh.h"

namespace fem {

// An edge that belongs to one triangle only, from node a to node b in that triangle's
// counter-clockwise order, so that the mesh lies on its left.
struct BoundaryEdge {
    int a = 0, b = 0;
    int triangle = 0;
};

std::vector<BoundaryEdge> BoundaryEdgesOf(const FemMesh &mesh);

// The boundary's closed loops, each a chain of edges in which one edge's b is the next one's a:
// one loop for a domain without holes. Edges that close no loop (a mesh joined at a single node)
// make loops of their own as far as they chain.
std::vector<std::vector<BoundaryEdge>> BoundaryLoops(const FemMesh &mesh);

}  // namespace fem
