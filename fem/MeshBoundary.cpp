// Boundary edges found as the edges one triangle alone uses, chained head to tail into loops.
#include "MeshBoundary.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace fem {

std::vector<BoundaryEdge> BoundaryEdgesOf(const FemMesh &mesh) {
    const std::int64_t n = static_cast<std::int64_t>(mesh.nodes.size());
    // Per undirected edge: how many triangles use it and the last directed use seen.
    struct Use {
        int count = 0;
        BoundaryEdge edge;
    };
    std::unordered_map<std::int64_t, Use> uses;
    uses.reserve(mesh.triangles.size() * 2);
    for (std::size_t e = 0; e < mesh.triangles.size(); ++e) {
        const auto &t = mesh.triangles[e];
        for (int i = 0; i < 3; ++i) {
            const int a = t[i], b = t[(i + 1) % 3];
            Use &u = uses[static_cast<std::int64_t>(std::min(a, b)) * n + std::max(a, b)];
            ++u.count;
            u.edge = {a, b, static_cast<int>(e)};
        }
    }
    std::vector<BoundaryEdge> out;
    for (const auto &[key, u] : uses)
        if (u.count == 1) out.push_back(u.edge);
    // The map's order depends on the library: sorted, the result is the same everywhere.
    std::sort(out.begin(), out.end(),
              [](const BoundaryEdge &p, const BoundaryEdge &q) { return p.a != q.a ? p.a < q.a : p.b < q.b; });
    return out;
}

std::vector<std::vector<BoundaryEdge>> BoundaryLoops(const FemMesh &mesh) {
    const std::vector<BoundaryEdge> edges = BoundaryEdgesOf(mesh);
    std::unordered_multimap<int, int> from;  // node → edges leaving it
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) from.emplace(edges[i].a, i);
    std::vector<bool> used(edges.size(), false);
    std::vector<std::vector<BoundaryEdge>> loops;
    for (std::size_t s = 0; s < edges.size(); ++s) {
        if (used[s]) continue;
        std::vector<BoundaryEdge> loop;
        for (int cur = static_cast<int>(s); cur >= 0;) {
            used[cur] = true;
            loop.push_back(edges[cur]);
            int next = -1;
            auto range = from.equal_range(edges[cur].b);
            for (auto it = range.first; it != range.second; ++it)
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            cur = next;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

}  // namespace fem
