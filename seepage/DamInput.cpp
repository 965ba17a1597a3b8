// Completion and validation of a stored input, and the field visibility of each dam type.
#include "DamInput.h"

#include <cmath>

bool FieldVisibleForType(int field, DamType type) {
    if (field >= 1 && field <= 7) return true;
    const bool screen = field == 8 || field == 9;
    const bool blanket = field >= 10 && field <= 12;
    const bool layers = field >= 13 && field <= 16;
    const bool cutoff = field >= 17 && field <= 19;
    if (!IsKnownType(type)) return false;
    return (screen && IsScreened(type)) || (blanket && HasBlanket(type)) || (layers && HasPerviousFoundation(type)) ||
           (cutoff && HasCutoff(type));
}

InputCheck CompleteAndValidate(DamParams &dam) {
    if (HasImperviousFoundation(dam.DamType)) {
        dam.Layer1Thick = 0;
        dam.Layer2Thick = 0;
    }
    if (HasBlanket(dam.DamType) && dam.BlanketLength == 0) return InputCheck::Blanket;
    if (!HasBlanket(dam.DamType)) {
        dam.BlanketLength =
            kBlanketMarginFactor * ((dam.UpSlope + dam.DownSlope) * dam.UpLevel + dam.ScreenThick + dam.CrestWidth);
    }
    if (dam.DamHeight == 0 || dam.UpLevel == 0) return InputCheck::Dam;
    if (dam.Layer2Thick != 0 && dam.Layer2K == 0) return InputCheck::Layer2;
    if (dam.Layer1Thick != 0 && dam.Layer1K == 0) return InputCheck::Layer1;
    for (const InputField &f : kInputFields)
        if (!std::isfinite(dam.*f.member)) return InputCheck::NotFinite;
    return InputCheck::Ok;
}

const char *InputCheckMessage(InputCheck check) {
    switch (check) {
    case InputCheck::Blanket: return "Ошибка ввода данных понура!";
    case InputCheck::Dam: return "Ошибка ввода данных по дамбе!";
    case InputCheck::Layer2: return "Ошибка ввода данных второго слоя!";
    case InputCheck::Layer1: return "Ошибка ввода данных первого слоя!";
    case InputCheck::NotFinite: return kInputErrorMessage;
    case InputCheck::Ok: break;
    }
    return "";
}

void SetDefaultInputs(DamParams &dam) {
    for (const InputField &f : kInputFields) dam.*f.member = f.defaultValue;
}
