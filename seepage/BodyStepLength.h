// The length of the body search's step, which the search and the closed-form running sum of its
// trial heights share.
#pragma once

// The step of the body search, m.
inline constexpr double kBodyStep = 0.0001;
