// The stream function of a solved section and the flow net drawn from it: flow lines that split
// the discharge into equal channels, with the net's counts.
#pragma once

#include <vector>

#include "fem/SeepageField.h"
#include "seepage/FemOverlay.h"

namespace fem {

// The stream function at each node of field.mesh, m³/day per metre: 0 on the boundary's lowest
// no-flow stretch (the impervious base), rising by the discharge that leaves the domain as the
// boundary is walked with the domain on the left, so that every flow line has the discharge below
// it as its value.
//
// It is the conjugate of the head for linear triangles: ∇·((1/k)∇ψ) = 0 on the same triangles,
// k each element's permeability in the final heads (k·kr, kr no lower than kStreamFunctionMinKr
// of its zone's saturated permeability), with ψ held on the whole boundary at
// the running sum of the solved nodal boundary flows (each node's flow laid on its neighbouring
// boundary edges that carry flow, in proportion to their lengths, and the sum's rounding closed
// over the flow-carrying edges). No-flow boundaries are flow lines exactly; inside, the flow
// lines cross the equipotentials at right angles as the mesh resolves them.
// Empty when the field is not Complete.
std::vector<double> StreamFunction(const SeepageField &field);

// The lowest relative permeability the stream function's conjugate problem takes. The dry soil
// carries next to nothing, so ψ barely changes above the free surface at any contrast of a hundred
// or more; the solver's residual kr of 0.001 would put a thousandfold step inside the triangles the
// free surface crosses, across which linear ψ lags the flow it has to carry: the channel just
// below the surface came out 1.7 % short of its share across a vertical, everything below it
// correspondingly long.
inline constexpr double kStreamFunctionMinKr = 0.01;

// The net the overlay draws.
struct FlowNet {
    std::vector<double> psi;      // StreamFunction(field)
    double discharge = 0;         // the flow through the net: ψ's range on the boundary
    double headStep = 0;          // head drop between neighbouring equipotentials, m
    double drops = 0;             // the head drops of the net
    double channelDischarge = 0;  // discharge between neighbouring flow lines
    double channels = 0;          // discharge / channelDischarge: the fractional last one counted
    // The flow lines at ψ = channelDischarge, 2·channelDischarge, … below the discharge, in the
    // saturated part of the section, each with its ψ.
    std::vector<FemLine> flowLines;
};

// The net with `divisions` head drops. A classic net of curvilinear squares: the channels'
// discharge is k·headStep with k the saturated permeability of the zone through which the most
// flow travels the longest (the largest ∫|q|dA, which is discharge times mean path length), so
// that the net is square there and k·H·Nf/Nd gives the discharge. When that would give fewer than
// kMinChannels or more than kMaxChannels channels (a tight screen in front of a pervious body) the
// discharge is split into kFallbackChannels equal channels instead, and the cells are not square:
// few enough that each channel is several elements wide where the net is drawn, so that its
// lines still carry their share of the discharge to the mesh's accuracy.
FlowNet FlowNetOf(const SeepageField &field, int divisions);

inline constexpr double kMinChannels = 1;
inline constexpr double kMaxChannels = 30;
inline constexpr double kFallbackChannels = 5;

}  // namespace fem
