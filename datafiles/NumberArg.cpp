// Reading numbers and whole numbers for tervin-calc, with the reason a text was refused.
#include "NumberArg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

std::optional<double> ReadNumber(std::string_view text, std::string &problem) {
    return ReadCellNumber(text, false, problem);
}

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

// The text is read twice: by the number grammar, so that what it accepts and refuses is the same as
// for every other number, and then digit by digit, since a double holds whole numbers exactly only
// up to 2^53.
std::optional<std::uint64_t> ReadWhole64(std::string_view text) {
    double value = 0;
    if (numtext::ReadFloatC(text, value) != numtext::NumberText::Ok || value < 0 || value != std::floor(value))
        return std::nullopt;
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;  // "-0" is 0
    std::string digits;
    long long exponent = 0;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            if (fraction) --exponent;
        } else if (c == '.') {
            fraction = true;
        } else {
            break;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        long long e = 0;
        bool negative = false;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            e = std::min(e * 10 + (text[i] - '0'), 100000LL);
        exponent += negative ? -e : e;
    }
    // Leading zeros say nothing; trailing ones below the point are whole-number zeros.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0;
    digits.erase(0, first);
    while (exponent < 0 && !digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent < 0 || static_cast<long long>(digits.size()) + exponent > 20) return std::nullopt;
    digits.append(static_cast<std::size_t>(exponent), '0');
    std::uint64_t n = 0;
    for (char c : digits) {
        const unsigned d = static_cast<unsigned>(c - '0');
        if (n > (UINT64_MAX - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}
