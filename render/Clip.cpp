// Cutting a segment to the plot window, then to pixels.
#include "Clip.h"

#include <utility>

// Rejects the segment only when both ends lie beyond the same side; a segment whose ends lie
// beyond different sides gets past this test even if it misses the window.
std::optional<PixelSegment> ClipSegment(const PlotMap &map, double x1, double y1, double x2, double y2) {
    const PlotWindow &w = map.window;
    if ((x1 > w.xmax && x2 > w.xmax) || (y1 > w.ymax && y2 > w.ymax) || (x1 < w.xmin && x2 < w.xmin) ||
        (y1 < w.ymin && y2 < w.ymin))
        return std::nullopt;
    // From here x1 <= x2, so only the left end can lie left of xmin and only the right end right
    // of xmax.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const bool inside = x1 >= w.xmin && x2 <= w.xmax && y1 >= w.ymin && y1 <= w.ymax && y2 >= w.ymin && y2 <= w.ymax;
    if (!inside) {
        // A vertical segment has no slope to follow, so its ends are only clamped to the window's
        // height.
        if (x1 == x2) {
            if (y1 < w.ymin) y1 = w.ymin;
            if (y2 < w.ymin) y2 = w.ymin;
            if (y1 > w.ymax) y1 = w.ymax;
            if (y2 > w.ymax) y2 = w.ymax;
        } else {
            // The line y = k·x + b through both ends; e.g. (0, 0)–(4, 2) gives k = 0.5 and b = 0,
            // so an end moved to x = 2 gets y = 1.
            const double k = (y2 - y1) / (x2 - x1);
            const double b = y1 - k * x1;
            if (x1 < w.xmin) {
                x1 = w.xmin;
                y1 = k * x1 + b;
            }
            if (x2 > w.xmax) {
                x2 = w.xmax;
                y2 = k * x2 + b;
            }
            if (y1 < w.ymin) {
                y1 = w.ymin;
                x1 = (y1 - b) / k;
            }
            if (y2 < w.ymin) {
                y2 = w.ymin;
                x2 = (y2 - b) / k;
            }
            if (y1 > w.ymax) {
                y1 = w.ymax;
                x1 = (y1 - b) / k;
            }
            if (y2 > w.ymax) {
                y2 = w.ymax;
                x2 = (y2 - b) / k;
            }
        }
    }
    PixelSegment s{map.Column(x1), map.Row(y1), map.Column(x2), map.Row(y2)};
    // On a single column the rows are put in ascending order.
    if (s.c1 == s.c2 && s.r1 > s.r2) std::swap(s.r1, s.r2);
    return s;
}
