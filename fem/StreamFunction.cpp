// The stream function as the conjugate problem on the head's mesh, and the flow lines as its
// contours.
#include "StreamFunction.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <array>
#include <cmath>

#include "fem/Contours.h"
#include "fem/MeshBoundary.h"

namespace fem {
namespace {

double Length(const FemMesh &mesh, const BoundaryEdge &e) {
    const SectionPoint &p = mesh.nodes[e.a], &q = mesh.nodes[e.b];
    return std::hypot(q.x - p.x, q.y - p.y);
}

bool Held(const SeepageField &r, int node) {
    const NodeCondition &c = r.conditions[node];
    return c.kind == NodeKind::Head || (c.kind == NodeKind::SeepageFace && r.faceWet[node]);
}

// ψ at the loop's nodes (each edge's a) from the nodal flows, 0 at the start node.
void WalkLoop(const SeepageField &r, std::vector<BoundaryEdge> loop, std::vector<double> &psi,
              std::vector<bool> &fixed) {
    const int m = static_cast<int>(loop.size());
    const FemMesh &mesh = r.mesh;
    std::vector<bool> carries(m);
    for (int k = 0; k < m; ++k) carries[k] = Held(r, loop[k].a) && Held(r, loop[k].b);
    // Start on the lowest node between two no-flow edges: the impervious base, where ψ = 0.
    int start = 0;
    bool found = false;
    for (int k = 0; k < m; ++k) {
        const int prev = (k + m - 1) % m;
        if (carries[k] || carries[prev] || r.nodeInflow[loop[k].a] != 0) continue;
        const SectionPoint &p = mesh.nodes[loop[k].a], &s = mesh.nodes[loop[start].a];
        if (!found || p.y < s.y || (p.y == s.y && p.x < s.x)) {
            start = k;
            found = true;
        }
    }
    std::rotate(loop.begin(), loop.begin() + start, loop.end());
    std::rotate(carries.begin(), carries.begin() + start, carries.end());

    // Each node's flow laid on its neighbouring edges: edge k runs from node k to node k + 1.
    std::vector<double> flow(m, 0.0);
    for (int k = 0; k < m; ++k) {
        const double f = r.nodeInflow[loop[k].a];
        if (f == 0) continue;
        const int prev = (k + m - 1) % m;
        const double lp = carries[prev] ? Length(mesh, loop[prev]) : 0, ln = carries[k] ? Length(mesh, loop[k]) : 0;
        const double toPrev = lp + ln > 0 ? lp / (lp + ln) : 0.5;
        flow[prev] += f * toPrev;
        flow[k] += f * (1 - toPrev);
    }
    // What enters and what leaves differ by the solver's rounding: it is spread over the edges in
    // proportion to what they carry, so that the walk comes back to its start.
    double sum = 0, magnitude = 0;
    for (double f : flow) {
        sum += f;
        magnitude += std::fabs(f);
    }
    if (magnitude > 0)
        for (double &f : flow) f -= sum * std::fabs(f) / magnitude;
    double running = 0;
    for (int k = 0; k < m; ++k) {
        psi[loop[k].a] = running;
        fixed[loop[k].a] = true;
        running -= flow[k];
    }
}

// Each zone's saturated permeability, m/day: its wettest triangle's.
std::array<double, kZoneCount> SaturatedK(const SeepageField &r) {
    std::array<double, kZoneCount> k{};
    for (std::size_t e = 0; e < r.mesh.triangles.size(); ++e) {
        const int z = static_cast<int>(r.mesh.zones[e]);
        k[z] = std::max(k[z], r.elementK[e]);
    }
    return k;
}

}  // namespace

std::vector<double> StreamFunction(const SeepageField &r) {
    const FemMesh &mesh = r.mesh;
    const int n = static_cast<int>(mesh.nodes.size());
    if (!Complete(r)) return {};
    // The conjugate problem's conductivity is 1/k: a triangle without permeability has none.
    for (double k : r.elementK)
        if (!(k > 0 && std::isfinite(k))) return {};
    std::vector<double> psi(n, 0.0);
    std::vector<bool> fixed(n, false);
    for (const std::vector<BoundaryEdge> &loop : BoundaryLoops(mesh)) WalkLoop(r, loop, psi, fixed);

    std::vector<int> index(n, -1);
    std::vector<bool> used(n, false);
    for (const auto &t : mesh.triangles)
        for (int v : t) used[v] = true;
    int unknowns = 0;
    for (int i = 0; i < n; ++i)
        if (used[i] && !fixed[i]) index[i] = unknowns++;
    if (unknowns == 0) return psi;

    const std::array<double, kZoneCount> saturatedK = SaturatedK(r);
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(mesh.triangles.size() * 9);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(unknowns);
    for (std::size_t e = 0; e < mesh.triangles.size(); ++e) {
        const auto &t = mesh.triangles[e];
        const TriangleGradients g = GradientsOf(mesh, t);
        // The dry soil's permeability is floored: see kStreamFunctionMinKr.
        const double k = std::max(r.elementK[e], kStreamFunctionMinKr * saturatedK[static_cast<int>(mesh.zones[e])]);
        const double resistance = 1 / (k * 4 * std::fabs(g.area));
        for (int i = 0; i < 3; ++i) {
            const int row = index[t[i]];
            if (row < 0) continue;
            for (int j = 0; j < 3; ++j) {
                const double a = resistance * (g.b[i] * g.b[j] + g.c[i] * g.c[j]);
                const int col = index[t[j]];
                if (col >= 0)
                    entries.emplace_back(row, col, a);
                else
                    rhs[row] -= a * psi[t[j]];
            }
        }
    }
    Eigen::SparseMatrix<double> system(unknowns, unknowns);
    system.setFromTriplets(entries.begin(), entries.end());
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> solver(system);
    if (solver.info() != Eigen::Success) return {};
    const Eigen::VectorXd x = solver.solve(rhs);
    for (int i = 0; i < n; ++i)
        if (index[i] >= 0) psi[i] = x[index[i]];
    return psi;
}

FlowNet FlowNetOf(const SeepageField &r, int divisions) {
    FlowNet net;
    if (divisions < 1) return net;
    net.drops = divisions;
    net.headStep = (r.upLevel - r.downLevel) / divisions;
    net.psi = StreamFunction(r);
    if (net.psi.empty()) return net;
    const FemMesh &mesh = r.mesh;
    for (const BoundaryEdge &e : BoundaryEdgesOf(mesh)) net.discharge = std::max(net.discharge, net.psi[e.a]);
    if (!(net.discharge > 0)) return net;

    // The zone through which the flow travels the longest: ∫|q|dA, and its saturated permeability.
    double travel[kZoneCount] = {};
    for (std::size_t e = 0; e < mesh.triangles.size(); ++e) {
        const int z = static_cast<int>(mesh.zones[e]);
        const SectionPoint g = FieldGradient(mesh, mesh.triangles[e], r.head);
        travel[z] += r.elementK[e] * std::hypot(g.x, g.y) * std::fabs(GradientsOf(mesh, mesh.triangles[e]).area);
    }
    const std::array<double, kZoneCount> saturatedK = SaturatedK(r);
    const int main = static_cast<int>(std::max_element(travel, travel + kZoneCount) - travel);
    net.channelDischarge = saturatedK[main] * net.headStep;
    net.channels = net.channelDischarge > 0 ? net.discharge / net.channelDischarge : 0;
    if (!(net.channels >= kMinChannels && net.channels <= kMaxChannels)) {
        net.channelDischarge = net.discharge / kFallbackChannels;
        net.channels = kFallbackChannels;
    }

    std::vector<double> pressure(mesh.nodes.size());
    for (std::size_t i = 0; i < pressure.size(); ++i) pressure[i] = r.head[i] - mesh.nodes[i].y;
    // A line at the discharge itself would trace the boundary: the lines stop just below it.
    const double top = net.discharge * (1 - 1e-9);
    for (int j = 1; j * net.channelDischarge < top; ++j) {
        const double value = j * net.channelDischarge;
        for (Polyline &line : IsoLines(mesh, net.psi, value, &pressure))
            net.flowLines.push_back({value, std::move(line)});
    }
    return net;
}

}  // namespace fem
