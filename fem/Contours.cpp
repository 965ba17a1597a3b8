// Iso-lines by linear interpolation on each triangle, joined through shared edges into polylines.
#include "Contours.h"

#include <cstdint>
#include <unordered_map>

namespace fem {
namespace {

struct End {
    std::int64_t key;  // the mesh edge or node the point lies on; unique for a clipped end
    SectionPoint p;
};

struct Segment {
    End a, b;
};

SectionPoint Lerp(const SectionPoint &p, const SectionPoint &q, double t) {
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

}  // namespace

std::vector<Polyline> IsoLines(const FemMesh &mesh, const std::vector<double> &field, double level,
                               const std::vector<double> *keep) {
    const std::int64_t n = static_cast<std::int64_t>(mesh.nodes.size());
    std::int64_t unique = n + n * n;
    std::vector<Segment> segs;
    for (const auto &t : mesh.triangles) {
        double v[3];
        for (int i = 0; i < 3; ++i) v[i] = field[t[i]] - level;
        End ends[2];
        double keepAt[2] = {0, 0};
        int found = 0;
        for (int i = 0; i < 3 && found < 2; ++i) {
            const int a = i, b = (i + 1) % 3;
            if ((v[a] >= 0) == (v[b] >= 0)) continue;
            // From the end at or above the level to the end below it.
            const int hi = v[a] >= 0 ? a : b, lo = v[a] >= 0 ? b : a;
            const double s = v[hi] / (v[hi] - v[lo]);
            End &e = ends[found];
            if (v[hi] == 0)
                e.key = t[hi];
            else
                e.key = n + std::min(t[a], t[b]) * n + std::max(t[a], t[b]);
            e.p = Lerp(mesh.nodes[t[hi]], mesh.nodes[t[lo]], s);
            if (keep) keepAt[found] = (*keep)[t[hi]] + s * ((*keep)[t[lo]] - (*keep)[t[hi]]);
            ++found;
        }
        if (found != 2 || ends[0].key == ends[1].key) continue;
        if (keep) {
            if (keepAt[0] < 0 && keepAt[1] < 0) continue;
            if (keepAt[0] < 0 || keepAt[1] < 0) {
                const int out = keepAt[0] < 0 ? 0 : 1, in = 1 - out;
                const double s = keepAt[in] / (keepAt[in] - keepAt[out]);
                ends[out].p = Lerp(ends[in].p, ends[out].p, s);
                ends[out].key = unique++;
            }
        }
        segs.push_back({ends[0], ends[1]});
    }

    std::unordered_multimap<std::int64_t, int> at;
    at.reserve(segs.size() * 2);
    for (int s = 0; s < static_cast<int>(segs.size()); ++s) {
        at.emplace(segs[s].a.key, s);
        at.emplace(segs[s].b.key, s);
    }
    std::vector<bool> used(segs.size(), false);
    auto nextAt = [&](std::int64_t key, int from) {
        auto range = at.equal_range(key);
        for (auto it = range.first; it != range.second; ++it)
            if (it->second != from && !used[it->second]) return it->second;
        return -1;
    };
    // Walks from segment s leaving through the end with `key`, appending points.
    auto walk = [&](int s, std::int64_t key, Polyline &line) {
        for (int cur = s;;) {
            const int nxt = nextAt(key, cur);
            if (nxt < 0) return;
            used[nxt] = true;
            const Segment &g = segs[nxt];
            const bool forward = g.a.key == key;
            line.push_back(forward ? g.b.p : g.a.p);
            key = forward ? g.b.key : g.a.key;
            cur = nxt;
        }
    };

    std::vector<Polyline> lines;
    // Open lines first, from an end no other segment shares, then whatever closed loops remain.
    for (int pass = 0; pass < 2; ++pass) {
        for (int s = 0; s < static_cast<int>(segs.size()); ++s) {
            if (used[s]) continue;
            const Segment &g = segs[s];
            const bool aFree = nextAt(g.a.key, s) < 0, bFree = nextAt(g.b.key, s) < 0;
            if (pass == 0 && !aFree && !bFree) continue;
            used[s] = true;
            Polyline line;
            const bool fromA = pass == 1 || aFree;
            line.push_back(fromA ? g.a.p : g.b.p);
            line.push_back(fromA ? g.b.p : g.a.p);
            walk(s, fromA ? g.b.key : g.a.key, line);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace fem
