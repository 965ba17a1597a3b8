// Vertical cuts by interpolation along the triangles' edges.
#include "VerticalCut.h"

#include <algorithm>
#include <cmath>

namespace fem {

std::vector<CutPiece> VerticalCut(const FemMesh &mesh, double x) {
    std::vector<CutPiece> out;
    for (std::size_t e = 0; e < mesh.triangles.size(); ++e) {
        const auto &t = mesh.triangles[e];
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (int i = 0; i < 3; ++i) {
            lo = std::min(lo, mesh.nodes[t[i]].x);
            hi = std::max(hi, mesh.nodes[t[i]].x);
        }
        if (!(lo < x && x <= hi)) continue;
        double y0 = HUGE_VAL, y1 = -HUGE_VAL;
        for (int i = 0; i < 3; ++i) {
            const SectionPoint &p = mesh.nodes[t[i]], &q = mesh.nodes[t[(i + 1) % 3]];
            if (p.x == q.x) {
                if (p.x == x) {
                    y0 = std::min({y0, p.y, q.y});
                    y1 = std::max({y1, p.y, q.y});
                }
                continue;
            }
            const double s = (x - p.x) / (q.x - p.x);
            if (s < 0 || s > 1) continue;
            const double y = p.y + s * (q.y - p.y);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        if (y1 > y0) out.push_back({static_cast<int>(e), y0, y1});
    }
    std::sort(out.begin(), out.end(), [](const CutPiece &a, const CutPiece &b) { return a.y0 < b.y0; });
    return out;
}

double FieldAt(const FemMesh &mesh, int triangle, const std::vector<double> &field, double x, double y) {
    const auto &t = mesh.triangles[triangle];
    const SectionPoint g = FieldGradient(mesh, t, field);
    const SectionPoint &p = mesh.nodes[t[0]];
    return field[t[0]] + g.x * (x - p.x) + g.y * (y - p.y);
}

// Each piece is clipped to [yLow, yHigh], and only the overlap counts. For example, a piece from y
// = 1 to 3 m with yHigh = 2 adds −k·∂h/∂x × 1 m.
double DischargeAcross(const FemMesh &mesh, const std::vector<double> &head, const std::vector<double> &elementK,
                       double x, double yLow, double yHigh) {
    double q = 0;
    for (const CutPiece &c : VerticalCut(mesh, x)) {
        const double len = std::min(c.y1, yHigh) - std::max(c.y0, yLow);
        if (len <= 0) continue;
        q -= elementK[c.triangle] * FieldGradient(mesh, mesh.triangles[c.triangle], head).x * len;
    }
    return q;
}

// ψ is linear in each piece, so a sign change of f − level between its ends puts the crossing
// there, found by linear interpolation. The f0 != f1 test keeps a piece that is flat at the level
// from dividing by zero. For example, f0 = 2 and f1 = 6 over y 0..4 put level 3 at y = 1.
double FirstCrossing(const FemMesh &mesh, const std::vector<double> &field, double x, double level) {
    for (const CutPiece &c : VerticalCut(mesh, x)) {
        const double f0 = FieldAt(mesh, c.triangle, field, x, c.y0);
        const double f1 = FieldAt(mesh, c.triangle, field, x, c.y1);
        if ((f0 - level) * (f1 - level) <= 0 && f0 != f1) return c.y0 + (level - f0) / (f1 - f0) * (c.y1 - c.y0);
    }
    return std::nan("");
}

std::vector<double> ChannelDischarges(const FemMesh &mesh, const std::vector<double> &head,
                                      const std::vector<double> &elementK, const std::vector<double> &psi, double x,
                                      double step, double top) {
    std::vector<double> out;
    const std::vector<CutPiece> cut = VerticalCut(mesh, x);
    if (cut.empty() || !(step > 0)) return out;
    // The first channel runs from the bottom of the lowest piece up to the first flow line.
    double below = cut.front().y0;
    // A line at ψ's largest value would trace the boundary: the lines stop just below it.
    for (int j = 1; j * step < top * (1 - 1e-9); ++j) {
        const double y = FirstCrossing(mesh, psi, x, j * step);
        // Stopping at the first missing line keeps each channel's lower bound on a line that
        // actually crosses x.
        if (std::isnan(y)) break;
        out.push_back(DischargeAcross(mesh, head, elementK, x, below, y));
        below = y;
    }
    return out;
}

}  // namespace fem
