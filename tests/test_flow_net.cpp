// The flow net and the seepage gradients drawn from the finite element check: the channels carry
// equal discharges, the net passes the classic check, the gradients match exact answers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DefaultDam.h"
#include "fem/FemCheck.h"
#include "fem/FlowGradients.h"
#include "fem/SectionMesher.h"
#include "fem/SheetPile.h"
#include "fem/StreamFunction.h"
#include "fem/VerticalCut.h"
#include "seepage/SectionGeometry.h"

namespace {

using testdam::AcceptedDam;

// The check of a default dam, solved once per type for the whole run.
const fem::FemResult &Checked(int type) {
    static std::vector<fem::FemResult> results(kDamTypeCount + 1);
    fem::FemResult &r = results[type];
    if (r.head.empty()) r = fem::CheckSection(AcceptedDam(type));
    return r;
}

// A vertical line through the middle of the crest, off the mesh's own cut there so that it crosses
// triangles rather than runs along their edges.
double CutX(int type) {
    const SectionGeometry g = SectionGeometryOf(AcceptedDam(type));
    return (g.crestUpX + g.crestDownX) / 2 + 0.013 * AcceptedDam(type).DamHeight;
}

// Counted across the cut from the heads alone, the discharge between neighbouring flow lines
// (and between the base and the first line) is the step of the stream function between them.
TEST(FlowNet, ChannelsCarryEqualDischargeAcrossACut) {
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        const fem::FemResult &r = Checked(type);
        const fem::FlowNet net = fem::FlowNetOf(fem::FieldOf(r), fem::kOverlayDivisions);
        ASSERT_FALSE(net.psi.empty());
        ASSERT_GT(net.channelDischarge, 0);
        const std::vector<double> channels = fem::ChannelDischarges(r.mesh, r.head, r.elementK, net.psi, CutX(type),
                                                                    net.channelDischarge, net.discharge);
        for (std::size_t j = 0; j < channels.size(); ++j)
            EXPECT_NEAR(channels[j] / net.channelDischarge, 1, 0.01) << "channel " << j + 1;
        EXPECT_GE(channels.size(), 1u);
    }
}

// The classic check of a net of squares with ten drops: k·H·Nf/Nd is the discharge, with Nf
// counted on the cut through the crest: the flow lines that cross it, and the fractional last
// channel from the last of them to the top of the section.
TEST(FlowNet, HomogeneousDamPassesTheClassicCheck) {
    const DamParams dam = AcceptedDam(1);
    const fem::FemResult &r = Checked(1);
    const fem::FlowNet net = fem::FlowNetOf(fem::FieldOf(r), fem::kOverlayDivisions);
    const double h = dam.UpLevel - dam.DownLevel;
    EXPECT_DOUBLE_EQ(net.drops, 10);
    EXPECT_DOUBLE_EQ(net.headStep, h / 10);
    EXPECT_DOUBLE_EQ(net.channelDischarge, dam.BodyK * net.headStep);  // squares

    const double x = CutX(1);
    int crossing = 0;
    while (!std::isnan(fem::FirstCrossing(r.mesh, net.psi, x, (crossing + 1) * net.channelDischarge))) ++crossing;
    const fem::CutPiece top = fem::VerticalCut(r.mesh, x).back();  // a copy: the cut is a temporary
    const double last = fem::FieldAt(r.mesh, top.triangle, net.psi, x, top.y1) - crossing * net.channelDischarge;
    const double nf = crossing + last / net.channelDischarge;
    EXPECT_GE(crossing, 1);
    EXPECT_NEAR(dam.BodyK * h * nf / net.drops / r.QTotal, 1, 0.02);
    EXPECT_NEAR(dam.BodyK * h * net.channels / net.drops / r.QTotal, 1, 0.02);
}

// ψ is the conjugate of the head: in the saturated soil the flow lines cross the equipotentials
// at right angles (on the mean over the flow, to the mesh's accuracy, which the triangles at the seepage face's
// foot and the screen's corners spoil), and the base and the dry crest are flow lines carrying 0
// and the discharge.
TEST(FlowNet, FlowLinesCrossEquipotentialsAtRightAngles) {
    for (int type : {1, 3, 7}) {
        SCOPED_TRACE(type);
        const fem::FemResult &r = Checked(type);
        const std::vector<double> psi = fem::StreamFunction(fem::FieldOf(r));
        ASSERT_EQ(psi.size(), r.mesh.nodes.size());
        double weighted = 0, area = 0;
        for (std::size_t e = 0; e < r.mesh.triangles.size(); ++e) {
            const auto &t = r.mesh.triangles[e];
            bool wet = true;
            for (int v : t) wet = wet && r.head[v] - r.mesh.nodes[v].y > 0;
            if (!wet) continue;
            const SectionPoint gh = fem::FieldGradient(r.mesh, t, r.head), gp = fem::FieldGradient(r.mesh, t, psi);
            const double norm = std::hypot(gh.x, gh.y) * std::hypot(gp.x, gp.y);
            if (norm == 0) continue;
            // Weighted by the flow the triangle carries: the far foundation's, a trickle, weighs little.
            const double a = fem::GradientsOf(r.mesh, t).area * r.elementK[e] * std::hypot(gh.x, gh.y);
            weighted += a * std::fabs(gh.x * gp.x + gh.y * gp.y) / norm;
            area += a;
        }
        ASSERT_GT(area, 0);
        EXPECT_LT(weighted / area, 0.05);  // the mean |cos| of the angle between the two

        double psiMin = HUGE_VAL, psiMax = -HUGE_VAL;
        for (std::size_t i = 0; i < psi.size(); ++i) {
            psiMin = std::min(psiMin, psi[i]);
            psiMax = std::max(psiMax, psi[i]);
        }
        EXPECT_NEAR(psiMin, 0, 1e-6 * r.QTotal);
        EXPECT_NEAR(psiMax / r.QTotal, 1, 0.005);
    }
}

TEST(FlowNet, OverlayCarriesTheNetAndTheExitGradient) {
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        const DamParams dam = AcceptedDam(type);
        const fem::FemResult &r = Checked(type);
        const FemOverlay o = fem::FemOverlayOf(r);
        const SeepageGradients g = fem::SeepageGradientsOf(r);
        EXPECT_DOUBLE_EQ(o.headStep, (dam.UpLevel - dam.DownLevel) / 10);
        EXPECT_DOUBLE_EQ(o.drops, 10);
        ASSERT_FALSE(o.flowLines.empty());
        EXPECT_GT(o.channelDischarge, 0);
        EXPECT_NEAR(o.channels * o.channelDischarge / r.QTotal, 1, 0.005);
        for (const FemLine &line : o.flowLines) {
            const double j = line.value / o.channelDischarge;
            EXPECT_NEAR(j, std::round(j), 1e-9);
            EXPECT_GE(line.points.size(), 2u);
        }
        ASSERT_TRUE(o.exitGradient.found);
        EXPECT_EQ(o.exitGradient.gradient, g.exit.gradient);
        EXPECT_EQ(o.exitGradient.at.x, g.exit.at.x);
        EXPECT_EQ(o.domainLeft, r.domainLeft);
        EXPECT_EQ(o.domainRight, r.domainRight);
        EXPECT_EQ(o.domainBottom, HasPerviousFoundation(dam.DamType) ? -(dam.Layer1Thick + dam.Layer2Thick) : 0);
        EXPECT_EQ(o.QTotal, r.QTotal);
    }
}

// A result without solved heads (a check that did not run) gives an empty net and no gradients.
TEST(FlowNet, UnsolvedResultGivesNothing) {
    const fem::FemResult none;
    EXPECT_TRUE(fem::StreamFunction(fem::FieldOf(none)).empty());
    const FemOverlay o = fem::FemOverlayOf(none);
    EXPECT_TRUE(o.flowLines.empty());
    EXPECT_FALSE(o.exitGradient.found);
    const SeepageGradients g = fem::SeepageGradientsOf(none);
    EXPECT_TRUE(g.fromCheck);
    EXPECT_TRUE(g.zones.empty());
    EXPECT_FALSE(g.exit.found);
    EXPECT_FALSE(g.heave.found);
}

// The exit gradient along the ground downstream of a single sheet pile against the conformal
// mapping's exact answer, for a layer of finite depth and for one deep enough for the
// infinite-depth formula; the discharge closes the balance and matches the exact one.
TEST(SheetPile, ExitGradientMatchesTheConformalSolution) {
    struct Case {
        const char *name;
        fem::SheetPileCase pile;
        double (*exact)(const fem::SheetPileCase &, double);
    };
    const Case cases[] = {{"finite layer", fem::SheetPileCase{}, fem::SheetPileExitGradient},
                          {"deep layer", fem::kShortPileInDeepLayer, fem::SheetPileExitGradientDeep}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fem::SheetPileSolution s = fem::SolveSheetPile(c.pile);
        EXPECT_NEAR(s.QIn / s.QOut, 1, 0.01);
        EXPECT_NEAR(s.QIn / fem::SheetPileDischarge(c.pile), 1, c.exact == fem::SheetPileExitGradient ? 0.01 : 0.05);
        const std::vector<fem::ExitEdgeGradient> profile = fem::ExitGradientProfile(fem::FieldOf(s, c.pile));
        ASSERT_GT(profile.size(), 10u);
        const fem::ExitEdgeGradient &next = profile.front();
        EXPECT_LT(next.at.x, c.pile.depth / 20);
        EXPECT_NEAR(next.gradient / c.exact(c.pile, next.at.x), 1, 0.03);
        double reached = 0;
        for (const fem::ExitEdgeGradient &g : profile) {
            EXPECT_TRUE(g.ground);
            EXPECT_NEAR(g.gradient / c.exact(c.pile, g.at.x), 1, 0.05) << "x = " << g.at.x;
            EXPECT_NEAR(g.vertical, g.gradient, 1e-9 * g.gradient);  // the ground is an equipotential
            reached = std::max(reached, g.at.x);
        }
        EXPECT_NEAR(reached, kExitReachHeights * c.pile.depth, c.pile.depth / 5);
        const SeepageGradients gr = fem::SeepageGradientsOf(fem::FieldOf(s, c.pile));
        ASSERT_TRUE(gr.exit.found && gr.heave.found);
        EXPECT_NEAR(gr.exit.gradient / (c.pile.head / (M_PI * c.pile.depth)), 1, 0.03);
    }
}

// Two blocks in series under confined flow: each zone's gradient is its own k·ΔH share over its
// length, the flow's path its length, exactly.
TEST(FlowGradients, SeriesBlocksGiveEachZoneItsGradient) {
    const double l1 = 6, l2 = 14, thick = 3, k1 = 0.5, k2 = 4, h1 = 9, h2 = 1;
    fem::MeshPlan plan;
    plan.regions.push_back({{{0, -thick}, {l1, -thick}, {l1, 0}, {0, 0}}, fem::Zone::Layer1});
    plan.regions.push_back({{{l1, -thick}, {l1 + l2, -thick}, {l1 + l2, 0}, {l1, 0}}, fem::Zone::Layer2});
    plan.size = [](double x, double) { return 0.3 + 0.02 * x; };
    plan.maxSize = 1;
    const fem::FemMesh mesh = fem::MeshSection(plan);
    std::vector<fem::NodeCondition> cond(mesh.nodes.size());
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        if (mesh.nodes[i].x < 1e-9) cond[i] = {fem::NodeKind::Head, h1};
        if (mesh.nodes[i].x > l1 + l2 - 1e-9) cond[i] = {fem::NodeKind::Head, h2};
    }
    std::vector<double> k;
    for (fem::Zone z : mesh.zones) k.push_back(z == fem::Zone::Layer1 ? k1 : k2);
    fem::SolverSettings confined;
    confined.freeSurface = false;
    fem::SeepageSolver solver(mesh, k, cond, confined);
    const fem::SolverState st = solver.Solve();
    const fem::SeepageField field{mesh, st.head, st.inflow, st.elementK, cond, st.faceWet, h1, h2, l1 + l2, 1};
    const SeepageGradients g = fem::SeepageGradientsOf(field);

    const double q = (h1 - h2) / (l1 / k1 + l2 / k2);
    ASSERT_EQ(g.zones.size(), 2u);
    EXPECT_EQ(g.zones[0].zone, SoilZone::Layer1);
    EXPECT_EQ(g.zones[1].zone, SoilZone::Layer2);
    // The independent count the flow net's checks rest on: the whole flow crosses every vertical.
    for (double x : {0.7 * l1, l1 + 0.31 * l2})
        EXPECT_NEAR(fem::DischargeAcross(mesh, st.head, st.elementK, x, -thick, 0), q * thick, 1e-6) << "x = " << x;
    const double length[] = {l1, l2}, perm[] = {k1, k2};
    for (int z = 0; z < 2; ++z) {
        SCOPED_TRACE(z);
        EXPECT_NEAR(g.zones[z].gradient, q / perm[z], 1e-6);
        EXPECT_NEAR(g.zones[z].headLoss, q / perm[z] * length[z], 1e-6);
        EXPECT_NEAR(g.zones[z].pathLength, length[z], 1e-6);
    }
}

// The default dams: the zones each type has, a gradient that is its head loss over its path,
// the exit on the downstream side within the reach, and heave only over a pervious foundation.
TEST(FlowGradients, DefaultDamsHaveTheirZonesAndPeaks) {
    using Z = SoilZone;
    const std::vector<SoilZone> zones[] = {{Z::Body},
                                           {Z::Body, Z::Screen},
                                           {Z::Body, Z::Layer1},
                                           {Z::Body, Z::Cutoff, Z::Layer1},
                                           {Z::Body, Z::Screen, Z::Layer1},
                                           {Z::Body, Z::Screen, Z::Blanket, Z::Layer1},
                                           {Z::Body, Z::Screen, Z::Cutoff, Z::Layer1}};
    for (int type = 1; type <= kDamTypeCount; ++type) {
        SCOPED_TRACE(type);
        const DamParams dam = AcceptedDam(type);
        const fem::FemResult &r = Checked(type);
        const SeepageGradients g = fem::SeepageGradientsOf(r);
        EXPECT_TRUE(g.fromCheck);
        std::vector<SoilZone> found;
        for (const ZoneGradient &z : g.zones) {
            found.push_back(z.zone);
            EXPECT_GT(z.gradient, 0);
            EXPECT_GT(z.pathLength, 0);
            EXPECT_LE(z.headLoss, dam.UpLevel - dam.DownLevel);
            EXPECT_NEAR(z.gradient, z.headLoss / z.pathLength, 1e-9 * z.gradient);
        }
        EXPECT_EQ(found, zones[type - 1]);

        const SectionGeometry geo = SectionGeometryOf(dam);
        ASSERT_TRUE(g.exit.found);
        EXPECT_GT(g.exit.gradient, 0);
        EXPECT_GE(g.exit.at.x, geo.crestDownX);
        EXPECT_LE(g.exit.at.x, geo.downToeX + kExitReachHeights * dam.DamHeight);
        EXPECT_EQ(g.heave.found, HasPerviousFoundation(dam.DamType));
        if (g.heave.found) {
            EXPECT_GE(g.heave.at.x, geo.downToeX);
            EXPECT_NEAR(g.heave.at.y, 0, 1e-9);
            EXPECT_GT(g.heave.gradient, 0);
            EXPECT_LE(g.heave.gradient, g.exit.gradient);
        }
    }
}

}  // namespace

namespace {

// At the downstream toe the soil's outline turns inwards and the exact gradient is unbounded: a
// single edge's value there rises as the mesh is refined, the mean over a fixed length settles.
TEST(FlowGradients, HeaveAtTheToeSettlesAsTheMeshIsRefined) {
    const DamParams dam = AcceptedDam(3);
    fem::FemOptions finer;
    finer.elementSize = dam.DamHeight / 20;
    const SeepageGradients coarse = fem::SeepageGradientsOf(Checked(3));
    const SeepageGradients fine = fem::SeepageGradientsOf(fem::CheckSection(dam, finer));
    ASSERT_TRUE(coarse.heave.found && fine.heave.found);
    EXPECT_NEAR(fine.heave.gradient / coarse.heave.gradient, 1, 0.05);
    EXPECT_NEAR(fine.heave.at.x, coarse.heave.at.x, dam.DamHeight / 10);
}

}  // namespace
