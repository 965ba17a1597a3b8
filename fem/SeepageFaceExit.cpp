// The exit point on the seepage face placed between the nodes by the pressure head of the dry part.
#include "SeepageFaceExit.h"

#include <algorithm>
#include <cmath>

namespace fem {

FaceExit ExitOnFace(const FemMesh &mesh, const std::vector<NodeCondition> &nodes, const std::vector<double> &head,
                    const std::vector<bool> &faceWet, double downLevel) {
    FaceExit exit{downLevel, 0, downLevel};
    std::vector<int> dry;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].kind != NodeKind::SeepageFace) continue;
        if (faceWet[i])
            exit.wetTop = std::max(exit.wetTop, mesh.nodes[i].y);
        else
            dry.push_back(static_cast<int>(i));
    }
    exit.height = exit.wetTop;
    // The two lowest dry nodes above the wet part.
    auto above = [&](int i) { return mesh.nodes[i].y > exit.wetTop; };
    dry.erase(std::remove_if(dry.begin(), dry.end(), [&](int i) { return !above(i); }), dry.end());
    if (dry.empty()) return exit;
    std::partial_sort(dry.begin(), dry.begin() + std::min<std::ptrdiff_t>(2, std::ssize(dry)), dry.end(),
                      [&](int a, int b) { return mesh.nodes[a].y < mesh.nodes[b].y; });
    const double yj = mesh.nodes[dry[0]].y, pj = head[dry[0]] - yj;
    exit.resolution = yj - exit.wetTop;
    // The pressure head falls by one metre per metre of rise while the head stays put.
    double fall = 1;
    if (dry.size() > 1) {
        const double yk = mesh.nodes[dry[1]].y, pk = head[dry[1]] - yk;
        if (yk > yj && pk < pj) fall = (pj - pk) / (yk - yj);
    }
    const double root = pj < 0 ? yj + pj / fall : yj;
    exit.height = std::clamp(root, exit.wetTop, yj);
    return exit;
}

}  // namespace fem
