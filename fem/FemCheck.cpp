// The check's entry points: input checks, mesh, Picard solve, discharges and lines for drawing.
#include "FemCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "fem/Contours.h"
#include "fem/FlowGradients.h"
#include "fem/SectionMesher.h"
#include "fem/SectionModel.h"
#include "fem/SeepageFaceExit.h"
#include "fem/StreamFunction.h"

namespace fem {
namespace {

// A figure for a message: a few significant digits, without an exponent where one can do without.
std::string Figure(double v) {
    char buf[64];
    if (v >= 100 && v < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

const char *ThinZoneName(Zone z) {
    switch (z) {
    case Zone::Screen: return "Экран";
    case Zone::Blanket: return "Понур";
    case Zone::Cutoff: return "Зуб";
    case Zone::Body: return "Тело плотины";
    default: return "Слой основания";
    }
}

// Why the mesh of `model` would pass the element limit, in words, or "" when it would not: the
// part that holds most of the estimate names the cause.
std::string MeshLimitProblem(const SectionModel &model) {
    const MeshEstimate est = model.Estimate();
    auto about = [](double n) { return "около " + Figure(std::round(n / 1000) * 1000); };
    const double rest = est.total - est.thin - est.far;
    const bool thinMost = est.thin >= est.far && est.thin >= rest;
    if (est.thin > kMaxSpanningElements || (est.total > kMaxElements && thinMost))
        return std::string(ThinZoneName(est.thinZone)) + " слишком тонок для сетки конечных элементов: при толщине " +
               Figure(est.thinThickness) + " м и длине " + Figure(est.thinLength) + " м его пересекали бы " +
               about(est.thin) + " вытянутых элементов, больше предела " + std::to_string(kMaxSpanningElements) + "!";
    if (est.total <= kMaxElements) return {};
    const std::string count = about(est.total) + " элементов, больше предела " + std::to_string(kMaxElements);
    if (est.far >= rest)
        return "Основание за плотиной слишком протяженно для сетки конечных элементов: при длине основания " +
               Figure(est.foundationLength) + " м сетка имела бы " + count + "; уменьшите протяженность основания!";
    return "Сетка конечных элементов получилась бы слишком мелкой: при размере элемента " +
           Figure(model.ElementSize()) + " м она имела бы " + count + "; увеличьте размер элемента!";
}

void ThrowIfCancelled(const FemOptions &o) {
    if (o.cancel && o.cancel->load()) throw FemError(kCancelledMessage);
}

}  // namespace

SolverSettings SolverSettingsFor(const DamParams &dam, const FemOptions &options) {
    SolverSettings settings = options.solver;
    settings.transition = options.transition > 0 ? options.transition : kTransitionShare * dam.DamHeight;
    settings.startTransition = kStartTransitionFactor * settings.transition;
    return settings;
}

namespace {

// CheckSection in the model's frame (SectionModel::FrameToeX).
FemResult CheckInFrame(const DamParams &dam, const FemOptions &options, double &frameToeX) {
    FemProgress *const progress = options.progress;
    if (progress) progress->stage = FemProgress::Model;
    const SectionModel model(dam, options);
    frameToeX = model.FrameToeX();
    if (const std::string problem = MeshLimitProblem(model); !problem.empty()) throw FemError(problem);
    const double length = std::max({std::fabs(model.Left()), std::fabs(model.Right()), model.Right() - model.Left()});
    if (length > kMaxSectionLength)
        throw FemError("Сечение слишком протяженно для сетки конечных элементов: при длине " + Figure(length) +
                       " м точки сетки нельзя разместить точно (предел " + Figure(kMaxSectionLength) + " м)!");
    ThrowIfCancelled(options);

    FemResult r;
    if (progress) progress->stage = FemProgress::Meshing;
    r.mesh = MeshSection(model.Plan());
    const FemMesh &mesh = r.mesh;
    if (progress) progress->stage = FemProgress::Assembling;
    ThrowIfCancelled(options);
    std::vector<double> k(mesh.triangles.size());
    for (std::size_t e = 0; e < k.size(); ++e) k[e] = model.Permeability(mesh.zones[e]);
    const std::vector<NodeCondition> cond = model.Conditions(mesh);
    ThrowIfCancelled(options);
    SeepageSolver solver(mesh, k, cond, SolverSettingsFor(dam, options));
    ThrowIfCancelled(options);
    SolverState st = solver.Solve(options.cancel, progress);
    if (!st.converged)
        throw FemError("Итерации МКЭ по свободной поверхности не сошлись: попробуйте другой размер элемента!");
    if (progress) progress->stage = FemProgress::Results;

    r.head = st.head;
    r.nodeInflow = st.inflow;
    r.elementSize = model.ElementSize();
    r.domainLeft = model.Left();
    r.domainRight = model.Right();
    r.nodeCount = static_cast<int>(mesh.nodes.size());
    r.elementCount = static_cast<int>(mesh.triangles.size());
    r.iterations = st.iterations;
    r.transition = st.transition;
    r.upLevel = model.UpLevel();
    r.downLevel = model.DownLevel();
    r.elementK = st.elementK;
    r.conditions = cond;
    r.faceWet = st.faceWet;
    r.domainBottom = model.Bottom();
    r.downToeX = model.Geometry().downToeX;
    r.damHeight = dam.DamHeight;

    const double axis = model.AxisX();
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        const double q = st.inflow[i];
        if (cond[i].kind == NodeKind::Head && mesh.nodes[i].x < axis)
            r.QIn += q;
        else if (cond[i].kind != NodeKind::Free)
            r.QOut -= q;
        if (cond[i].kind == NodeKind::SeepageFace && st.faceWet[i]) r.QSeepageFace -= q;
    }
    const FaceExit exit = ExitOnFace(mesh, cond, st.head, st.faceWet, r.downLevel);
    r.ExitHeight = exit.height;
    r.ExitHeightResolution = exit.resolution;

    // The flow across the section through the crest's middle: what the elements on its upstream
    // side pass to its nodes, split between the zones above and below the ground.
    const double eps = 1e-9 * std::max(model.Right() - model.Left(), 1.0);
    for (std::size_t e = 0; e < mesh.triangles.size(); ++e) {
        const auto &t = mesh.triangles[e];
        const double cx = (mesh.nodes[t[0]].x + mesh.nodes[t[1]].x + mesh.nodes[t[2]].x) / 3;
        if (cx >= axis) continue;
        const TriangleGradients g = GradientsOf(mesh, t);
        const double *b = g.b, *c = g.c, area = g.area;
        const double gx = (b[0] * r.head[t[0]] + b[1] * r.head[t[1]] + b[2] * r.head[t[2]]) / (2 * area);
        const double gy = (c[0] * r.head[t[0]] + c[1] * r.head[t[1]] + c[2] * r.head[t[2]]) / (2 * area);
        double q = 0;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(mesh.nodes[t[i]].x - axis) <= eps) q -= st.elementK[e] * (b[i] * gx + c[i] * gy) / 2;
        const Zone z = mesh.zones[e];
        if (z == Zone::Body || z == Zone::Screen || z == Zone::Blanket)
            r.QBody += q;
        else
            r.QFound += q;
    }
    r.QTotal = r.QBody + r.QFound;
    r.massBalanceError = r.QTotal != 0 ? std::fabs(r.QIn - r.QOut) / std::fabs(r.QTotal) : 0;

    std::vector<double> pressure(mesh.nodes.size());
    for (std::size_t i = 0; i < pressure.size(); ++i) pressure[i] = r.head[i] - mesh.nodes[i].y;
    double bestSpan = -1;
    for (Polyline &line : IsoLines(mesh, pressure, 0)) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const SectionPoint &p : line) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        if (hi - lo > bestSpan) {
            bestSpan = hi - lo;
            if (line.front().x > line.back().x) std::reverse(line.begin(), line.end());
            r.phreatic = std::move(line);
        }
    }
    // Where the surface meets the seepage face tangentially the zero-pressure set also runs a little
    // way down the face; the phreatic line ends where it first reaches the highest wet node.
    const double exitTolerance = 1e-9 * std::max(1.0, std::fabs(exit.wetTop));
    for (std::size_t i = 1; i < r.phreatic.size(); ++i)
        if (r.phreatic[i].y <= exit.wetTop + exitTolerance) {
            r.phreatic.resize(i + 1);
            break;
        }
    return r;
}

void MoveX(std::vector<SectionPoint> &points, double dx) {
    for (SectionPoint &p : points) p.x += dx;
}

}  // namespace

FemResult CheckSection(const DamParams &dam, const FemOptions &options) {
    double frameToeX = 0;
    FemResult r;
    try {
        r = CheckInFrame(dam, options, frameToeX);
    } catch (const FemError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        throw FemError(kMeshFailedMessage);
    }
    MoveX(r.mesh.nodes, -frameToeX);
    MoveX(r.phreatic, -frameToeX);
    r.domainLeft -= frameToeX;
    r.domainRight -= frameToeX;
    r.downToeX -= frameToeX;
    return r;
}

std::vector<Equipotential> Equipotentials(const FemResult &r, int divisions) {
    std::vector<Equipotential> out;
    if (divisions < 2 || r.head.size() != r.mesh.nodes.size()) return out;
    std::vector<double> pressure(r.head.size());
    for (std::size_t i = 0; i < pressure.size(); ++i) pressure[i] = r.head[i] - r.mesh.nodes[i].y;
    for (int i = 1; i < divisions; ++i) {
        Equipotential eq;
        eq.head = r.downLevel + (r.upLevel - r.downLevel) * i / divisions;
        eq.lines = IsoLines(r.mesh, r.head, eq.head, &pressure);
        out.push_back(std::move(eq));
    }
    return out;
}

FemOverlay FemOverlayOf(const FemResult &result) {
    FemOverlay o;
    o.phreatic = result.phreatic;
    for (Equipotential &e : Equipotentials(result, kOverlayDivisions))
        for (auto &line : e.lines) o.equipotentials.push_back({e.head, std::move(line)});
    o.QBody = result.QBody;
    o.QFound = result.QFound;
    o.QTotal = result.QTotal;
    o.ExitHeight = result.ExitHeight;
    o.ExitHeightResolution = result.ExitHeightResolution;

    const SeepageField field = FieldOf(result);
    FlowNet net = FlowNetOf(field, kOverlayDivisions);
    o.flowLines = std::move(net.flowLines);
    o.headStep = net.headStep;
    o.channelDischarge = net.channelDischarge;
    o.channels = net.channels;
    o.drops = net.drops;
    o.exitGradient = SeepageGradientsOf(field).exit;
    o.domainLeft = result.domainLeft;
    o.domainRight = result.domainRight;
    o.domainBottom = result.domainBottom;
    return o;
}

SeepageGradients SeepageGradientsOf(const FemResult &result) { return SeepageGradientsOf(FieldOf(result)); }

}  // namespace fem
