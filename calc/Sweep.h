// The values of a sweep: one input varied from FROM to TO in steps of STEP.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "seepage/DamParams.h"

inline constexpr std::size_t kMaxSweepValues = 100'000;

struct SweepRange {
    const InputField *field = nullptr;
    double from = 0, to = 0, step = 1;
    std::size_t count = 0;

    // FROM + i·STEP, and TO itself for a last value within a millionth of a step of it.
    double Value(std::size_t i) const;
};

// The number of values FROM, FROM + STEP, … up to TO (TO counts when it is reached to a
// millionth of a step), counted without overflow for any finite bounds. An error text for a
// step of 0, a step pointing away from TO, or more than kMaxSweepValues values.
std::optional<std::string> SweepCount(double from, double to, double step, std::size_t &count);

// Reads NAME=FROM:TO:STEP; an error text otherwise.
std::optional<std::string> ParseSweep(std::string_view text, SweepRange &range);
