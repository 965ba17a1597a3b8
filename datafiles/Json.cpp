// JSON strings that are always valid UTF-8, and numbers exact to the last bit.
#include "Json.h"

#include <cmath>
#include <cstdio>

#include "UserText.h"
#include "platform/NumText.h"

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : ValidUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// JSON has no inf or nan; a value that is none of its numbers is unknown.
std::string JsonNumber(double v) { return std::isfinite(v) ? numtext::ExactText(v) : "null"; }
