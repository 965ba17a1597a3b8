// What a plot of tervin-calc shows, toolkit-free: the engine fills it, the front end draws it.
#pragma once

#include <string>
#include <vector>

struct PlotCurve {
    std::string name;       // the result, as in the CSV header
    std::vector<double> y;  // one value per x; NaN where the dam was not computed
};

struct PlotData {
    enum class Kind { Sweep, Study } kind = Kind::Sweep;
    bool png = true;                // PNG, else BMP
    std::string xName;              // Sweep: the varied input; Study: the result
    std::string xUnit;              // its unit, for the axis caption
    std::string yUnit;              // Sweep: the unit of the results
    std::vector<double> x;          // Sweep: the input's values
    std::vector<PlotCurve> curves;  // Sweep: one per result; Study: one, the computed values
    std::string caption;            // the second line under the plot
    std::string caption2;           // Study: the second line under the distribution
};
