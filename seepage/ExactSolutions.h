// Exact solutions of seepage problems the finite element check is held to, in tests and on the
// validation page: lengths in m, permeabilities in m/day, discharges in m³/day per metre.
#pragma once

#include <cmath>
#include <numbers>

namespace seepage::exact {

// Confined flow through a block of length `length` and thickness `thick` under a head drop `head`:
// q = k·H·T/L.
inline double BlockDischarge(double k, double head, double thick, double length) {
    return k * head * thick / length;
}

// Dupuit's discharge through a rectangular dam of length `length` on an impervious base between
// the levels h1 and h2, exact for the discharge: q = k·(H1² − H2²)/(2L).
inline double DupuitDischarge(double k, double h1, double h2, double length) {
    return k * (h1 * h1 - h2 * h2) / (2 * length);
}

// Dupuit's parabola at `x` from the upstream face: y² = H1² − (H1² − H2²)·x/L.
inline double DupuitHeight(double h1, double h2, double length, double x) {
    return std::sqrt(h1 * h1 - (h1 * h1 - h2 * h2) * x / length);
}

// The arithmetic-geometric mean: K(k) = π / (2·AGM(1, √(1 − k²))), which stays exact when k rounds
// to 1.
inline double Agm(double a, double b) {
    for (int i = 0; i < 60 && std::fabs(a - b) > 1e-15 * a; ++i) {
        const double m = 0.5 * (a + b);
        b = std::sqrt(a * b);
        a = m;
    }
    return 0.5 * (a + b);
}

// Confined flow under a flat impervious base of width `base` on a pervious layer of depth `depth`
// (conformal mapping): q = k·H·K(λ')/(2·K(λ)) with λ = tanh(π·B/(4·T)); K(λ')/K(λ) is taken as
// AGM(1, λ')/AGM(1, λ), with λ' = 1/cosh(π·B/(4·T)) directly.
inline double FlatBaseDischarge(double k, double head, double base, double depth) {
    const double x = std::numbers::pi * base / (4 * depth);
    return k * head * Agm(1, 1 / std::cosh(x)) / (2 * Agm(1, std::tanh(x)));
}

}  // namespace seepage::exact
