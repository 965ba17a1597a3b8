// What the finite element check draws over the cross-section, as plain lines and figures in the
// section's metres: the check makes it, the picture draws it, and neither needs the other's library.
#pragma once

#include <vector>

#include "seepage/SectionGeometry.h"

// One line of the flow net with the value it follows: a head, m above the ground, for an
// equipotential; the stream function, m³/day per metre counted from the lowest flow line's side,
// for a flow line.
struct FemLine {
    double value = 0;
    std::vector<SectionPoint> points;
};

// A point where a gradient is largest, with its value (dimensionless); none when `found` is false.
struct GradientPeak {
    bool found = false;
    double gradient = 0;
    SectionPoint at{};
};

// Every x from the body's upstream toe, as SectionGeometryOf places the section.
struct FemOverlay {
    std::vector<SectionPoint> phreatic;
    // At tenths of the head drop; several lines may share one head.
    std::vector<FemLine> equipotentials;
    // Lines that split the discharge into equal channels.
    std::vector<FemLine> flowLines;
    double headStep = 0;          // head drop between neighbouring equipotentials, m
    double channelDischarge = 0;  // discharge between neighbouring flow lines, m³/day per metre
    // The net's counts: flow channels (with the fractional last one) and head drops.
    double channels = 0, drops = 0;
    // The largest exit gradient along the seepage face and the downstream ground.
    GradientPeak exitGradient;
    // The solved domain, m: for a drawing of the whole net at true scale.
    double domainLeft = 0, domainRight = 0, domainBottom = 0;
    // The figures of the overlay's line of text: discharges, m³/day per metre; exit height and the
    // spacing of the seepage face's nodes it is found to, m.
    double QBody = 0, QFound = 0, QTotal = 0, ExitHeight = 0, ExitHeightResolution = 0;
};
