// Running the finite element check for tervin-calc: the check's result as the engine's plain figures.
#pragma once

#include <cstddef>
#include <string>

#include "calc/FemFigures.h"
#include "seepage/FemOverlay.h"
#include "seepage/SeepageGradients.h"
#include "seepage/DamParams.h"

// The check of one dam is solved once a thread: the figures, the report and the flow net of the
// same dam with the same settings share it.

// Solves the computed dam's section (x from the body's upstream toe, as the curve table's); a
// refusal or a failure of the check becomes the Russian text in `error`. Throws std::bad_alloc when memory runs out.
FemFigures RunFem(const DamParams &dam, const FemSettings &settings);

// What the drawings take of the check: its flow net and the gradients the strength check reads.
struct FemDrawing {
    FemOverlay overlay;
    SeepageGradients gradients;
};
// The check of the dam for the drawings; the Russian reason in `error` when the check refused or
// failed. Throws std::bad_alloc when memory runs out.
FemDrawing RunFemDrawing(const DamParams &dam, const FemSettings &settings, std::string &error);

// How many checks this thread has solved, the kept ones not counted again.
std::size_t FemChecksSolvedOnThisThread();
