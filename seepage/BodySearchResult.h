// BodySearchResult: where the body search ended or stands, and the limit of its length, shared by
// the search and its steps.
#pragma once

#include <cstdint>

// The longest search that is carried out.
inline constexpr std::int64_t kMaxBodySteps = 10'001'000;  // a head of just over 1000 m

extern const char *const kHeadTooLargeMessage;

namespace seepage {

// Where a search ended, or the state it stands in before its next step: the trial height, the
// discharges of the last step computed (0 before the first one) and the steps taken.
struct BodySearchResult {
    double ExitHeight = 0;
    double QUp = 0;
    double QDown = 0;
    std::int64_t steps = 0;
};

}  // namespace seepage
