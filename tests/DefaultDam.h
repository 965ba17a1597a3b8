// The dam the tests start from: the input form's defaults for a dam type.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "seepage/DamInput.h"

namespace testdam {

using Tweak = std::function<void(DamParams &)>;

// The input form's defaults for the type (1…7), changed by `tweak`; not yet completed.
inline DamParams DefaultDam(int type, const Tweak &tweak = {}) {
    DamParams dam;
    SetDefaultInputs(dam);
    dam.DamType = DamTypeFromNumber(type);
    if (tweak) tweak(dam);
    return dam;
}

// The same, completed as the input form completes it on accept, which must accept it.
inline DamParams AcceptedDam(int type, const Tweak &tweak = {}) {
    DamParams dam = DefaultDam(type, tweak);
    EXPECT_EQ(CompleteAndValidate(dam), InputCheck::Ok);
    return dam;
}

}  // namespace testdam
