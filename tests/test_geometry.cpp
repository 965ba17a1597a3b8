// The cross-section's parts: from the body's upstream toe, and where the picture draws them.
#include <gtest/gtest.h>

#include <cmath>

#include "DefaultDam.h"
#include "seepage/DamInput.h"
#include "seepage/SectionGeometry.h"

namespace {

using testdam::AcceptedDam;

void ExpectPoint(const SectionPoint &p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

// Type 7 at the defaults in a 44 m picture: the toe stands at 0.1·44 + 5.15 + 0.5 = 10.05.
TEST(SectionGeometry, PlacesEveryPartAsThePictureDoes) {
    const SectionGeometry g = PictureGeometryOf(AcceptedDam(7), 44);
    EXPECT_TRUE(g.screened && g.pervious && g.hasCutoff && !g.hasBlanket);
    EXPECT_NEAR(g.screenToeX, 9.55, 1e-12);
    EXPECT_NEAR(g.toeX, 10.05, 1e-12);
    EXPECT_NEAR(g.crestUpX, 22.55, 1e-12);
    EXPECT_NEAR(g.crestDownX, 27.55, 1e-12);
    EXPECT_NEAR(g.downToeX, 37.55, 1e-12);
    EXPECT_NEAR(g.foundationBottom, -2.5, 1e-12);
    EXPECT_NEAR(g.upWaterEdgeX, 9.55 + 4.5 * 2.5, 1e-12);
    EXPECT_NEAR(g.downWaterEdgeX, 37.55 - 0.5 * 2, 1e-12);
    ASSERT_EQ(g.screen.size(), 4u);
    ExpectPoint(g.screen[0], 9.55, 0);
    ExpectPoint(g.screen[3], 9.55 + 12.5, 5);
    ASSERT_EQ(g.cutoff.size(), 4u);
    ExpectPoint(g.cutoff[0], 10.05, -2.5);
    ExpectPoint(g.cutoff[2], 12.05, 0);
    EXPECT_TRUE(g.blanket.empty());
}

TEST(SectionGeometry, BlanketTopEndsOnTheScreensOuterFace) {
    const SectionGeometry g = PictureGeometryOf(AcceptedDam(6), 50);
    ASSERT_EQ(g.blanket.size(), 4u);
    ExpectPoint(g.blanket[0], 5, 0);
    ExpectPoint(g.blanket[2], 5 + 10 + 0.5 * 2.5, 0.5);
    EXPECT_TRUE(g.cutoff.empty());
    const SectionGeometry plain = PictureGeometryOf(AcceptedDam(1), 44);
    EXPECT_FALSE(plain.screened || plain.pervious || plain.hasCutoff || plain.hasBlanket);
    EXPECT_TRUE(plain.screen.empty());
    EXPECT_NEAR(plain.upWaterEdgeX, plain.toeX + 4.5 * 2.5, 1e-12);
}

// The section itself runs from the body's upstream toe, the screen and the blanket before it at
// negative x; the picture's is the same section moved to where the picture puts the toe.
TEST(SectionGeometry, RunsFromTheToeAndThePictureMovesItWhole) {
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const DamParams d = AcceptedDam(type);
        const SectionGeometry g = SectionGeometryOf(d), p = PictureGeometryOf(d, 44);
        EXPECT_EQ(g.toeX, 0);
        EXPECT_EQ(g.screenToeX, -d.ScreenThick);
        EXPECT_EQ(g.blanketStartX, -d.ScreenThick - d.BlanketLength);
        EXPECT_NEAR(p.blanketStartX, 4.4, 1e-12);
        const double shift = p.toeX;
        for (auto part :
             {&SectionGeometry::body, &SectionGeometry::screen, &SectionGeometry::blanket, &SectionGeometry::cutoff}) {
            ASSERT_EQ((g.*part).size(), (p.*part).size());
            for (std::size_t i = 0; i < (g.*part).size(); ++i)
                ExpectPoint((p.*part)[i], (g.*part)[i].x + shift, (g.*part)[i].y);
        }
        for (auto x : {&SectionGeometry::downToeX, &SectionGeometry::crestUpX, &SectionGeometry::crestDownX,
                       &SectionGeometry::upWaterEdgeX, &SectionGeometry::downWaterEdgeX})
            EXPECT_NEAR(p.*x, g.*x + shift, 1e-12);
    }
}

// The check's section has the screen as thick normal to the slope as "Мощность экрана" says; the
// body stays put, the screen's outer toe and the blanket move upstream by the difference, and the
// picture's section is left as it was.
TEST(SectionGeometry, PhysicalScreenIsThickNormalToTheSlope) {
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const DamParams d = AcceptedDam(type);
        const SectionGeometry drawn = PictureGeometryOf(d, 44), g = PhysicalGeometryOf(drawn, d);
        EXPECT_EQ(g.toeX, drawn.toeX);
        EXPECT_EQ(g.downToeX, drawn.downToeX);
        ASSERT_EQ(g.body.size(), drawn.body.size());
        for (std::size_t i = 0; i < g.body.size(); ++i) ExpectPoint(g.body[i], drawn.body[i].x, drawn.body[i].y);
        if (!drawn.screened) {
            EXPECT_EQ(g.screenToeX, drawn.screenToeX);
            continue;
        }
        const double width = d.ScreenThick * std::sqrt(1 + d.UpSlope * d.UpSlope);
        EXPECT_NEAR(g.screenToeX, g.toeX - width, 1e-12);
        EXPECT_NEAR(drawn.screenToeX, drawn.toeX - d.ScreenThick, 1e-12);
        // The distance between the screen's two faces, measured normal to them.
        const SectionPoint outer = g.screen[0], inner = g.screen[1], top = g.screen[2];
        const double dx = top.x - inner.x, dy = top.y - inner.y;
        EXPECT_NEAR(std::fabs((outer.x - inner.x) * dy - (outer.y - inner.y) * dx) / std::hypot(dx, dy), d.ScreenThick,
                    1e-12);
        EXPECT_NEAR(g.upWaterEdgeX, g.screenToeX + d.UpLevel * d.UpSlope, 1e-12);
        if (g.hasBlanket) {
            EXPECT_NEAR(g.blanketStartX, g.screenToeX - d.BlanketLength, 1e-12);
            ExpectPoint(g.blanket[1], g.screenToeX, 0);
        }
    }
}

}  // namespace
