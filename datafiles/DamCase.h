// One dam as a batch file's row gives it: its line, its inputs, or why a cell could not be read.
#pragma once

#include <cstdint>
#include <string>

#include "seepage/DamParams.h"

struct DamCase {
    std::int64_t number = 0;  // the CSV line of the case, or the index of a sweep value
    bool inputsKnown = true;  // false when a cell could not be read
    DamParams dam;
    std::string status;  // empty when read; otherwise the cell's error (and later the outcome)
};
