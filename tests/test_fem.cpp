// The finite element check against exact answers, its own consistency, and its refusals.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <thread>

#include "fem/Contours.h"
#include "fem/FemCheck.h"
#include "fem/SectionMesher.h"
#include "fem/SectionModel.h"
#include "fem/SeepageFaceExit.h"
#include "fem/SeepageSolver.h"
#include "seepage/ExactSolutions.h"
#include "seepage/DamInput.h"
#include "seepage/SectionGeometry.h"
#include "seepage/Seepage.h"

namespace {

DamParams Defaults(int type) {
    DamParams dam;
    SetDefaultInputs(dam);
    dam.DamType = DamTypeFromNumber(type);
    EXPECT_EQ(CompleteAndValidate(dam), InputCheck::Ok);
    return dam;
}

// A vertical-faced dam of length L on an impervious base, heads h1 and h2.
DamParams RectangularDam(double length, double h1, double h2) {
    DamParams dam = Defaults(1);
    dam.UpSlope = dam.DownSlope = 0;
    dam.CrestWidth = length;
    dam.DamHeight = 8;
    dam.UpLevel = h1;
    dam.DownLevel = h2;
    return dam;
}

double RelativeDifference(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

// Confined flow through a block: q = k·H·T/L, whatever the mesh, since the head is linear.
TEST(FemSolver, ConfinedBlockGivesTheExactDischarge) {
    const double length = 20, thick = 4, k = 3, h1 = 10, h2 = 4;
    fem::MeshPlan plan;
    plan.regions.push_back({{{0, -thick}, {length, -thick}, {length, 0}, {0, 0}}, fem::Zone::Layer1});
    plan.size = [](double x, double y) { return 0.4 + 0.05 * std::fabs(x - 7) + 0.1 * std::fabs(y); };
    plan.maxSize = 2;
    const fem::FemMesh mesh = fem::MeshSection(plan);
    std::vector<fem::NodeCondition> cond(mesh.nodes.size());
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        if (mesh.nodes[i].x < 1e-9) cond[i] = {fem::NodeKind::Head, h1};
        if (mesh.nodes[i].x > length - 1e-9) cond[i] = {fem::NodeKind::Head, h2};
    }
    // The heads stand above the block, so the free-surface model must see it all saturated.
    fem::SeepageSolver solver(mesh, std::vector<double>(mesh.triangles.size(), k), cond);
    const fem::SolverState st = solver.Solve();
    ASSERT_TRUE(st.converged);
    double in = 0, out = 0;
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) (mesh.nodes[i].x < 1e-9 ? in : out) += st.inflow[i];
    const double exact = seepage::exact::BlockDischarge(k, h1 - h2, thick, length);
    EXPECT_LT(RelativeDifference(in, exact), 1e-3);
    EXPECT_LT(RelativeDifference(-out, exact), 1e-3);
}

// The rectangular dam: Dupuit's k(H1² − H2²)/(2L) is its exact discharge (Charny's proof). The
// validation page's dams, short and long, with and without tailwater, at the default element size:
// within 0.2 %. The dry soil's residual permeability shows on the long ones (+0.8 % at L = 24 m with
// a residual of 0.01), the transition at the seepage face on the short ones (−0.3 % at L = 3 m if
// the face's soil were taken as half dry).
TEST(FemCheck, RectangularDamsGiveTheExactDischarge) {
    const double h1 = 6;
    for (double ratio : {0.0, 0.2, 0.5})
        for (double length : {3.0, 6.0, 12.0, 24.0}) {
            const double h2 = ratio * h1;
            SCOPED_TRACE(testing::Message() << "L " << length << ", H2 " << h2);
            const DamParams dam = RectangularDam(length, h1, h2);
            const fem::FemResult r = fem::CheckSection(dam);
            const double exact = seepage::exact::DupuitDischarge(dam.BodyK, h1, h2, length);
            EXPECT_LT(RelativeDifference(r.QTotal, exact), 0.002) << r.QTotal << " against " << exact;
            EXPECT_GE(r.ExitHeight, h2);
            EXPECT_EQ(r.QFound, 0);
        }
}

// Newton's and Picard's iterations solve the same equations: they must meet.
TEST(FemCheck, PicardAndNewtonAgree) {
    fem::FemOptions picard;
    picard.solver.linearisation = fem::Linearisation::Picard;
    picard.solver.relaxation = 0.7;
    const DamParams dam = Defaults(1);
    const fem::FemResult a = fem::CheckSection(dam), b = fem::CheckSection(dam, picard);
    EXPECT_LT(RelativeDifference(b.QTotal, a.QTotal), 1e-6);
}

// Steps solved by GMRES on factors of other systems must land where steps that factorise their
// own systems do; a screened dam goes through every kind of step.
TEST(FemCheck, StepsOnBorrowedFactorsReachTheSameAnswer) {
    for (int type : {1, 7}) {
        SCOPED_TRACE(type);
        fem::FemOptions direct;
        direct.solver.maxKrylov = 0;
        const DamParams dam = Defaults(type);
        const fem::FemResult a = fem::CheckSection(dam), b = fem::CheckSection(dam, direct);
        EXPECT_LT(RelativeDifference(a.QTotal, b.QTotal), 1e-3);
        EXPECT_NEAR(a.ExitHeight, b.ExitHeight, 1e-3);
    }
}

// Every type solves; what enters leaves; the section's discharge is what enters; the phreatic
// line runs from the headwater's edge down to the exit point.
TEST(FemCheck, EveryDefaultDamSolvesAndBalances) {
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        const DamParams dam = Defaults(type);
        const fem::FemResult r = fem::CheckSection(dam);
        EXPECT_GT(r.QTotal, 0);
        EXPECT_NEAR(r.QTotal, r.QBody + r.QFound, 1e-12);
        EXPECT_LT(r.massBalanceError, 1e-6);
        EXPECT_LT(std::fabs(r.QIn - r.QOut), 1e-6 * r.QTotal);
        EXPECT_LT(RelativeDifference(r.QTotal, r.QIn), 1e-6);
        EXPECT_EQ(r.QFound > 0, type >= 3);
        EXPECT_GE(r.ExitHeight, dam.DownLevel);
        EXPECT_LT(r.ExitHeight, dam.UpLevel);
        EXPECT_EQ(r.nodeCount, static_cast<int>(r.mesh.nodes.size()));
        EXPECT_EQ(r.elementCount, static_cast<int>(r.mesh.triangles.size()));
        EXPECT_EQ(r.head.size(), r.mesh.nodes.size());
        EXPECT_GT(r.iterations, 0);
        ASSERT_GE(r.phreatic.size(), 2u);
        EXPECT_NEAR(r.phreatic.front().y, dam.UpLevel, 0.1);
        EXPECT_NEAR(r.phreatic.back().y, r.ExitHeight, 0.1);
        for (const SectionPoint &p : r.phreatic) EXPECT_GE(p.y, -1e-9);
    }
}

// A crest of no width (a triangular body) is meshed and solved for every type, and differs from a
// crest of one centimetre by little.
TEST(FemCheck, ACrestOfNoWidthIsSolved) {
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        auto crest = [type](double width) {
            DamParams dam = Defaults(type);
            dam.CrestWidth = width;
            EXPECT_EQ(CompleteAndValidate(dam), InputCheck::Ok);
            return fem::CheckSection(dam);
        };
        const fem::FemResult sharp = crest(0), narrow = crest(0.01);
        EXPECT_LT(sharp.massBalanceError, 1e-6);
        EXPECT_LT(RelativeDifference(sharp.QTotal, narrow.QTotal), 0.01);
    }
}

// The check's x runs from the body's upstream toe, as the curve table's does, whatever picture the
// dam would have: the phreatic line enters where the headwater meets the outer upstream face and
// leaves on the downstream slope at the exit height, and the closed-form curve leaves on the same
// slope at its own exit height.
TEST(FemCheck, PlacesTheSectionFromTheUpstreamToe) {
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        DamParams dam = Defaults(type);
        const SectionGeometry g = PhysicalGeometryOf(SectionGeometryOf(dam), dam);
        EXPECT_EQ(g.toeX, 0);
        const fem::FemResult r = fem::CheckSection(dam);
        ASSERT_GE(r.phreatic.size(), 2u);
        EXPECT_NEAR(r.phreatic.front().x, g.upWaterEdgeX, 1e-6);
        EXPECT_NEAR(r.phreatic.back().x, g.downToeX - r.ExitHeight * dam.DownSlope, r.elementSize / 2);
        double left = HUGE_VAL, right = -HUGE_VAL;
        for (const SectionPoint &p : r.mesh.nodes) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        EXPECT_NEAR(left, r.domainLeft, 1e-9);
        EXPECT_NEAR(right, r.domainRight, 1e-9);

        SeepageResults res;
        Compute(dam, res);
        const std::vector<seepage::CurvePoint> curve = seepage::DepressionCurveOf(dam, res.ExitHeight, 10, true).points;
        ASSERT_FALSE(curve.empty());
        EXPECT_NEAR(curve.front().x, g.downToeX - res.ExitHeight * dam.DownSlope, 1e-9);
    }
}

// A dam too large to draw has no picture to be placed in; the check is not tied to one and gives
// its own reasons. Every length of a default dam times 1e8 is too wide for a picture (its extents
// pass the 32-bit range) and too long for the mesher to place its points exactly; a thin layer
// under a dam that long is too many slivers first. Times 1e7 (still drawn) it is solved, to the
// default dam's figures times the scale. Nothing but FemError leaves the check.
TEST(FemCheck, NamesTheRealReasonForADamTooLargeToDraw) {
    auto scaled = [](int type, double scale) {
        DamParams dam = Defaults(type);
        for (double DamParams::*length : {&DamParams::DamHeight, &DamParams::CrestWidth, &DamParams::UpLevel,
                                          &DamParams::DownLevel, &DamParams::Layer1Thick, &DamParams::Layer2Thick})
            dam.*length *= scale;
        return dam;
    };
    DamParams thin = Defaults(3);
    thin.CrestWidth = 3e9;
    thin.Layer1Thick = 0.005;
    const struct {
        DamParams dam;
        const char *message;
    } cases[] = {
        {scaled(1, 1e8),
         "Сечение слишком протяженно для сетки конечных элементов: при длине 2750000000 м точки сетки "
         "нельзя разместить точно (предел 1000000000 м)!"},
        {scaled(3, 1e8), "Сечение слишком протяженно для сетки конечных элементов: при длине"},
        {thin, "Слой основания слишком тонок для сетки конечных элементов"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        SeepageResults extents;
        EXPECT_THROW(seepage::PictureExtents(c.dam, extents), SeepageError);
        try {
            fem::CheckSection(c.dam);
            ADD_FAILURE() << "solved";
        } catch (const fem::FemError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    const fem::FemResult small = fem::CheckSection(Defaults(1)), large = fem::CheckSection(scaled(1, 1e7));
    EXPECT_LT(RelativeDifference(large.QTotal / 1e7, small.QTotal), 1e-3);
    EXPECT_LT(RelativeDifference(large.ExitHeight / 1e7, small.ExitHeight), 1e-2);
    EXPECT_NEAR(large.phreatic.back().x / 1e7, small.phreatic.back().x, small.elementSize);
}

// The default dams' figures at the default element size, as the README's table and the validation
// page give them: pinned to the last decimal printed, since the check's figures never change.
TEST(FemCheck, DefaultDamsKeepTheirDischarges) {
    const struct {
        int type;
        double QTotal, QBody, QFound, ExitHeight;
    } cases[] = {
        {1, 6.0546, 6.0546, 0.0000, 1.5437},  {2, 2.0553, 2.0553, 0.0000, 0.6558}, {3, 10.6999, 6.4070, 4.2930, 1.1478},
        {4, 10.6952, 6.4043, 4.2908, 1.1474}, {5, 5.7534, 2.7820, 2.9715, 0.6901}, {6, 4.6968, 2.1268, 2.5700, 0.6311},
        {7, 3.5356, 1.4522, 2.0833, 0.5765},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const fem::FemResult r = fem::CheckSection(Defaults(c.type));
        EXPECT_NEAR(r.QTotal, c.QTotal, 5e-4);
        EXPECT_NEAR(r.QBody, c.QBody, 5e-4);
        EXPECT_NEAR(r.QFound, c.QFound, 5e-4);
        EXPECT_NEAR(r.ExitHeight, c.ExitHeight, 5e-4);
    }
}

// Every default dam's iteration reaches its last stage, the transition and the residual asked for:
// a stage that does not settle would leave the answer silently at a wider ramp or a wetter dry soil.
TEST(FemSolver, EveryDefaultDamReachesTheLastStage) {
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        const DamParams dam = Defaults(type);
        const fem::SectionModel model(dam, {});
        const fem::FemMesh mesh = fem::MeshSection(model.Plan());
        std::vector<double> k;
        for (fem::Zone z : mesh.zones) k.push_back(model.Permeability(z));
        const fem::SolverSettings settings = fem::SolverSettingsFor(dam, {});
        fem::SeepageSolver solver(mesh, k, model.Conditions(mesh), settings);
        const fem::SolverState st = solver.Solve();
        EXPECT_TRUE(st.converged);
        EXPECT_EQ(st.transition, settings.transition);
        EXPECT_EQ(st.residualKr, settings.residualKr);
        EXPECT_LE(settings.residualKr, 1e-3);
    }
}

// The exit point between the face's nodes: where the dry nodes' pressure head, continued down,
// reaches zero, kept between the highest wet node and the dry one above it. A face of nodes one
// metre apart, x = 0, y = 1 … 4, the tailwater at 0.
TEST(SeepageFaceExit, PlacesTheExitBetweenTheNodes) {
    fem::FemMesh mesh;
    for (int y = 0; y <= 4; ++y) mesh.nodes.push_back({0, double(y)});
    std::vector<fem::NodeCondition> nodes(5, {fem::NodeKind::SeepageFace, 0});
    nodes[0] = {fem::NodeKind::Head, 0};
    const struct {
        const char *name;
        std::vector<bool> wet;
        std::vector<double> pressure;  // at y = 0 … 4
        double height, resolution, wetTop;
    } cases[] = {
        {"between 2 and 3", {false, true, true, false, false}, {0, 0, 0, -0.4, -1.4}, 2.6, 1, 2},
        {"a slower fall", {false, true, true, false, false}, {0, 0, 0, -0.2, -0.7}, 2.6, 1, 2},
        {"one dry node: the head taken as level", {false, true, true, true, false}, {0, 0, 0, 0, -0.3}, 3.7, 1, 3},
        {"no wet node: above the tailwater",
         {false, false, false, false, false},
         {0, -0.5, -1.5, -2.5, -3.5},
         0.5,
         1,
         0},
        {"below the bracket: its foot", {false, true, true, false, false}, {0, 0, 0, -3, -4}, 2, 1, 2},
        {"the whole face wet", {false, true, true, true, true}, {0, 0, 0, 0, 0}, 4, 0, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> head(5);
        for (int i = 0; i < 5; ++i) head[i] = mesh.nodes[i].y + c.pressure[i];
        const fem::FaceExit exit = fem::ExitOnFace(mesh, nodes, head, c.wet, 0);
        EXPECT_NEAR(exit.height, c.height, 1e-12);
        EXPECT_NEAR(exit.resolution, c.resolution, 1e-12);
        EXPECT_NEAR(exit.wetTop, c.wetTop, 1e-12);
    }
}

// At the default element size the exit height lies within a third of its resolution of a solution
// on elements four times smaller; the resolution is the face's node spacing in height. The node
// above the exit, or the one below, as the exit would be a resolution's half away.
TEST(FemCheck, ExitHeightIsFoundBetweenTheFacesNodes) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        const DamParams dam = Defaults(type);
        const fem::FemResult r = fem::CheckSection(dam);
        fem::FemOptions fine;
        fine.elementSize = r.elementSize / 4;
        const fem::FemResult f = fem::CheckSection(dam, fine);
        EXPECT_GT(r.ExitHeightResolution, 0);
        EXPECT_LT(r.ExitHeightResolution, r.elementSize / 4);
        EXPECT_NEAR(r.ExitHeight, f.ExitHeight, r.ExitHeightResolution / 3);
        EXPECT_EQ(fem::FemOverlayOf(r).ExitHeightResolution, r.ExitHeightResolution);
    }
}

// Each boundary node gets the condition of the face it lies on: the headwater's head on the wetted
// upstream face and the ground before it, the tailwater's on the wetted downstream face and the
// ground after it, a seepage face above the tailwater on the downstream slope; no condition on the
// dry upstream slope, the crest, under the dam without a foundation, nor at the foundation's ends
// and base. Inner nodes have none.
TEST(FemModel, BoundaryConditionsFollowTheFaces) {
    for (int type : {1, 2, 3, 6}) {
        SCOPED_TRACE(type);
        const DamParams dam = Defaults(type);
        const fem::SectionModel model(dam, {});
        const fem::FemMesh mesh = fem::MeshSection(model.Plan());
        const std::vector<fem::NodeCondition> cond = model.Conditions(mesh);
        ASSERT_EQ(cond.size(), mesh.nodes.size());
        const SectionGeometry &g = model.Geometry();
        std::map<std::pair<int, int>, int> edgeUse;
        for (const auto &t : mesh.triangles)
            for (int i = 0; i < 3; ++i) ++edgeUse[std::minmax(t[i], t[(i + 1) % 3])];
        std::vector<bool> boundary(mesh.nodes.size());
        for (const auto &[edge, uses] : edgeUse)
            if (uses == 1) boundary[edge.first] = boundary[edge.second] = true;

        const double eps = 1e-9 * (model.Right() - model.Left());
        const double outerToeX = g.screened ? g.screenToeX : g.toeX;
        const SectionPoint outerTop = g.screened ? g.screen[3] : g.body[3];
        auto onSegment = [eps](SectionPoint p, SectionPoint a, SectionPoint b) {
            const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            return std::fabs(cross) <= eps * std::hypot(b.x - a.x, b.y - a.y) && p.y >= std::min(a.y, b.y) - eps &&
                   p.y <= std::max(a.y, b.y) + eps && p.x >= std::min(a.x, b.x) - eps &&
                   p.x <= std::max(a.x, b.x) + eps;
        };
        int counts[3] = {0, 0, 0};
        for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
            const SectionPoint p = mesh.nodes[i];
            fem::NodeCondition want;
            const bool blanketTop =
                g.hasBlanket && p.y > eps && p.y <= g.blanket[2].y + eps && p.x <= g.blanket[2].x + eps;
            const bool upstream =
                std::fabs(p.y) <= eps ? p.x <= outerToeX + eps : onSegment(p, {outerToeX, 0}, outerTop) || blanketTop;
            const bool downstream =
                std::fabs(p.y) <= eps ? p.x >= g.downToeX - eps : onSegment(p, {g.downToeX, 0}, g.body[2]);
            if (boundary[i] && upstream && p.y <= dam.UpLevel + eps)
                want = {fem::NodeKind::Head, dam.UpLevel};
            else if (boundary[i] && downstream && p.y <= dam.DownLevel + eps)
                want = {fem::NodeKind::Head, dam.DownLevel};
            else if (boundary[i] && downstream)
                want = {fem::NodeKind::SeepageFace, 0};
            ASSERT_EQ(cond[i].kind, want.kind) << "node " << p.x - g.toeX << ", " << p.y;
            EXPECT_EQ(cond[i].head, want.head);
            ++counts[static_cast<int>(want.kind)];
        }
        EXPECT_GT(counts[static_cast<int>(fem::NodeKind::Head)], 10);
        EXPECT_GT(counts[static_cast<int>(fem::NodeKind::SeepageFace)], 3);
    }
}

// Settings that cannot drive the iteration are refused in words before anything is solved; the
// defaults, and CheckSection's, are sound.
TEST(FemSolver, SettingsAreCheckedBeforeSolving) {
    EXPECT_EQ(fem::SolverSettingsProblem({}), nullptr);
    EXPECT_EQ(fem::SolverSettingsProblem(fem::SolverSettingsFor(Defaults(7), {})), nullptr);
    const struct {
        void (*tweak)(fem::SolverSettings &);
        const char *message;
    } cases[] = {
        {[](fem::SolverSettings &s) { s.residualKr = 0; }, "остаточная проницаемость"},
        {[](fem::SolverSettings &s) { s.residualKr = 1.5; }, "остаточная проницаемость"},
        {[](fem::SolverSettings &s) { s.startResidualKr = 0; }, "остаточная проницаемость"},
        {[](fem::SolverSettings &s) { s.transition = 0; }, "ширина переходной зоны"},
        {[](fem::SolverSettings &s) { s.startTransition = std::numeric_limits<double>::infinity(); },
         "ширина переходной зоны"},
        {[](fem::SolverSettings &s) { s.narrowing = 1; }, "сужение"},
        {[](fem::SolverSettings &s) { s.relaxation = 0; }, "релаксация"},
        {[](fem::SolverSettings &s) { s.tolerance = std::numeric_limits<double>::quiet_NaN(); }, "точность"},
        {[](fem::SolverSettings &s) { s.stageTolerance = -1; }, "точность"},
        {[](fem::SolverSettings &s) { s.maxIterations = 0; }, "число итераций"},
        {[](fem::SolverSettings &s) { s.stageIterations = 0; }, "число итераций"},
        {[](fem::SolverSettings &s) { s.maxKrylov = -1; }, "число итераций"},
        {[](fem::SolverSettings &s) { s.maxHalvings = -1; }, "число итераций"},
        {[](fem::SolverSettings &s) { s.widePicardSteps = -1; }, "число итераций"},
        {[](fem::SolverSettings &s) { s.narrowingSweeps = -1; }, "число итераций"},
        {[](fem::SolverSettings &s) { s.krylovTolerance = 0; }, "точность"},
        {[](fem::SolverSettings &s) { s.stageKrylovTolerance = std::numeric_limits<double>::infinity(); }, "точность"},
    };
    const DamParams dam = Defaults(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        fem::FemOptions options;
        c.tweak(options.solver);
        fem::SolverSettings direct;
        c.tweak(direct);
        const char *problem = fem::SolverSettingsProblem(direct);
        ASSERT_NE(problem, nullptr);
        EXPECT_NE(std::string(problem).find(c.message), std::string::npos) << problem;
        // The check sets the transition widths itself, from FemOptions::transition.
        if (fem::SolverSettingsProblem(fem::SolverSettingsFor(dam, options)) == nullptr) continue;
        try {
            fem::CheckSection(dam, options);
            ADD_FAILURE() << "solved";
        } catch (const fem::FemError &e) {
            EXPECT_STREQ(e.what(), problem);
        }
    }
}

// The iteration's ways out. Too few steps: refused in words. A stage that does not settle within
// its steps: the narrowing ends at the last width that did, and the answer is for that width.
// GMRES that cannot get there on Picard's factors: the step falls back on its own system's LU, to
// the answer the other ways reach.
TEST(FemSolver, FallBacksAndNonConvergence) {
    const DamParams dam = Defaults(2);
    fem::FemOptions hurried;
    hurried.solver.maxIterations = 3;
    try {
        fem::CheckSection(dam, hurried);
        ADD_FAILURE() << "converged";
    } catch (const fem::FemError &e) {
        EXPECT_STREQ(e.what(), "Итерации МКЭ по свободной поверхности не сошлись: попробуйте другой размер элемента!");
    }

    const fem::FemResult usual = fem::CheckSection(dam);
    const double target = fem::SolverSettingsFor(dam, {}).transition;
    EXPECT_EQ(usual.transition, target);
    fem::FemOptions impatient;
    impatient.solver.stageIterations = 1;
    const fem::FemResult stopped = fem::CheckSection(dam, impatient);
    EXPECT_GT(stopped.transition, target);
    EXPECT_LT(stopped.massBalanceError, 1e-6);

    const fem::SectionModel model(dam, {});
    const fem::FemMesh mesh = fem::MeshSection(model.Plan());
    std::vector<double> k(mesh.triangles.size());
    for (std::size_t e = 0; e < k.size(); ++e) k[e] = model.Permeability(mesh.zones[e]);
    fem::SolverSettings settings = fem::SolverSettingsFor(dam, {});
    fem::SeepageSolver usualSolver(mesh, k, model.Conditions(mesh), settings);
    const fem::SolverState a = usualSolver.Solve();
    settings.maxKrylov = 1;
    fem::SeepageSolver shortKrylov(mesh, k, model.Conditions(mesh), settings);
    const fem::SolverState b = shortKrylov.Solve();
    ASSERT_TRUE(a.converged && b.converged);
    EXPECT_GT(b.factorisations, a.factorisations);
    EXPECT_GT(b.krylovIterations, 0);
    // The saturated part is the answer: in the dry soil above it and its fringe, where the residual
    // permeability is a thousandth, the film behind the screen may settle differently on another path,
    // and with it the seepage face's top node: the heads below then differ by a few millimetres, the
    // discharge by a few parts in 10⁵.
    double worst = 0, drop = dam.UpLevel - dam.DownLevel;
    for (std::size_t i = 0; i < a.head.size(); ++i)
        if (std::min(a.head[i], b.head[i]) - mesh.nodes[i].y > 5 * settings.transition)
            worst = std::max(worst, std::fabs(a.head[i] - b.head[i]));
    EXPECT_LT(worst, 1e-2 * drop);
    double inA = 0, inB = 0;
    for (std::size_t i = 0; i < a.inflow.size(); ++i) {
        inA += std::max(a.inflow[i], 0.0);
        inB += std::max(b.inflow[i], 0.0);
    }
    EXPECT_LT(RelativeDifference(inB, inA), 1e-3);
}

// With no pervious layer, a blanket lies on the impervious base: no water gets under it, and it can
// only cover part of the screen.
TEST(FemCheck, BlanketOnAnImperviousBaseOnlyCoversTheScreen) {
    DamParams dam = Defaults(6);
    dam.Layer1Thick = 0;
    const fem::FemResult withBlanket = fem::CheckSection(dam);
    const fem::FemResult screenOnly = fem::CheckSection(Defaults(2));
    EXPECT_EQ(withBlanket.QFound, 0);
    EXPECT_LE(withBlanket.QTotal, screenOnly.QTotal * 1.001);
    EXPECT_GT(withBlanket.QTotal, screenOnly.QTotal * 0.5);
}

// Halving the element size moves the total discharge by less than one per cent.
TEST(FemCheck, HalvingTheElementSizeKeepsTheDischarge) {
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        const DamParams dam = Defaults(type);
        const fem::FemResult coarse = fem::CheckSection(dam);
        fem::FemOptions fine;
        fine.elementSize = coarse.elementSize / 2;
        const fem::FemResult halved = fem::CheckSection(dam, fine);
        EXPECT_GT(halved.elementCount, 2 * coarse.elementCount);
        EXPECT_LT(RelativeDifference(halved.QTotal, coarse.QTotal), 0.01) << coarse.QTotal << " and " << halved.QTotal;
    }
}

TEST(FemCheck, EquipotentialsStepUpstreamInTheSaturatedPart) {
    const fem::FemResult r = fem::CheckSection(Defaults(1));
    const std::vector<fem::Equipotential> lines = fem::Equipotentials(r);
    ASSERT_EQ(lines.size(), 9u);
    double lastMeanX = std::numeric_limits<double>::infinity();
    for (const fem::Equipotential &eq : lines) {
        ASSERT_FALSE(eq.lines.empty()) << eq.head;
        double sum = 0;
        int count = 0;
        for (const auto &line : eq.lines)
            for (const SectionPoint &p : line) {
                sum += p.x;
                ++count;
            }
        EXPECT_LT(sum / count, lastMeanX) << eq.head;  // higher heads lie further upstream
        lastMeanX = sum / count;
    }
    EXPECT_NEAR(lines.front().head, 0.9, 1e-12);
    EXPECT_NEAR(lines.back().head, 4.1, 1e-12);
}

struct OddCase {
    int type;
    void (*tweak)(DamParams &);
    const char *message;
};

TEST(FemCheck, OddDataGetsARussianMessage) {
    const OddCase cases[] = {
        {1, [](DamParams &d) { d.BodyK = 0; }, "Коэффициент фильтрации тела плотины должен быть больше нуля!"},
        {2, [](DamParams &d) { d.ScreenK = 0; }, "Коэффициент фильтрации экрана должен быть больше нуля!"},
        {3, [](DamParams &d) { d.Layer1K = 0; },
         "Коэффициент фильтрации первого слоя основания должен быть больше нуля!"},
        {6, [](DamParams &d) { d.BlanketK = 0; }, "Коэффициент фильтрации понура должен быть больше нуля!"},
        {4, [](DamParams &d) { d.CutoffDepth = 3; },
         "Зуб глубже водопроницаемого основания: он должен кончаться не ниже водоупора!"},
        {1, [](DamParams &d) { d.DownLevel = 5; },
         "Уровень нижнего бьефа не ниже уровня верхнего бьефа: фильтрации через плотину нет!"},
        {1, [](DamParams &d) { d.UpLevel = 6; }, "Уровень верхнего бьефа выше гребня плотины!"},
        {2, [](DamParams &d) { d.ScreenThick = 1e-10; }, "Экран слишком тонок для расчета МКЭ!"},
        {5, [](DamParams &d) { d.ScreenK = 1e-10; },
         "Коэффициент фильтрации экрана практически равен нулю по сравнению с телом плотины!"},
        {1, [](DamParams &d) { d.CrestWidth = std::numeric_limits<double>::quiet_NaN(); },
         "Исходные данные содержат недопустимое число!"},
        {1, [](DamParams &d) { d.DamType = DamTypeFromNumber(8); }, "Тип плотины должен быть от 1 до 7!"},
        {1, [](DamParams &d) { d.BodyK = 1e-300; },
         "Коэффициент фильтрации тела плотины вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"},
        {3, [](DamParams &d) { d.Layer1K = 1e21; },
         "Коэффициент фильтрации первого слоя основания вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"},
    };
    for (const OddCase &c : cases) {
        SCOPED_TRACE(c.message);
        DamParams dam = Defaults(c.type);
        c.tweak(dam);
        ASSERT_NE(fem::FemInputProblem(dam), nullptr);
        EXPECT_STREQ(fem::FemInputProblem(dam), c.message);
        try {
            fem::CheckSection(dam);
            ADD_FAILURE() << "accepted";
        } catch (const fem::FemError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// What the computation leaves in the parameters (its zero guards) is refused in words, not solved.
TEST(FemCheck, ZeroGuardsOfTheComputationAreRefusedInWords) {
    DamParams dam = Defaults(2);
    dam.ScreenK = 0;
    SeepageResults res;
    Compute(dam, res);
    EXPECT_THROW(fem::CheckSection(dam), fem::FemError);
}

TEST(FemCheck, TooFineAMeshAndACancelStopWithAMessage) {
    fem::FemOptions tiny;
    tiny.elementSize = 1e-3;
    EXPECT_THROW(
        {
            try {
                fem::CheckSection(Defaults(3), tiny);
            } catch (const fem::FemError &e) {
                EXPECT_STREQ(e.what(),
                             "Сетка конечных элементов получилась бы слишком мелкой: при размере элемента 0.001 м она "
                             "имела бы около 346892000 элементов, больше предела 300000; увеличьте размер элемента!");
                throw;
            }
        },
        fem::FemError);
    std::atomic<bool> cancel{true};
    fem::FemOptions cancelled;
    cancelled.cancel = &cancel;
    EXPECT_THROW(fem::CheckSection(Defaults(1), cancelled), fem::FemError);
}

// The element count is estimated before meshing, thin zones included (a layer thinner than the
// element size is spanned by one triangle per segment of its outline): close to the real count
// for sections that fit, and a section that would not fit is refused before meshing, its cause named.
struct EstimateCase {
    const char *what;
    int type;
    void (*tweak)(DamParams &, fem::FemOptions &);
    const char *refusal;  // a part of the message; nullptr: meshed and compared
};

TEST(FemCheck, ElementCountIsEstimatedBeforeMeshing) {
    // The estimate against the real count of a section that fits: it counts a triangle of size s as
    // an equilateral one, and the mesher's are a little smaller.
    constexpr double kLowest = 0.7, kHighest = 1.5;
    const EstimateCase cases[] = {
        {"homogeneous", 1, [](DamParams &, fem::FemOptions &) {}, nullptr},
        {"layered foundation", 3, [](DamParams &, fem::FemOptions &) {}, nullptr},
        {"screen, blanket", 6, [](DamParams &, fem::FemOptions &) {}, nullptr},
        {"long foundation", 3, [](DamParams &, fem::FemOptions &o) { o.upstreamExtent = o.downstreamExtent = 300; },
         nullptr},
        {"thin layer", 3, [](DamParams &d, fem::FemOptions &) { d.Layer1Thick = 0.01; }, nullptr},
        {"thin layer under a screen", 5, [](DamParams &d, fem::FemOptions &) { d.Layer1Thick = 0.006; }, nullptr},
        {"thin blanket", 6, [](DamParams &d, fem::FemOptions &) { d.BlanketThick = 0.006; }, nullptr},
        {"thin layer, long foundation", 3,
         [](DamParams &d, fem::FemOptions &o) {
             d.Layer1Thick = 0.02;
             o.upstreamExtent = o.downstreamExtent = 4500;
         },
         "Слой основания слишком тонок для сетки конечных элементов: при толщине 0.02 м и длине 9028 м"},
        {"thin layer, long crest", 3,
         [](DamParams &d, fem::FemOptions &) {
             d.CrestWidth = 2000;
             d.Layer1Thick = 0.005;
         },
         "Слой основания слишком тонок для сетки конечных элементов: при толщине 0.005 м"},
        {"far too long foundation", 3,
         [](DamParams &, fem::FemOptions &o) { o.upstreamExtent = o.downstreamExtent = 1e6; },
         "Основание за плотиной слишком протяженно для сетки конечных элементов: при длине основания 2000028 м"},
        {"small elements", 3, [](DamParams &, fem::FemOptions &o) { o.elementSize = 0.01; },
         "Сетка конечных элементов получилась бы слишком мелкой: при размере элемента 0.01 м"},
    };
    for (const EstimateCase &c : cases) {
        SCOPED_TRACE(c.what);
        DamParams dam = Defaults(c.type);
        fem::FemOptions options;
        c.tweak(dam, options);
        ASSERT_EQ(CompleteAndValidate(dam), InputCheck::Ok);
        if (!c.refusal) {
            const fem::SectionModel model(dam, options);
            const double estimate = model.Estimate().total;
            const double real = static_cast<double>(fem::MeshSection(model.Plan()).triangles.size());
            EXPECT_GE(estimate, kLowest * real) << estimate << " against " << real;
            EXPECT_LE(estimate, kHighest * real) << estimate << " against " << real;
            continue;
        }
        fem::FemProgress progress;
        options.progress = &progress;
        try {
            fem::CheckSection(dam, options);
            ADD_FAILURE() << "accepted";
        } catch (const fem::FemError &e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
        EXPECT_EQ(progress.stage.load(), fem::FemProgress::Model);  // refused before meshing
    }
}

// A cancel that comes while the mesh is made or the system assembled stops the check in that
// stage, before the solver's first step.
TEST(FemCheck, ACancelStopsTheStageItComesIn) {
    DamParams dam = Defaults(3);
    fem::FemOptions options;
    options.elementSize = 0.1;  // a mesh of some 40,000 triangles: each stage lasts a while
    for (const int stage : {fem::FemProgress::Meshing, fem::FemProgress::Assembling}) {
        SCOPED_TRACE(stage);
        std::atomic<bool> cancel{false};
        fem::FemProgress progress;
        options.cancel = &cancel;
        options.progress = &progress;
        std::atomic<bool> done{false};
        std::thread watcher([&] {
            while (!done.load() && progress.stage.load() != stage) std::this_thread::yield();
            cancel = true;
        });
        try {
            fem::CheckSection(dam, options);
            ADD_FAILURE() << "not cancelled";
        } catch (const fem::FemError &e) {
            EXPECT_STREQ(e.what(), fem::kCancelledMessage);
        }
        done = true;
        watcher.join();
        EXPECT_EQ(progress.stage.load(), stage);
        EXPECT_EQ(progress.iteration.load(), 0);
    }
}

// Newton's method needs the true derivatives of the element's mean relative permeability.
// The same dam gives the same figures to the last bit on any thread, even with two meshing at once
// (batches and sweeps check their rows on every core and must not depend on which one).
TEST(FemCheck, SameFiguresOnEveryThread) {
    const DamParams dam = Defaults(3);
    const fem::FemResult here = fem::CheckSection(dam);
    fem::FemResult a, b;
    std::thread first([&] { a = fem::CheckSection(dam); }), second([&] { b = fem::CheckSection(dam); });
    first.join();
    second.join();
    for (const fem::FemResult *r : {&a, &b}) {
        EXPECT_EQ(r->QTotal, here.QTotal);
        EXPECT_EQ(r->QBody, here.QBody);
        EXPECT_EQ(r->ExitHeight, here.ExitHeight);
        EXPECT_EQ(r->head, here.head);
    }
}

// Nothing of one solve steers the next: a solver that has solved, and factorised its final system,
// solves again to the same figures.
TEST(FemSolver, ASecondSolveRepeatsTheFirst) {
    for (int type : {2, 7}) {
        const DamParams dam = Defaults(type);
        const fem::SectionModel model(dam, {});
        const fem::FemMesh mesh = fem::MeshSection(model.Plan());
        std::vector<double> k;
        for (fem::Zone z : mesh.zones) k.push_back(model.Permeability(z));
        fem::SeepageSolver solver(mesh, k, model.Conditions(mesh), fem::SolverSettingsFor(dam, {}));
        const fem::SolverState first = solver.Solve();
        solver.AssembleAt(first);
        solver.Factorise();
        const fem::SolverState second = solver.Solve();
        EXPECT_EQ(second.head, first.head) << type;
        EXPECT_EQ(second.iterations, first.iterations) << type;
        EXPECT_EQ(second.factorisations, first.factorisations) << type;
    }
}

// The mean of max(v, 0)² over a linear triangle, against the mean of many points spread evenly
// over it: whole triangles, one corner above zero, one below, and none.
TEST(RelativePermeability, PositiveSquareMeanIsTheTrianglesMean) {
    const double cases[][3] = {{1, 2, 3},       {1, -1, -1},  {-1, 1, 1}, {0.3, -2, 0.7},
                               {-4, 0.5, -0.1}, {-1, -2, -3}, {0, 0, 2}};
    constexpr int kSteps = 600;
    for (const auto &v : cases) {
        SCOPED_TRACE(testing::Message() << v[0] << ", " << v[1] << ", " << v[2]);
        double sum = 0;
        int count = 0;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; i + j < kSteps; ++j) {
                // The centres of the small triangles of a regular subdivision, upright ones only:
                // each stands for the same area.
                const double s = (i + 1.0 / 3) / kSteps, t = (j + 1.0 / 3) / kSteps;
                const double value = std::max(v[0] * (1 - s - t) + v[1] * s + v[2] * t, 0.0);
                sum += value * value;
                ++count;
            }
        double gradient[3];
        EXPECT_NEAR(fem::PositiveSquareMean(v[0], v[1], v[2], gradient), sum / count, 2e-2 * (sum / count) + 1e-9);
    }
}

// Over a triangle whose nodes share one pressure head the mean is the ramp itself: residual below
// −w, 1 above +w, a half-way value at ψ = 0, and no kink at the ends.
TEST(RelativePermeability, MeanKrOfAFlatTriangleIsTheRoundedRamp) {
    const double w = 0.2, r = 0.01;
    const struct {
        double psi, ramp;
    } cases[] = {{-2 * w, 0}, {-w, 0}, {-0.5 * w, 0.125}, {0, 0.5}, {0.5 * w, 0.875}, {w, 1}, {2 * w, 1}};
    for (const auto &c : cases) {
        double grad[3];
        EXPECT_NEAR(fem::MeanKr(c.psi, c.psi, c.psi, w, r, grad), r + (1 - r) * c.ramp, 1e-12) << c.psi;
    }
    for (double end : {-w, w}) {
        double grad[3];
        fem::MeanKr(end, end, end, w, r, grad);
        EXPECT_NEAR(grad[0] + grad[1] + grad[2], 0, 1e-9) << end;
    }
}

TEST(RelativePermeability, MeanKrDerivativesMatchDifferences) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-0.3, 0.3);
    for (int trial = 0; trial < 200; ++trial) {
        double psi[3] = {value(rng), value(rng), value(rng)}, grad[3];
        const double kr = fem::MeanKr(psi[0], psi[1], psi[2], 0.2, 0.01, grad);
        EXPECT_GE(kr, 0.01 - 1e-12);
        EXPECT_LE(kr, 1 + 1e-12);
        for (int i = 0; i < 3; ++i) {
            const double h = 1e-7;
            double up[3] = {psi[0], psi[1], psi[2]}, down[3] = {psi[0], psi[1], psi[2]}, g[3];
            up[i] += h;
            down[i] -= h;
            const double numeric = (fem::MeanKr(up[0], up[1], up[2], 0.2, 0.01, g) -
                                    fem::MeanKr(down[0], down[1], down[2], 0.2, 0.01, g)) /
                                   (2 * h);
            EXPECT_NEAR(grad[i], numeric, 1e-5) << psi[0] << " " << psi[1] << " " << psi[2];
        }
    }
}

TEST(Contours, ALinearFieldGivesOneStraightLine) {
    fem::FemMesh mesh;
    mesh.nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}};
    mesh.triangles = {{0, 1, 2}, {0, 2, 3}, {1, 4, 5}, {1, 5, 2}};
    mesh.zones.assign(4, fem::Zone::Body);
    std::vector<double> field;
    for (const SectionPoint &p : mesh.nodes) field.push_back(p.x);
    const auto lines = fem::IsoLines(mesh, field, 1.5);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_GE(lines[0].size(), 2u);
    for (const SectionPoint &p : lines[0]) EXPECT_NEAR(p.x, 1.5, 1e-12);
    // Kept only where y ≤ 0.5.
    std::vector<double> keep;
    for (const SectionPoint &p : mesh.nodes) keep.push_back(0.5 - p.y);
    for (const auto &line : fem::IsoLines(mesh, field, 1.5, &keep))
        for (const SectionPoint &p : line) EXPECT_LE(p.y, 0.5 + 1e-12);
}

}  // namespace
