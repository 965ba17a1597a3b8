// The triangle mesh of a cross-section: nodes in world coordinates, linear triangles, the zone of each.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "seepage/SectionGeometry.h"

namespace fem {

// The parts of a cross-section that have a permeability of their own.
enum class Zone : std::uint8_t { Body, Screen, Blanket, Cutoff, Layer1, Layer2 };

struct FemMesh {
    std::vector<SectionPoint> nodes;            // m, in the picture's world coordinates
    std::vector<std::array<int, 3>> triangles;  // node indices, counter-clockwise
    std::vector<Zone> zones;                    // one per triangle
};

// The linear shape functions of a triangle: φi has the gradient (b[i], c[i]) / (2·area), m⁻¹;
// area, m², is positive for counter-clockwise corners. One place for the solver's matrices and
// the discharges counted from its heads.
struct TriangleGradients {
    double b[3], c[3];
    double area;
};

inline TriangleGradients GradientsOf(const FemMesh &mesh, const std::array<int, 3> &t) {
    const SectionPoint &p0 = mesh.nodes[t[0]], &p1 = mesh.nodes[t[1]], &p2 = mesh.nodes[t[2]];
    return {{p1.y - p2.y, p2.y - p0.y, p0.y - p1.y},
            {p2.x - p1.x, p0.x - p2.x, p1.x - p0.x},
            0.5 * ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y))};
}

}  // namespace fem
