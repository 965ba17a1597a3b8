// Gradients from the solved heads, triangle by triangle.
#include "FlowGradients.h"

#include <algorithm>
#include <cmath>

#include "fem/MeshBoundary.h"

namespace fem {
namespace {

// A node lets water out when it is on the seepage face and the solve marked it wet, or when its
// head is held at exactly the tailwater's level.
bool Leaves(const SeepageField &r, int node) {
    const NodeCondition &c = r.conditions[node];
    if (c.kind == NodeKind::SeepageFace) return r.faceWet[node];
    return c.kind == NodeKind::Head && c.head == r.downLevel;
}

}  // namespace

SoilZone SoilZoneOf(Zone zone) {
    switch (zone) {
    case Zone::Body: return SoilZone::Body;
    case Zone::Screen: return SoilZone::Screen;
    case Zone::Blanket: return SoilZone::Blanket;
    case Zone::Cutoff: return SoilZone::Cutoff;
    case Zone::Layer1: return SoilZone::Layer1;
    case Zone::Layer2: return SoilZone::Layer2;
    }
    // Reached only for a value outside the listed enumerators, which then counts as Body.
    return SoilZone::Body;
}

std::vector<ExitEdgeGradient> ExitGradientProfile(const SeepageField &r) {
    std::vector<ExitEdgeGradient> out;
    if (!Complete(r)) return out;
    const FemMesh &mesh = r.mesh;
    // Edges whose middle lies beyond this x are dropped: with the toe at x = 40 m and a dam 10 m
    // high, the limit is 40 + 10 · kExitReachHeights.
    const double reach = r.downToeX + kExitReachHeights * r.damHeight;
    // Nodes on the ground lie at y = 0 to the rounding of the mesher's coordinates.
    double extent = 1;
    // Starting at 1 keeps eps at 1e-9 m or more for a small section near the origin, so rounding
    // still counts as being on the ground.
    for (const SectionPoint &p : mesh.nodes) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    const double eps = 1e-9 * extent;
    for (const BoundaryEdge &e : BoundaryEdgesOf(mesh)) {
        // Both ends must let water out, so an edge from a wet face node to a dry one is skipped.
        if (!Leaves(r, e.a) || !Leaves(r, e.b)) continue;
        const SectionPoint &p = mesh.nodes[e.a], &q = mesh.nodes[e.b];
        const SectionPoint mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
        if (mid.x > reach) continue;
        const SectionPoint g = FieldGradient(mesh, mesh.triangles[e.triangle], r.head);
        // Both ends at y = 0 and a middle not upstream of the toe; everything else counts as the
        // dam's face.
        const bool ground = std::fabs(p.y) <= eps && std::fabs(q.y) <= eps && mid.x >= r.downToeX - eps;
        out.push_back({mid, std::hypot(g.x, g.y), -g.y, ground, std::hypot(q.x - p.x, q.y - p.y)});
    }
    // Each edge's own values, then the means over the window around it on its own part of the
    // boundary, weighted by the edges' lengths.
    const std::vector<ExitEdgeGradient> own = out;
    // The copy keeps each edge's unsmoothed value while the loop below overwrites out. A dam 20 m
    // high gives half = 0.1 · 20 / 2 = 1 m.
    const double half = kExitAverageShare * r.damHeight / 2;
    for (ExitEdgeGradient &g : out) {
        double sum = 0, vertical = 0, length = 0;
        for (const ExitEdgeGradient &o : own) {
            // Face and ground never mix, so the peak at the face's corner does not spread onto the
            // ground.
            if (o.ground != g.ground || std::hypot(o.at.x - g.at.x, o.at.y - g.at.y) > half) continue;
            sum += o.gradient * o.length;
            vertical += o.vertical * o.length;
            length += o.length;
        }
        // Only edges of zero length leave this at 0, and such an edge then keeps its own values.
        if (length > 0) {
            g.gradient = sum / length;
            g.vertical = vertical / length;
        }
    }
    std::sort(out.begin(), out.end(), [](const ExitEdgeGradient &a, const ExitEdgeGradient &b) {
        return a.at.x != b.at.x ? a.at.x < b.at.x : a.at.y < b.at.y;
    });
    return out;
}

SeepageGradients SeepageGradientsOf(const SeepageField &r) {
    SeepageGradients out;
    out.fromCheck = true;
    if (!Complete(r)) return out;
    for (const ExitEdgeGradient &g : ExitGradientProfile(r)) {
        // The exit peak is taken over every edge and the heave peak over ground edges only.
        if (!out.exit.found || g.gradient > out.exit.gradient) out.exit = {true, g.gradient, g.at};
        if (g.ground && (!out.heave.found || g.vertical > out.heave.gradient)) out.heave = {true, g.vertical, g.at};
    }

    const FemMesh &mesh = r.mesh;
    double dissipation[kZoneCount] = {}, travel[kZoneCount] = {};
    bool present[kZoneCount] = {};
    // What each zone's triangles pass to each node: + where water enters the zone, − where it leaves.
    std::vector<double> exchange(mesh.nodes.size());
    double through[kZoneCount] = {};
    for (int z = 0; z < kZoneCount; ++z) {
        // Reset for each zone, so that only this zone's triangles add to the nodes.
        std::fill(exchange.begin(), exchange.end(), 0.0);
        for (std::size_t e = 0; e < mesh.triangles.size(); ++e) {
            if (static_cast<int>(mesh.zones[e]) != z) continue;
            present[z] = true;
            const auto &t = mesh.triangles[e];
            const TriangleGradients tg = GradientsOf(mesh, t);
            const SectionPoint g = FieldGradient(mesh, t, r.head);
            const double area = std::fabs(tg.area), k = r.elementK[e], slope = std::hypot(g.x, g.y);
            dissipation[z] += k * slope * slope * area;
            travel[z] += k * slope * area;
            // The element's flow into node i: k·∫∇φi·∇h dA, the solver's row for it.
            for (int i = 0; i < 3; ++i) exchange[t[i]] += k * (tg.b[i] * g.x + tg.c[i] * g.y) / 2;
        }
        if (!present[z]) continue;
        double sum = 0;
        for (double f : exchange) sum += std::fabs(f);
        // At nodes inside the zone the triangles' flows cancel. Only nodes on its edge keep a net
        // flow, in or out. If 3 m³/day enters and 3 leaves, the sum is 6 and Q is 3.
        through[z] = sum / 2;
    }
    for (int z = 0; z < kZoneCount; ++z) {
        if (!present[z]) continue;
        ZoneGradient zg;
        zg.zone = SoilZoneOf(static_cast<Zone>(z));
        // A zone with no flow keeps the struct's default values.
        if (travel[z] > 0) zg.gradient = dissipation[z] / travel[z];
        if (through[z] > 0) {
            zg.headLoss = dissipation[z] / through[z];
            zg.pathLength = travel[z] / through[z];
        }
        out.zones.push_back(zg);
    }
    // Ordered by SoilZone, not by the mesh's zone index.
    std::sort(out.zones.begin(), out.zones.end(),
              [](const ZoneGradient &a, const ZoneGradient &b) { return a.zone < b.zone; });
    return out;
}

}  // namespace fem
