// Text that the user gave (arguments, cells, file names), made fit to print in any output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes with every invalid UTF-8 sequence replaced by U+FFFD: valid UTF-8 whatever came in.
std::string ValidUtf8(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// What the user gave as it may be shown: valid UTF-8, control characters and the invisible
// marks that reorder text written as escapes (\n, \t, \x1B, \u202E), and at most maxChars
// characters, cut with "…".
std::string Printable(std::string_view raw, std::size_t maxChars = 60);
// Printable in Russian quotes: «…».
std::string Quoted(std::string_view raw, std::size_t maxChars = 60);
