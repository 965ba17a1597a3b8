// Text padded to a column width counted in characters, not bytes: the tables' captions are Russian.
#pragma once

#include <cstddef>
#include <string>

// `text` followed by spaces up to `width` characters, or by one space when it is that long already.
inline std::string Padded(const std::string &text, std::size_t width) {
    std::size_t chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
    return chars < width ? text + std::string(width - chars, ' ') : text + " ";
}
