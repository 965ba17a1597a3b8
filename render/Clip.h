// ClipSegment: a world segment cut to the plot window and mapped to pixels.
#pragma once

#include <optional>

#include "PlotMap.h"

// A segment in pixels, ends in drawing order.
struct PixelSegment {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    bool operator==(const PixelSegment &) const = default;
    // Both ends on one pixel: a polyline of length zero, which marks nothing.
    bool Empty() const { return c1 == c2 && r1 == r2; }
};

// The part of the segment (x1, y1)–(x2, y2) inside map.window, in pixels; nothing when both ends
// lie beyond one side. The ends are ordered by x; an end beyond the window moves along the line
// to the side it crosses, the x sides first, so that a segment passing beyond a corner without
// entering ends with both ends on one point. A vertical segment is cut to the window's height.
std::optional<PixelSegment> ClipSegment(const PlotMap &map, double x1, double y1, double x2, double y2);
