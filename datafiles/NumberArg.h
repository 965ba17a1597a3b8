// Numbers given to tervin-calc, on the command line and in batch cells: one grammar for both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number with a point (platform/NumText's grammar). Nullopt with `problem` set to
// "«…» не является числом" or "«…» вне диапазона чисел".
std::optional<double> ReadNumber(std::string_view text, std::string &problem);
// A cell of a batch file: with `decimalComma` (cells separated by semicolons) a comma may stand
// for the point; a text with both, or with two commas, is not a number. As ReadNumber otherwise.
std::optional<double> ReadCellNumber(std::string_view text, bool decimalComma, std::string &problem);

// A whole number from min to max written in the same grammar ("3", " 3", "+3", "3.0", "3e0").
std::optional<int> ReadWhole(std::string_view text, int min, int max);

// A whole number from 0 to 2^64 − 1 in the same grammar, exact to the last digit ("42", "+42",
// "4.2e1", "18446744073709551615").
std::optional<std::uint64_t> ReadWhole64(std::string_view text);

// The dam type, a whole number from 1 to 7; `decimalComma` as for ReadNumber.
std::optional<int> ReadDamType(std::string_view text, bool decimalComma = false);
inline constexpr const char *kDamTypeRule = "тип плотины должен быть целым числом от 1 до 7";
