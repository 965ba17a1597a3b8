// General and fixed number formats, and strict text-to-number conversion.
#include "NumText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace numtext {
namespace {

// The separator lives in a function-local static, so it exists on first use whatever order other
// files' statics start in. It holds a point until SetDecimalSeparator replaces it.
std::string &SeparatorStore() {
    static std::string separator = ".";
    return separator;
}

// Only ASCII digits count. Unlike std::isdigit, it takes a plain char with no locale and needs no
// cast to unsigned char.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces and tabs are trimmed, and only at the ends. A newline or an inner blank stays and
// makes the text refused below.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Accepts [sign] digits [sep digits] [(e|E) [sign] digits] with at least one mantissa digit,
// and rewrites it with a point for from_chars.
NumberText ParseWithSeparator(std::string_view text, std::string_view sep, double &out) {
    // Worked example with separator ",": "  -1,5e3 " trims to "-1,5e3", sets negative, builds
    // plain as "1.5e3", and from_chars gives 1500, so out becomes -1500.
    std::string_view s = TrimBlanks(text);
    std::string plain;
    bool negative = false;
    // The sign is kept apart and applied at the end, because from_chars refuses a leading plus;
    // plain holds only what from_chars reads.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int mantissaDigits = 0;
    while (!s.empty() && IsDigit(s.front())) {
        plain += s.front();
        s.remove_prefix(1);
        ++mantissaDigits;
    }
    // A separator of several bytes is matched whole. With an empty separator no fractional part is
    // accepted. "5." and ".5" both pass, since only the total count of mantissa digits is checked.
    if (!sep.empty() && s.substr(0, sep.size()) == sep) {
        plain += '.';
        s.remove_prefix(sep.size());
        while (!s.empty() && IsDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            ++mantissaDigits;
        }
    }
    // Empty text, a lone sign or a lone separator stops here, before any exponent is read.
    if (mantissaDigits == 0) return NumberText::NotANumber;
    if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
        plain += 'e';
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
            plain += s.front();
            s.remove_prefix(1);
        }
        int expDigits = 0;
        while (!s.empty() && IsDigit(s.front())) {
            plain += s.front();
            s.remove_prefix(1);
            ++expDigits;
        }
        // "1e" or "1e+" with no exponent digits is refused rather than read as 1.
        if (expDigits == 0) return NumberText::NotANumber;
    }
    // Anything left over makes the whole text refused, such as a second separator, a letter or an
    // inner blank.
    if (!s.empty()) return NumberText::NotANumber;
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The grammar above is all from_chars reads, so what it refuses now lies beyond a double.
    if (ec == std::errc::result_out_of_range) return NumberText::OutOfRange;
    if (ec != std::errc() || end != plain.data() + plain.size()) return NumberText::NotANumber;
    if (!std::isfinite(value)) return NumberText::OutOfRange;
    // out is written only on success, so the caller's value is untouched by every refusal.
    out = negative ? -value : value;
    return NumberText::Ok;
}

// Drops the reason for a refusal: NotANumber and OutOfRange both give an empty optional.
std::optional<double> Parsed(std::string_view text, std::string_view sep) {
    double value = 0;
    if (ParseWithSeparator(text, sep, value) != NumberText::Ok) return std::nullopt;
    return value;
}

// Only the first point is replaced. A text without one, such as an integer or "1e+20", comes back
// unchanged.
std::string WithSeparator(std::string text) {
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, DecimalSeparator());
    return text;
}

}  // namespace

const std::string &DecimalSeparator() { return SeparatorStore(); }
void SetDecimalSeparator(std::string separator) { SeparatorStore() = std::move(separator); }

// Special values and zero are handled first, because the steps below expect a scientific text with
// an 'e' and a non-zero leading digit.
std::string FloatToStrG(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (value == 0) return "0";
    char buf[64];
    // d.dddddddddddddde±XX: the value rounded to 15 significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    std::string out;
    std::size_t pos = 0;
    if (sci[0] == '-') {
        out = "-";
        pos = 1;
    }
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = pos; i < ePos; ++i)
        if (IsDigit(sci[i])) digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::stoi(sci.substr(ePos + 1));
    const int e = exponent + 1;  // digits before the decimal point
    const std::string &sep = DecimalSeparator();
    // Traces: 1234.5 has exponent 3, e 4 and digits "12345", so the last branch writes "1234" +
    // sep + "5". 1e20 has e 21, giving "1E20" with no plus sign. 0.00012 has e -3 and takes the
    // middle branch, giving "0.00012". 0.00001 has e -4, giving "1E-5".
    if (e > 15 || e < -3) {
        out += digits[0];
        if (digits.size() > 1) out += sep + digits.substr(1);
        out += 'E';
        if (exponent < 0) out += '-';
        out += std::to_string(std::abs(exponent));
    } else if (e <= 0) {
        // -e zeros follow the separator: 0.5 has e 0, digits "5", and gives "0" + sep + "5".
        out += "0" + sep + std::string(static_cast<std::size_t>(-e), '0') + digits;
    } else {
        const auto before = static_cast<std::size_t>(e);
        // A whole number is padded with zeros and gets no separator: 1e5 has digits "1" and e 6,
        // giving "100000".
        if (digits.size() <= before) {
            out += digits + std::string(before - digits.size(), '0');
        } else {
            out += digits.substr(0, before) + sep + digits.substr(before);
        }
    }
    return out;
}

std::string TickLabel(double value) {
    const std::string text = FloatToStrG(value);
    // Cut by characters, not bytes, in case the separator is not ASCII.
    std::size_t bytes = 0;
    // Counts characters, not bytes: 3.14159265358979 becomes "3.14159", and a two-byte separator
    // still counts as one character.
    for (int chars = 0; bytes < text.size() && chars < 7; ++chars) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        bytes += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    // The min keeps the cut inside the text if the lead byte of the last character claims more
    // bytes than remain.
    return text.substr(0, std::min(bytes, text.size()));
}

std::size_t CharCount(std::string_view text) {
    std::size_t chars = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx).
    for (const unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars;
}

std::string FormatFixed(double value, int width, int decimals) {
    std::string text;
    if (!std::isfinite(value)) {
        text = std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF";
    } else {
        // Fixed notation of any double fits well within 400 characters.
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
        text = WithSeparator(std::string(buf, res.ptr));
    }
    const std::size_t chars = CharCount(text);
    // Padding counts characters, so a multi-byte separator still aligns. A text as wide as width
    // or wider is kept whole, never cut.
    if (chars < static_cast<std::size_t>(width)) text.insert(0, static_cast<std::size_t>(width) - chars, ' ');
    return text;
}

std::string ExactText(double value) {
    char buf[64];
    // With no format, to_chars writes the shortest text that reads back to the same double. It
    // picks fixed or exponent form, whichever is shorter, and always uses a point.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string FullText(double value) { return WithSeparator(ExactText(value)); }

std::string FixedOrSignificant(double value, int decimals, int digits) {
    std::string fixed = FormatFixed(value, 0, decimals);
    // Zero, infinities, NaN, and any fixed text with a non-zero digit return as they are. -0.001
    // with 2 decimals gives "-0.00" and goes on.
    if (!std::isfinite(value) || value == 0 || fixed.find_first_of("123456789") != std::string::npos) return fixed;
    // As many decimals as bring `digits` significant digits into view; beyond a fixed text that a
    // reader could still count, the exponent form.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Example: 0.000123, digits 3 gives exponent -4, so needed is 6 and the result is "0.000123".
    // 1.5e-12 needs 14 decimals, more than kMostFixedDecimals, so it gives "1.50e-12".
    const int needed = digits - 1 - exponent;
    if (needed <= kMostFixedDecimals) return FormatFixed(value, 0, needed);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    return WithSeparator(std::string(buf, res.ptr));
}

std::string FormatFitted(double value, int width, int decimals) {
    std::string fixed = FormatFixed(value, width, decimals);
    if (!std::isfinite(value) || static_cast<int>(fixed.size()) <= width) return fixed;
    // d.ddde+XXX: as many digits after the point as the width leaves beside a blank before it.
    char buf[64];
    // Example: 1.23456789e12, width 10 starts at 2 digits. "1.23e+12" is 8 characters, under 10,
    // so it is padded to "  1.23e+12". Requiring strictly less than width keeps a blank before the
    // number. At 0 digits the text is returned even if too wide.
    for (int digits = std::max(0, width - 8); digits >= 0; --digits) {
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits);
        std::string text = WithSeparator(std::string(buf, res.ptr));
        if (static_cast<int>(text.size()) < width || digits == 0) {
            if (static_cast<int>(text.size()) < width)
                text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
            return text;
        }
    }
    return fixed;
}

// Reads the separator at each call, so a later SetDecimalSeparator takes effect at once. The C
// forms fix a point, so they read the same under every locale.
std::optional<double> StrToFloat(std::string_view text) { return Parsed(text, DecimalSeparator()); }
std::optional<double> StrToFloatC(std::string_view text) { return Parsed(text, "."); }
NumberText ReadFloatC(std::string_view text, double &value) { return ParseWithSeparator(text, ".", value); }

}  // namespace numtext
