// Running the finite element check for tervin-calc: the check's result as the engine's plain figures.
#pragma once

#include "calc/FemFigures.h"
#include "seepage/DamParams.h"

// Solves the computed dam's section (x from the body's upstream toe, as the curve table's); a
// refusal or a failure of the check becomes the Russian text in `error`. Throws std::bad_alloc when memory runs out.
FemFigures RunFem(const DamParams &dam, const FemSettings &settings);
