// The triangle mesh of a cross-section: nodes in world coordinates, linear triangles, the zone of each.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "seepage/SectionGeometry.h"

namespace fem {

// The parts of a cross-section that have a permeability of their own.
enum class Zone : std::uint8_t { Body, Screen, Blanket, Cutoff, Layer1, Layer2 };
inline constexpr int kZoneCount = 6;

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

// The gradient of a field linear on triangle `t` (one value per node), units of the field per m.
inline SectionPoint FieldGradient(const FemMesh &mesh, const std::array<int, 3> &t, const std::vector<double> &field) {
    const TriangleGradients g = GradientsOf(mesh, t);
    const double f0 = field[t[0]], f1 = field[t[1]], f2 = field[t[2]];
    return {(g.b[0] * f0 + g.b[1] * f1 + g.b[2] * f2) / (2 * g.area),
            (g.c[0] * f0 + g.c[1] * f1 + g.c[2] * f2) / (2 * g.area)};
}

}  // namespace fem
