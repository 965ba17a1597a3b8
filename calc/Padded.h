// Text padded to a column width counted in characters, not bytes: the tables' captions are Russian.
#pragma once

#include <cstddef>
#include <string>

#include "platform/NumText.h"

// `text` followed by spaces up to `width` characters, or by one space when it is that long already.
inline std::string Padded(const std::string &text, std::size_t width) {
    const std::size_t chars = numtext::CharCount(text);
    return chars < width ? text + std::string(width - chars, ' ') : text + " ";
}
