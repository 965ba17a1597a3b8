// The command line's check of one dam: solved once for the figures, the report and the flow net.
#include <gtest/gtest.h>

#include <string>

#include "DefaultDam.h"
#include "cli/CalcFem.h"

namespace {

TEST(CliFem, OneDamsCheckIsSolvedOnceForEveryUse) {
    DamParams dam = testdam::AcceptedDam(3);
    FemSettings settings;
    const std::size_t start = FemChecksSolvedOnThisThread();
    const FemFigures figures = RunFem(dam, settings);
    std::string error;
    const FemDrawing drawing = RunFemDrawing(dam, settings, error);
    ASSERT_TRUE(figures.error.empty() && error.empty()) << figures.error << error;
    EXPECT_EQ(FemChecksSolvedOnThisThread(), start + 1);
    EXPECT_EQ(drawing.overlay.QTotal, figures.QTotal);
    EXPECT_EQ(drawing.gradients.exit.gradient, figures.gradients.exit.gradient);

    // Anything else is solved anew: another input, other settings, and the first dam again.
    dam.UpLevel = 4;
    EXPECT_NE(RunFem(dam, settings).QTotal, figures.QTotal);
    EXPECT_EQ(FemChecksSolvedOnThisThread(), start + 2);
    settings.elementSize = 0.4;
    RunFem(dam, settings);
    EXPECT_EQ(FemChecksSolvedOnThisThread(), start + 3);
    dam.UpLevel = 4.5;
    settings.elementSize = 0;
    EXPECT_EQ(RunFem(dam, settings).QTotal, figures.QTotal);
    EXPECT_EQ(FemChecksSolvedOnThisThread(), start + 4);

    // A refused check is kept with its reason.
    settings.elementSize = -1;
    const FemFigures refused = RunFem(dam, settings);
    EXPECT_FALSE(refused.error.empty());
    RunFemDrawing(dam, settings, error);
    EXPECT_EQ(error, refused.error);
    EXPECT_EQ(FemChecksSolvedOnThisThread(), start + 5);
}

}  // namespace
