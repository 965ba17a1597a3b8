// The relative permeability of the saturated-unsaturated model, kr(ψ), averaged over a linear
// triangle: the ramp of SolverSettings, its mean exact for nodal pressure heads, and the
// derivatives Newton's method needs.
#pragma once

namespace fem {

// Mean over a linear triangle of max(v, 0)² for the nodal values v, and its derivatives.
double PositiveSquareMean(double a, double b, double c, double *gradient);

// Mean of the relative permeability over a linear triangle with these nodal pressure heads, with
// its derivatives; `width` is the transition.
double MeanKr(double a, double b, double c, double width, double residualKr, double *gradient);

}  // namespace fem
