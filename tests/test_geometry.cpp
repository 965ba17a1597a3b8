// The cross-section's parts where the picture draws them.
#include <gtest/gtest.h>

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
    const SectionGeometry g = SectionGeometryOf(AcceptedDam(7), 44);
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
    const SectionGeometry g = SectionGeometryOf(AcceptedDam(6), 50);
    ASSERT_EQ(g.blanket.size(), 4u);
    ExpectPoint(g.blanket[0], 5, 0);
    ExpectPoint(g.blanket[2], 5 + 10 + 0.5 * 2.5, 0.5);
    EXPECT_TRUE(g.cutoff.empty());
    const SectionGeometry plain = SectionGeometryOf(AcceptedDam(1), 44);
    EXPECT_FALSE(plain.screened || plain.pervious || plain.hasCutoff || plain.hasBlanket);
    EXPECT_TRUE(plain.screen.empty());
    EXPECT_NEAR(plain.upWaterEdgeX, plain.toeX + 4.5 * 2.5, 1e-12);
}

}  // namespace
