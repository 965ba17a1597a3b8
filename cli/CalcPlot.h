// The plots of tervin-calc (a sweep's curves, a Monte Carlo study's histogram and distribution),
// drawn in the graph component's function frame by the render core.
#pragma once

#include <string>

#include "calc/PlotData.h"

// Window bounds with round tick values: five equal steps of 1, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten that
// cover [lo, hi]; a single value gets a window around it.
struct NiceRange {
    double from = 0, to = 1;
};
NiceRange NiceRangeOf(double lo, double hi);

// The picture file (PNG or BMP) of the plot. Needs a running QGuiApplication (CalcPicture
// starts one). Throws std::bad_alloc when the picture cannot be made.
std::string DrawCalcPlot(const PlotData &plot);
