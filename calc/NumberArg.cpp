// Reading numbers and whole numbers for tervin-calc, with the reason a text was refused.
#include "NumberArg.h"

#include <cmath>

#include "UserText.h"
#include "seepage/DamParams.h"
#include "platform/NumText.h"

namespace {

// The comma of a number written with a decimal comma becomes the point. Only the first: a text
// with a point besides ("1.000,5") or a second comma ("1,2,3") then still has two separators
// and is not a number.
std::string WithDecimalPoint(std::string_view text) {
    std::string out(text);
    if (const std::size_t comma = out.find(','); comma != std::string::npos) out[comma] = '.';
    return out;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text, std::string &problem) { return ReadCellNumber(text, false, problem); }

std::optional<double> ReadCellNumber(std::string_view text, bool decimalComma, std::string &problem) {
    double value = 0;
    const std::string number = decimalComma ? WithDecimalPoint(text) : std::string(text);
    switch (numtext::ReadFloatC(number, value)) {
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

std::optional<int> ReadDamType(std::string_view text, bool decimalComma) {
    return ReadWhole(decimalComma ? WithDecimalPoint(text) : std::string(text), 1, kDamTypeCount);
}
