// The layouts of the five plot styles and the world-to-pixel mapping.
#include "PlotMap.h"

#include <cmath>
#include <limits>

// A NaN is caught first because every comparison with NaN is false, so it would pass both range
// tests below. The int limits convert exactly to double, so 3e9 gives 2147483647 and -1e10 gives
// the int minimum; in-range values truncate toward zero, so -2.7 gives -2.
int TruncInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (v <= lo) return std::numeric_limits<int>::min();
    if (v >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

int PlotMap::Column(double x) const { return TruncInt((x - window.xmin) * layout.ScaleX + layout.AreaLeft); }
// Rows grow downward while world y grows upward, so the offset from ymin is taken off AreaBottom;
// y = ymin lands on AreaBottom itself.
int PlotMap::Row(double y) const { return TruncInt(layout.AreaBottom - (y - window.ymin) * layout.ScaleY); }

void PlotMap::Recompute(TGrStyle style, int width, int height) {
    // Returning here keeps the scales below from dividing by a zero or negative extent.
    if (!window.Valid()) return;
    const double w = width, h = height;
    GrLayout &l = layout;
    l.CellWidth = w / 10;
    // Only the function style splits the height into 11 cells; the others use 10.
    l.CellHeight = style == grFunction ? h / 11 : h / 10;
    switch (style) {
    case grFunction:
        // For 547×333 in this style: CellWidth 54.7, StepX trunc(65.64) = 65, AreaLeft
        // trunc(109.4) = 109, AreaRight 109 + 5·65 = 434.
        l.StepX = TruncInt(6 * l.CellWidth / 5);
        l.StepY = TruncInt(7.8 * l.CellHeight / 5);
        l.AreaLeft = TruncInt(2 * l.CellWidth);
        l.AreaBottom = TruncInt(8.8 * l.CellHeight);
        l.AreaRight = l.AreaLeft + 5 * l.StepX;
        l.AreaTop = l.AreaBottom - 5 * l.StepY;
        break;
    case grFrame:
    case grline:
        l.StepX = TruncInt(8.2 * l.CellWidth / 7);
        l.StepY = TruncInt(8.4 * l.CellHeight / 5);
        l.AreaLeft = TruncInt(0.9 * l.CellWidth);
        l.AreaBottom = TruncInt(9 * l.CellHeight);
        l.AreaRight = l.AreaLeft + 7 * l.StepX;
        l.AreaTop = l.AreaBottom - 5 * l.StepY;
        break;
    case grMap:
        l.StepX = TruncInt(8.7 * l.CellWidth / 5);
        l.StepY = TruncInt(8.1 * l.CellHeight / 3);
        l.AreaLeft = TruncInt(l.CellWidth);
        l.AreaBottom = TruncInt(8.8 * l.CellHeight);
        l.AreaRight = TruncInt(8.7 * l.CellWidth + l.AreaLeft);
        l.AreaTop = l.AreaBottom - 3 * l.StepY;
        break;
    // The space style fills the whole picture and leaves StepX and StepY as they were.
    case grSpace:
        l.AreaLeft = 0;
        l.AreaBottom = height;
        l.AreaRight = width;
        l.AreaTop = 0;
        break;
    }
    l.ScaleY = (l.AreaBottom - l.AreaTop) / (window.ymax - window.ymin);
    if (style == grMap) {
        // The map style changes the window itself: xmax is moved so that the area's width holds
        // exactly the world width at ScaleX.
        l.ScaleX = 1.024 * l.ScaleY;
        window.xmax = window.xmin + (l.AreaRight - l.AreaLeft) / l.ScaleX;
    } else {
        l.ScaleX = (l.AreaRight - l.AreaLeft) / (window.xmax - window.xmin);
    }
}
