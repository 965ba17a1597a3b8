// The depression curve of a computed dam as a table of points.
#pragma once

#include <cstddef>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// At most n points of the list, evenly spread, always with both ends.
std::vector<seepage::CurvePoint> ThinPoints(const std::vector<seepage::CurvePoint> &points, std::size_t n);

// The parabola of the picture for types 1, 3, 4 at `points` steps, the traced curve thinned to
// `points` for the screened types. Throws SeepageError, as the computation does, when a point
// cannot be computed: the table never holds a value that is not a finite number.
std::vector<seepage::CurvePoint> CurveTable(const DamParams &dam, const SeepageResults &res, int points);
