// What the finite element check draws over the cross-section, as plain lines and figures in the
// section's metres: the check makes it, the picture draws it, and neither needs the other's library.
#pragma once

#include <vector>

#include "seepage/SectionGeometry.h"

// Every x from the body's upstream toe, as SectionGeometryOf places the section.
struct FemOverlay {
    std::vector<SectionPoint> phreatic;
    std::vector<std::vector<SectionPoint>> equipotentials;
    // The figures of the overlay's line of text: discharges, m³/day per metre; exit height, m.
    double QBody = 0, QFound = 0, QTotal = 0, ExitHeight = 0;
};
