// The dam parameters: the dam type and the nineteen inputs, in metres and metres per day.
#pragma once

#include <array>
#include <string_view>
#include <cstdint>

// The seven dam types, numbered as the input form's buttons; None before any choice. A number
// outside 1..7 read from elsewhere keeps its value and has none of the parts below.
enum class DamType : std::int32_t {
    None = 0,
    Impervious = 1,             // on an impervious foundation
    ImperviousScreen = 2,       // on an impervious foundation, with a screen
    Pervious = 3,               // on a pervious foundation
    PerviousCutoff = 4,         // on a pervious foundation, with a cutoff
    PerviousScreen = 5,         // on a pervious foundation, with a screen
    PerviousScreenBlanket = 6,  // on a pervious foundation, with a screen and a blanket
    PerviousScreenCutoff = 7,   // on a pervious foundation, with a screen and a cutoff
};

constexpr int DamTypeNumber(DamType t) { return static_cast<int>(t); }
constexpr DamType DamTypeFromNumber(int n) { return static_cast<DamType>(n); }
constexpr bool IsKnownType(DamType t) { return DamTypeNumber(t) >= 1 && DamTypeNumber(t) <= 7; }
// A screen on the upstream slope.
constexpr bool IsScreened(DamType t) {
    return t == DamType::ImperviousScreen || t == DamType::PerviousScreen || t == DamType::PerviousScreenBlanket ||
           t == DamType::PerviousScreenCutoff;
}
// The foundation under the dam is impervious (types 1 and 2).
constexpr bool HasImperviousFoundation(DamType t) { return t == DamType::Impervious || t == DamType::ImperviousScreen; }
// Foundation layers under the dam (types 3 to 7).
constexpr bool HasPerviousFoundation(DamType t) { return DamTypeNumber(t) >= 3 && DamTypeNumber(t) <= 7; }
constexpr bool HasCutoff(DamType t) { return t == DamType::PerviousCutoff || t == DamType::PerviousScreenCutoff; }
constexpr bool HasBlanket(DamType t) { return t == DamType::PerviousScreenBlanket; }

struct DamParams {
    ::DamType DamType = ::DamType::None;

    double CrestWidth = 0;
    double DamHeight = 0;
    double UpSlope = 0;
    double DownSlope = 0;
    double UpLevel = 0;
    double DownLevel = 0;
    double BodyK = 0;
    double ScreenThick = 0;
    double ScreenK = 0;
    double BlanketLength = 0;
    double BlanketThick = 0;
    double BlanketK = 0;
    double Layer1Thick = 0;
    double Layer1K = 0;
    double Layer2Thick = 0;
    double Layer2K = 0;
    double CutoffDepth = 0;
    double CutoffThick = 0;
    double CutoffK = 0;
};

constexpr int kInputCount = 19;
constexpr int kDamTypeCount = 7;

// One input field of the form: the parameter it feeds, its name and its default.
struct InputField {
    const char *name;
    double DamParams::*member;
    double defaultValue;
};

// In field order Edit1..Edit19; note that Edit10 feeds BlanketThick and Edit11 BlanketLength.
inline constexpr std::array<InputField, kInputCount> kInputFields{{
    {"CrestWidth", &DamParams::CrestWidth, 5},
    {"DamHeight", &DamParams::DamHeight, 5},
    {"UpSlope", &DamParams::UpSlope, 2.5},
    {"DownSlope", &DamParams::DownSlope, 2},
    {"UpLevel", &DamParams::UpLevel, 4.5},
    {"DownLevel", &DamParams::DownLevel, 0.5},
    {"BodyK", &DamParams::BodyK, 10},
    {"ScreenThick", &DamParams::ScreenThick, 0.5},
    {"ScreenK", &DamParams::ScreenK, 0.07},
    {"BlanketThick", &DamParams::BlanketThick, 0.5},
    {"BlanketLength", &DamParams::BlanketLength, 10},
    {"BlanketK", &DamParams::BlanketK, 0.07},
    {"Layer1Thick", &DamParams::Layer1Thick, 2.5},
    {"Layer1K", &DamParams::Layer1K, 10},
    {"Layer2Thick", &DamParams::Layer2Thick, 0},
    {"Layer2K", &DamParams::Layer2K, 0},
    {"CutoffDepth", &DamParams::CutoffDepth, 2.5},
    {"CutoffThick", &DamParams::CutoffThick, 2},
    {"CutoffK", &DamParams::CutoffK, 0.07},
}};

// The input that the command line, batch files and studies call `name` (as kInputFields names
// it, case and all), or nullptr.
constexpr const InputField *FindInputField(std::string_view name) {
    for (const InputField &f : kInputFields)
        if (name == f.name) return &f;
    return nullptr;
}

// Whether field n (1..19) of the input form is shown for a dam type.
bool FieldVisibleForType(int field, DamType type);
