// JSON's two leaves for every writer: a string and a number.
#pragma once

#include <string>
#include <string_view>

// A JSON string of the text, always valid UTF-8 (invalid bytes become U+FFFD).
std::string JsonString(std::string_view text);

// A number exact to the last bit, or null for one that JSON cannot hold (inf, nan).
std::string JsonNumber(double v);
