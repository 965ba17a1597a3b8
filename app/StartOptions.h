// The desktop program's command line, answered before any window or display is touched.
#pragma once

#include <optional>
#include <string>
#include <vector>

// `tervin [FILE.csv]`, `tervin --help`, `tervin --version` (one dash or two, as tervin-calc takes
// them). Nullopt when the windows are to start (with the dam file, if one is given); otherwise
// the exit status, with what goes to standard output in `out` and to standard error in `err`.
std::optional<int> AnswerStartOptions(const std::vector<std::string> &args, std::string &out, std::string &err);
