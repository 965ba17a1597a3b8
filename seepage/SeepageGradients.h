// The seepage gradients of a section, as plain figures: what the strength check compares against
// the allowable values, whether they come from the finite element check or from the formulas.
#pragma once

#include <cstdint>
#include <vector>

#include "seepage/FemOverlay.h"

// The parts of a section that carry a soil of their own (the check's zones, in its order).
enum class SoilZone : std::uint8_t { Body, Screen, Blanket, Cutoff, Layer1, Layer2 };
inline constexpr int kSoilZoneCount = 6;

// The average gradient of the flow through one zone: the head it loses over the mean length of
// the flow's path through it.
struct ZoneGradient {
    SoilZone zone = SoilZone::Body;
    double gradient = 0;    // dimensionless
    double headLoss = 0;    // m
    double pathLength = 0;  // m
};

struct SeepageGradients {
    // false: from the formulas alone (the average gradient under the dam), true: from the check.
    bool fromCheck = false;
    std::vector<ZoneGradient> zones;  // the zones the dam type has, in SoilZone order
    // The largest exit gradient along the seepage face and the downstream ground within
    // kExitReachHeights dam heights of the toe, and the largest vertical gradient at the ground
    // downstream of the toe (heave); x from the body's upstream toe.
    GradientPeak exit;
    GradientPeak heave;
};

inline constexpr double kExitReachHeights = 2;
