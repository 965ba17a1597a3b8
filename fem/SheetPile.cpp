// The sheet pile case: its outline for the mesher, its confined solve and its exact answers.
#include "SheetPile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fem/SectionMesher.h"

namespace fem {
namespace {

// How fast the elements grow away from the pile, its tip and the ground, per metre of distance.
constexpr double kGrowth = 0.2;

// Builds the sheet pile case and checks it. The domain is a soil layer of depth t, cut by a pile
// from the ground down to depth d. It is meshed finer toward the pile, its tip and the downstream
// ground, and solved confined with heads held on the ground on each side. The result is compared
// against closed-form exit gradients and discharge. DistanceToSegment measures a point's distance
// to the vertical segment at x0 by clamping y into [y0, y1].
double DistanceToSegment(double x, double y, double x0, double y0, double y1) {
    const double cy = std::clamp(y, std::min(y0, y1), std::max(y0, y1));
    return std::hypot(x - x0, y - cy);
}

}  // namespace

SheetPileSolution SolveSheetPile(const SheetPileCase &c) {
    const double half = c.thickness / 2, d = c.depth, t = c.layer, len = c.length;
    // When elementSize is not positive, the size near the pile is d/40 (d = 10 gives 0.25); at the
    // tip it is never larger than the pile's thickness.
    const double h0 = c.elementSize > 0 ? c.elementSize : d / 40;
    const double hTip = std::min(h0, c.thickness);
    MeshPlan plan;
    plan.regions.push_back(
        {{{-len, -t}, {len, -t}, {len, 0}, {half, 0}, {half, -d}, {-half, -d}, {-half, 0}, {-len, 0}}, Zone::Layer1});
    plan.maxSize = t / 6;
    // The element size is the smallest of three terms, each growing by kGrowth per metre: away
    // from the pile's line, away from its tip, and, downstream only, along the ground, also
    // growing with x/d. Upstream the ground term is just maxSize, t/6.
    plan.size = [=](double x, double y) {
        const double pile = h0 + kGrowth * DistanceToSegment(x, y, 0, 0, -d);
        const double tip = hTip + kGrowth * std::hypot(x, y + d);
        // Along the downstream ground the gradient is compared over kExitReachHeights depths.
        const double ground = x > 0 ? h0 * (1 + x / d) + kGrowth * std::fabs(y) : plan.maxSize;
        return std::min({pile, tip, ground});
    };
    SheetPileSolution s;
    s.mesh = MeshSection(plan);
    const std::size_t n = s.mesh.nodes.size();
    s.conditions.resize(n);
    const double eps = 1e-9 * len;
    // Only ground nodes, within eps of y = 0, are held: upstream of the pile at c.head, downstream
    // at 0. Every other node stays Free, with no flow across it.
    for (std::size_t i = 0; i < n; ++i) {
        const SectionPoint &p = s.mesh.nodes[i];
        if (std::fabs(p.y) > eps) continue;
        if (p.x <= -half + eps) s.conditions[i] = {NodeKind::Head, c.head};
        if (p.x >= half - eps) s.conditions[i] = {NodeKind::Head, 0};
    }
    SolverSettings confined;
    confined.freeSurface = false;
    SeepageSolver solver(s.mesh, std::vector<double>(s.mesh.triangles.size(), c.k), s.conditions, confined);
    SolverState st = solver.Solve();
    s.head = std::move(st.head);
    s.nodeInflow = std::move(st.inflow);
    s.elementK = std::move(st.elementK);
    s.faceWet = std::move(st.faceWet);
    s.faceWet.resize(n, false);
    // Upstream inflow is positive and is summed into QIn; downstream inflow is negative, so
    // subtracting it makes QOut positive.
    for (std::size_t i = 0; i < n; ++i) {
        if (s.conditions[i].kind != NodeKind::Head) continue;
        if (s.conditions[i].head > 0)
            s.QIn += s.nodeInflow[i];
        else
            s.QOut -= s.nodeInflow[i];
    }
    s.downToeX = half;
    s.reachHeight = d;
    return s;
}

SeepageField FieldOf(const SheetPileSolution &s, const SheetPileCase &c) {
    return {s.mesh, s.head, s.nodeInflow, s.elementK, s.conditions, s.faceWet, c.head, 0, s.downToeX, s.reachHeight};
}

double SheetPileExitGradient(const SheetPileCase &c, double x) {
    const double pi = std::numbers::pi, t = c.layer, d = c.depth;
    const double m = std::sin(pi * d / (2 * t));
    return pi * c.head /
           (2 * std::numbers::sqrt2 * t * std::comp_ellint_1(m) *
            std::sqrt(std::cosh(pi * x / t) - std::cos(pi * d / t)));
}

double SheetPileExitGradientDeep(const SheetPileCase &c, double x) {
    return c.head / (std::numbers::pi * std::hypot(x, c.depth));
}

// With a = πd/(2t): a pile reaching half the layer gives a = π/4, so cos a = sin a and the
// discharge is k·head/2.
double SheetPileDischarge(const SheetPileCase &c) {
    const double a = std::numbers::pi * c.depth / (2 * c.layer);
    return c.k * c.head * std::comp_ellint_1(std::cos(a)) / (2 * std::comp_ellint_1(std::sin(a)));
}

}  // namespace fem
