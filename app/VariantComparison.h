// VariantComparison: two or more variants side by side, line by line, with the differences to the first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/VariantHistory.h"

// One line of the comparison: the dam type, an input or a result, and each variant's value.
struct ComparisonLine {
    enum class Kind { Type, Input, Result };
    Kind kind = Kind::Input;
    int index = 0;  // into kInputFields or kShownResults; 0 for the type
    std::vector<double> values;
};

// The type, the inputs that any of the variants' types uses (in the form's order, their stored
// values), and the five results.
std::vector<ComparisonLine> ComparisonLines(const std::vector<Variant> &variants);

// The difference of `value` to `first` in per cent of the first's magnitude; none when the first
// is zero and the value is not (or either is no finite number), where no per cent means anything.
std::optional<double> PercentOfFirst(double first, double value);
