// Quoting user text in the studies' messages.
#include "QuotedText.h"

#include <cstdint>

namespace studies {
namespace {

// Counted as characters kept plus bytes replaced, not as bytes.
constexpr std::size_t kMaxQuoted = 60;
constexpr const char *kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 character at s[i], or 0 when the bytes there are not one.
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t cp = 0, least = 0;
    // Any other lead byte, such as a continuation byte, 0xC0, 0xC1 or 0xF5 and above, leaves
    // length 0.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07, least = 0x10000;
    // A sequence cut off by the end of the text is invalid too.
    if (length == 0 || i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms fail the `least` test: E0 80 80 decodes to 0, below 0x800; surrogates are
    // rejected as well.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string QuotedText(std::string_view text) {
    std::string out = "«";
    std::size_t chars = 0;
    // The limit is tested before each character, so "…" follows only when text remains after 60.
    for (std::size_t i = 0; i < text.size(); ++chars) {
        if (chars == kMaxQuoted) {
            out += "…";
            break;
        }
        const std::size_t length = CharLength(text, i);
        const auto lead = static_cast<std::uint8_t>(text[i]);
        // An invalid byte is replaced alone and scanning resumes at the next byte, so a valid
        // character right after it is kept.
        if (length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            out += kReplacement;
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out + "»";
}

}  // namespace studies
