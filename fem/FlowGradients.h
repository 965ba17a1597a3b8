// The seepage gradients of a solved section: where the water leaves, at the ground downstream, and
// the mean gradient of the flow through each zone.
#pragma once

#include <vector>

#include "fem/SeepageField.h"
#include "seepage/SeepageGradients.h"

namespace fem {

// The gradient on one edge of the boundary where water leaves the domain, placed at the edge's
// middle: the head's gradient in the triangle the edge belongs to (constant over a linear
// triangle), averaged over the edges of the same part of the boundary (the face of the dam or the
// ground) whose middles lie within kExitAverageShare · damHeight / 2 of this one's, weighted by
// their lengths. Where the seepage face meets the tailwater and at the downstream toe the soil's
// outline turns inwards and the exact gradient grows without bound towards the corner, so a
// single edge's value grows as the mesh is refined; the mean over a fixed length does not.
// The exit gradient is its length; the vertical gradient is its upward part, −∂h/∂y.
struct ExitEdgeGradient {
    SectionPoint at{};
    double gradient = 0;  // dimensionless
    double vertical = 0;  // dimensionless, positive where the water rises
    bool ground = false;  // on the ground downstream of the toe (else on the face of the dam)
    double length = 0;    // the edge's, m
};

// The length the exit gradient is averaged over, against the dam's height: the default element
// size (kDefaultDivisions elements over the height), so that the default mesh gives about each
// edge's own value.
inline constexpr double kExitAverageShare = 0.1;

// Every edge where water leaves: the wet seepage face and the boundary held at the tailwater's
// head (the downstream slope under it and the downstream ground), whose middle lies at most
// kExitReachHeights · damHeight downstream of the body's downstream toe; ordered by x.
std::vector<ExitEdgeGradient> ExitGradientProfile(const SeepageField &field);

// The gradients the strength check reads (fromCheck = true):
// - exit: the largest exit gradient of the profile above;
// - heave: the largest upward vertical gradient on the profile's edges on the ground downstream
//   of the toe (none without a pervious foundation);
// - per zone the mesh has, in SoilZone order, the average gradient of the flow through it: the
//   head it loses over the mean length of the flow's path through it, both weighted by the
//   discharge. A stream tube of discharge dQ and length ℓ through the zone has ∫|q|dA = dQ·ℓ and
//   ∫q·(−∇h)dA = dQ·Δh over its volume, so with Q the discharge through the zone
//       pathLength = ∫|q|dA / Q,  headLoss = ∫k|∇h|²dA / Q,  gradient = ∫k|∇h|²dA / ∫k|∇h|dA,
//   every integral a sum over the zone's triangles and no flow line traced. Q is half of what
//   the zone's triangles exchange at its nodes (what enters plus what leaves).
// Empty zones and no peaks when the field is not Complete.
SeepageGradients SeepageGradientsOf(const SeepageField &field);

// The strength check's zone for a zone of the mesh.
SoilZone SoilZoneOf(Zone zone);

}  // namespace fem
