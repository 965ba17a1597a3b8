// Running the finite element check for tervin-calc: the check's result as the engine's plain figures.
#pragma once

#include "calc/FemFigures.h"
#include "seepage/DamParams.h"

// Solves the computed dam's section, placed as a picture `plotXmax` metres wide places it (0 when
// the picture's extents are not known); a refusal or a failure of the check becomes the Russian
// text in `error`. Throws std::bad_alloc when memory runs out.
FemFigures RunFem(const DamParams &dam, double plotXmax, const FemSettings &settings);
