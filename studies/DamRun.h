// One dam of a study computed as the input form and the computation would, with its outcome.
#pragma once

#include <string>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

namespace studies {

enum class DamOutcome {
    Computed,   // every result is known
    NoPicture,  // the five results are known, but the picture extents faulted
    Refused,    // the input form would have refused the data
    Fault,      // the computation stopped before the five results were known
};

// Whether the five results of an outcome are known.
inline bool ResultsKnown(DamOutcome outcome) {
    return outcome == DamOutcome::Computed || outcome == DamOutcome::NoPicture;
}

// Completes and checks the dam as the input form does (unless asStored) and computes it.
// `message` receives the form's warning or the fault's text, unchanged. The dam keeps what the
// completion and the computation write into it, as after the form and the main window.
DamOutcome RunDam(DamParams &dam, SeepageResults &res, bool asStored, std::string &message);

}  // namespace studies
