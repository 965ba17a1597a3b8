// The start-up pause on whole seconds of the tick counter.
#include <gtest/gtest.h>

#include "platform/Ticks.h"

namespace {

// A counter that advances by `step` milliseconds per reading, starting at `start`.
struct FakeCounter {
    std::uint32_t now;
    std::uint32_t step;
    int sleeps = 0;
};

TEST(Pause, EndsWhenTheWholeSecondAdvancesByThree) {
    const std::pair<std::uint32_t, int> cases[] = {
        {5000, 2999},  // at a second's start: three full seconds
        {5999, 2000},  // just before a second's end: just over two
    };
    for (const auto &[start, expectedSleeps] : cases) {
        FakeCounter c{start, 1};
        ticks::PauseWholeSeconds(
            3, [&] { return c.now += c.step, c.now - c.step; }, [&] { ++c.sleeps; });
        EXPECT_EQ(c.sleeps, expectedSleeps) << start;
    }
}

TEST(Pause, SurvivesCounterWrapAround) {
    FakeCounter c{0xFFFFFFFFu - 500, 1};
    ticks::PauseWholeSeconds(
        3, [&] { return c.now += c.step, c.now - c.step; }, [&] { ++c.sleeps; });
    EXPECT_GT(c.sleeps, 2000);
    EXPECT_LE(c.sleeps, 3000);
}

}  // namespace
