// Completion and validation of a freshly stored input, shared by the input form and tervin-calc.
#pragma once

#include "DamParams.h"

// The blanket margin left upstream of a dam without a blanket, as a fraction of the width of the
// wetted section ((UpSlope + DownSlope)·UpLevel + ScreenThick + CrestWidth); it places the picture.
inline constexpr double kBlanketMarginFactor = 0.2;

enum class InputCheck { Ok, Blanket, Dam, Layer2, Layer1, NotFinite };

// Runs the completions and checks that follow the storing of the nineteen values:
// layers cleared for types 1 and 2, the blanket test, the blanket margin, and the three data tests.
// Last, a completed input that is no finite number (the blanket margin of slopes near the largest
// double overflows) is refused as a text that is no number is, so that no file, table or window
// ever shows "inf" or "nan" as an input.
InputCheck CompleteAndValidate(DamParams &dam);

// The warning text for a failed check; empty for InputCheck::Ok.
const char *InputCheckMessage(InputCheck check);

inline constexpr const char *kInputErrorMessage = "Ошибка ввода данных!";

// Fills the nineteen inputs with the form's defaults.
void SetDefaultInputs(DamParams &dam);
