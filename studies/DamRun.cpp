// Computing one dam of a study, with the picture extents' fault told apart.
#include "DamRun.h"

#include "seepage/DamInput.h"

namespace studies {

DamOutcome RunDam(DamParams &dam, SeepageResults &res, bool asStored, std::string &message) {
    if (!asStored) {
        const InputCheck check = CompleteAndValidate(dam);
        if (check != InputCheck::Ok) {
            message = InputCheckMessage(check);
            return DamOutcome::Refused;
        }
    }
    // Only the picture extents are computed after the five results are published.
    bool published = false;
    try {
        Compute(dam, res, [&published](const SeepageResults &) { published = true; });
        return DamOutcome::Computed;
    } catch (const SeepageError &e) {
        message = e.what();
        return published ? DamOutcome::NoPicture : DamOutcome::Fault;
    }
}

}  // namespace studies
