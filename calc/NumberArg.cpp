// Reading numbers and whole numbers for tervin-calc, with the reason a text was refused.
#include "NumberArg.h"

#include <cmath>

#include "UserText.h"
#include "seepage/DamParams.h"
#include "platform/NumText.h"

std::optional<double> ReadNumber(std::string_view text, std::string &problem) {
    double value = 0;
    switch (numtext::ReadFloatC(text, value)) {
    case numtext::NumberText::Ok: return value;
    case numtext::NumberText::OutOfRange: problem = Quoted(text) + " вне диапазона чисел"; break;
    case numtext::NumberText::NotANumber: problem = Quoted(text) + " не является числом"; break;
    }
    return std::nullopt;
}

std::optional<int> ReadWhole(std::string_view text, int min, int max) {
    double value = 0;
    if (numtext::ReadFloatC(text, value) != numtext::NumberText::Ok) return std::nullopt;
    if (value != std::floor(value) || value < min || value > max) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> ReadDamType(std::string_view text) { return ReadWhole(text, 1, kDamTypeCount); }
