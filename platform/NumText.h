// Number-to-text and text-to-number conversions that follow the locale's decimal separator.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// The one place that holds the user's decimal separator (UTF-8); tests switch it here.
const std::string &DecimalSeparator();
void SetDecimalSeparator(std::string separator);

// The general format: 15 significant digits, shortest form, scientific beyond e > 15 or e < -3.
std::string FloatToStrG(double value);
// Tick labels: the general format cut to its first 7 characters.
std::string TickLabel(double value);
// The characters of UTF-8 text (its lead bytes), which is what a column of text is wide.
std::size_t CharCount(std::string_view text);
// printf-style fixed notation ("%W.Pf"), right-aligned in W characters, locale separator.
std::string FormatFixed(double value, int width, int decimals);
// FormatFixed while it fits in `width` characters; beyond, the exponent form with as many digits
// as fit beside a leading blank, so that a table's columns stay apart.
std::string FormatFitted(double value, int width, int decimals);
// Shortest text with a point that reads back to the same double (for files and JSON).
std::string ExactText(double value);
// The same with the locale's separator, for the user to read a value in full.
std::string FullText(double value);
// Fixed notation with `decimals` decimals (no padding), unless that would read 0 for a value that
// is not zero: then with as many decimals as show `digits` significant digits, or in exponent
// form when that takes more than kMostFixedDecimals.
std::string FixedOrSignificant(double value, int decimals, int digits);
inline constexpr int kMostFixedDecimals = 9;

// Optional blanks, optional sign, digits with at most one locale separator, an optional
// exponent; nothing that is not a finite number.
std::optional<double> StrToFloat(std::string_view text);

// The same grammar with a point as the separator (files, command lines).
std::optional<double> StrToFloatC(std::string_view text);

// StrToFloatC that tells why a text was refused: it is no number at all, or it is a number
// that a double cannot hold ("1e309", "1e-400"). `value` is set only for Ok.
enum class NumberText { Ok, NotANumber, OutOfRange };
NumberText ReadFloatC(std::string_view text, double &value);

}  // namespace numtext
