// Whether a standard stream of the process is an interactive terminal.
#pragma once

#include <cstdio>

bool IsTerminal(std::FILE *stream);
