// Gmsh's OpenCASCADE kernel fragments the overlapping zones into one conforming partition; its
// Frontal-Delaunay mesher fills it with triangles graded by the size callback.
#include "SectionMesher.h"

#include <gmsh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>

#include "fem/FemError.h"

namespace fem {
namespace {

std::mutex gmshMutex;
// A check waiting for another one's mesh tries the mesher again, and looks at its cancel flag,
// this often. Tried rather than waited on with a time limit: a timed wait goes through a call
// that ThreadSanitizer's runtime (GCC 12) does not see, and it would then report the mesher's
// own work as races.
constexpr std::chrono::milliseconds kCancelPoll{5};
// Triangles read back between two looks at the cancel flag.
constexpr std::size_t kTrianglesPerPoll = 1 << 14;

bool Cancelled(const MeshPlan &plan) { return plan.cancel && plan.cancel->load(std::memory_order_relaxed); }

void ThrowIfCancelled(const MeshPlan &plan) {
    if (Cancelled(plan)) throw FemError(kCancelledMessage);
}

// Gmsh is started once per process, quiet and without reading user configuration files, and
// stopped when the program ends.
class GmshSession {
public:
    GmshSession() {
        gmsh::initialize(0, nullptr, false);
        gmsh::option::setNumber("General.Terminal", 0);
        gmsh::option::setNumber("General.Verbosity", 0);
        gmsh::option::setNumber("General.NumThreads", 1);
    }
    ~GmshSession() { gmsh::finalize(); }
};

void EnsureGmsh() { static GmshSession session; }

// After a failure or a cancel: nothing of this section may steer the next one, and the size
// function refers to a model that is about to go.
void ForgetModel() {
    try {
        gmsh::model::mesh::removeSizeCallback();
        gmsh::clear();
    } catch (...) {
    }
}

int AddPolygon(const SectionPolygon &poly) {
    std::vector<int> points, lines;
    for (const SectionPoint &p : poly) points.push_back(gmsh::model::occ::addPoint(p.x, p.y, 0));
    for (std::size_t i = 0; i < points.size(); ++i)
        lines.push_back(gmsh::model::occ::addLine(points[i], points[(i + 1) % points.size()]));
    const int loop = gmsh::model::occ::addCurveLoop(lines);
    return gmsh::model::occ::addPlaneSurface({loop});
}

FemMesh BuildMesh(const MeshPlan &plan) {
    gmsh::clear();
    gmsh::model::add("section");

    gmsh::vectorpair objects, tools;
    for (const MeshRegion &r : plan.regions) objects.push_back({2, AddPolygon(r.outline)});
    for (const auto &[a, b] : plan.cuts) {
        const int p = gmsh::model::occ::addPoint(a.x, a.y, 0);
        const int q = gmsh::model::occ::addPoint(b.x, b.y, 0);
        tools.push_back({1, gmsh::model::occ::addLine(p, q)});
    }
    gmsh::vectorpair out;
    std::vector<gmsh::vectorpair> children;
    if (objects.size() + tools.size() > 1) {
        gmsh::model::occ::fragment(objects, tools, out, children);
    } else {
        for (const auto &o : objects) children.push_back({o});  // nothing to cut
    }
    gmsh::model::occ::synchronize();

    // A piece of the partition belongs to the last region that contains it.
    std::map<int, Zone> surfaceZone;
    for (std::size_t i = 0; i < plan.regions.size() && i < children.size(); ++i)
        for (const auto &[dim, tag] : children[i])
            if (dim == 2) surfaceZone[tag] = plan.regions[i].zone;

    gmsh::option::setNumber("Mesh.MeshSizeFromPoints", 0);
    gmsh::option::setNumber("Mesh.MeshSizeFromCurvature", 0);
    gmsh::option::setNumber("Mesh.MeshSizeExtendFromBoundary", 0);
    gmsh::option::setNumber("Mesh.MeshSizeMax", plan.maxSize);
    gmsh::option::setNumber("Mesh.Algorithm", 6);
    gmsh::option::setNumber("Mesh.ElementOrder", 1);
    ThrowIfCancelled(plan);
    const auto size = plan.size;
    const double coarsest = plan.maxSize;
    const std::atomic<bool> *cancel = plan.cancel;
    // Gmsh cannot be stopped from outside; a cancelled check asks it for the coarsest elements, so
    // that it has little left to do, and its mesh is thrown away below.
    gmsh::model::mesh::setSizeCallback([size, coarsest, cancel](int, int, double x, double y, double) {
        return cancel && cancel->load(std::memory_order_relaxed) ? coarsest : size(x, y);
    });
    gmsh::model::mesh::generate(2);
    gmsh::model::mesh::removeSizeCallback();
    ThrowIfCancelled(plan);

    FemMesh mesh;
    std::vector<std::size_t> nodeTags;
    std::vector<double> coords, parametric;
    gmsh::model::mesh::getNodes(nodeTags, coords, parametric, -1, -1, false, false);
    std::map<std::size_t, int> index;
    for (std::size_t i = 0; i < nodeTags.size(); ++i) {
        index[nodeTags[i]] = static_cast<int>(mesh.nodes.size());
        mesh.nodes.push_back({coords[3 * i], coords[3 * i + 1]});
    }
    for (const auto &[tag, zone] : surfaceZone) {
        std::vector<std::size_t> elementTags, elementNodes;
        gmsh::model::mesh::getElementsByType(2, elementTags, elementNodes, tag);
        for (std::size_t e = 0; e + 2 < elementNodes.size(); e += 3) {
            if (e % (3 * kTrianglesPerPoll) == 0) ThrowIfCancelled(plan);
            std::array<int, 3> t{index.at(elementNodes[e]), index.at(elementNodes[e + 1]),
                                 index.at(elementNodes[e + 2])};
            const SectionPoint &a = mesh.nodes[t[0]], &b = mesh.nodes[t[1]], &c = mesh.nodes[t[2]];
            const double area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            if (area2 < 0) std::swap(t[1], t[2]);
            mesh.triangles.push_back(t);
            mesh.zones.push_back(zone);
        }
    }
    gmsh::clear();
    return mesh;
}

// Nodes that no triangle uses (the ends of cut segments, for instance) are dropped.
void DropUnusedNodes(FemMesh &mesh) {
    std::vector<int> renumber(mesh.nodes.size(), -1);
    std::vector<SectionPoint> kept;
    for (auto &t : mesh.triangles)
        for (int &n : t) {
            if (renumber[n] < 0) {
                renumber[n] = static_cast<int>(kept.size());
                kept.push_back(mesh.nodes[n]);
            }
            n = renumber[n];
        }
    mesh.nodes = std::move(kept);
}

// The mesher's geometry kernel orders some of its work by memory address, so the same section can
// come back with its nodes a few ulps apart and in another order, depending on which thread meshed
// it. Rounding the coordinates to a fine grid and numbering nodes and triangles in coordinate order
// makes the mesh, and so every figure of the check, the same on every run and thread.
constexpr double kCoordinateGrid = 1.0 / (1 << 30);  // m: far below any element, exact up to 2^23 m

void Canonicalise(FemMesh &mesh) {
    for (SectionPoint &p : mesh.nodes) {
        p.x = std::nearbyint(p.x / kCoordinateGrid) * kCoordinateGrid;
        p.y = std::nearbyint(p.y / kCoordinateGrid) * kCoordinateGrid;
    }
    std::vector<int> order(mesh.nodes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const SectionPoint &p = mesh.nodes[a], &q = mesh.nodes[b];
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    std::vector<int> renumber(order.size());
    std::vector<SectionPoint> nodes(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        renumber[order[i]] = static_cast<int>(i);
        nodes[i] = mesh.nodes[order[i]];
    }
    mesh.nodes = std::move(nodes);
    for (auto &t : mesh.triangles) {
        for (int &n : t) n = renumber[n];
        // The same triangle, the same way round, starting from its lowest node.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    }
    std::vector<std::size_t> byNodes(mesh.triangles.size());
    std::iota(byNodes.begin(), byNodes.end(), std::size_t{0});
    std::stable_sort(byNodes.begin(), byNodes.end(),
                     [&](std::size_t a, std::size_t b) { return mesh.triangles[a] < mesh.triangles[b]; });
    std::vector<std::array<int, 3>> triangles(byNodes.size());
    std::vector<Zone> zones(byNodes.size());
    for (std::size_t i = 0; i < byNodes.size(); ++i) {
        triangles[i] = mesh.triangles[byNodes[i]];
        zones[i] = mesh.zones[byNodes[i]];
    }
    mesh.triangles = std::move(triangles);
    mesh.zones = std::move(zones);
}

}  // namespace

FemMesh MeshSection(const MeshPlan &plan) {
    // Another check may hold the mesher for seconds: this one waits for it cancellably.
    std::unique_lock<std::mutex> lock(gmshMutex, std::defer_lock);
    while (!lock.try_lock()) {
        ThrowIfCancelled(plan);
        std::this_thread::sleep_for(kCancelPoll);
    }
    FemMesh mesh;
    try {
        EnsureGmsh();
        mesh = BuildMesh(plan);
    } catch (const FemError &) {
        ForgetModel();
        throw;
    } catch (...) {
        ForgetModel();
        throw FemError(kMeshFailedMessage);
    }
    lock.unlock();
    if (mesh.triangles.empty()) throw FemError(kMeshFailedMessage);
    ThrowIfCancelled(plan);
    DropUnusedNodes(mesh);
    Canonicalise(mesh);
    ThrowIfCancelled(plan);
    return mesh;
}

}  // namespace fem
