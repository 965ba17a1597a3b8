// The Monte Carlo study's options as the command line gives them: --vary's distributions and --exceed's thresholds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "studies/Distribution.h"
#include "studies/MonteCarlo.h"

// The accepted forms, as the error messages state them.
inline constexpr const char *kDistributionForms =
    "lognormal:МЕДИАНА:МНОЖИТЕЛЬ, normal:СРЕДНЕЕ:СТ.ОТКЛ. или uniform:ОТ:ДО";

// Reads lognormal:MEDIAN:FACTOR (MEDIAN > 0, FACTOR ≥ 1: the 84th percentile over the median),
// normal:MEAN:SD (SD ≥ 0) or uniform:FROM:TO (FROM ≤ TO), numbers in the command line's grammar.
// Returns the Russian error text, or nullopt with `out` set.
std::optional<std::string> ParseDistribution(std::string_view text, studies::Distribution &out);

// Reads NAME=DIST[,NAME=DIST…] (NAME one of the nineteen inputs of kInputFields) and appends to
// `out`; a name already in `out` is an error, so that several texts can be read into one list.
// Returns the Russian error text; `out` is unchanged then.
std::optional<std::string> ParseVariations(std::string_view text, std::vector<studies::Variation> &out);

// Reads NAME>VALUE, NAME one of the five results; returns the Russian error text.
std::optional<std::string> ParseExceed(std::string_view text, studies::ExceedQuery &out);
