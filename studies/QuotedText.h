// What the user wrote, made fit to quote in a message of a study.
#pragma once

#include <string>
#include <string_view>

namespace studies {

// The text in Russian quotes «…», at most 60 characters (then "…"), with every control character
// and every byte that is not part of valid UTF-8 shown as U+FFFD, so that a message quoting it is
// valid UTF-8 and cannot disturb the terminal or the file it is written to.
std::string QuotedText(std::string_view text);

}  // namespace studies
