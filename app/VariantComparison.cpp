// The comparison's lines and the per cent differences to the first variant.
#include "VariantComparison.h"

#include <cmath>

#include "text/Captions.h"

// The lines come in a fixed order (the type, then the used inputs in kInputFields order, then
// every entry of kShownResults), and each line holds one value per variant in the order the
// variants were passed.
std::vector<ComparisonLine> ComparisonLines(const std::vector<Variant> &variants) {
    std::vector<ComparisonLine> lines;
    ComparisonLine type{ComparisonLine::Kind::Type, 0, {}};
    for (const Variant &v : variants) type.values.push_back(DamTypeNumber(v.stored.DamType));
    lines.push_back(type);
    for (int n = 0; n < kInputCount; ++n) {
        bool used = false;
        // An input is kept when at least one variant's type shows it, and then every variant
        // contributes its stored value, hidden or not; FieldVisibleForType counts fields from 1,
        // hence n + 1.
        for (const Variant &v : variants) used = used || FieldVisibleForType(n + 1, v.stored.DamType);
        if (!used) continue;
        ComparisonLine line{ComparisonLine::Kind::Input, n, {}};
        for (const Variant &v : variants) line.values.push_back(v.stored.*kInputFields[std::size_t(n)].member);
        lines.push_back(line);
    }
    for (int r = 0; r < int(kShownResults.size()); ++r) {
        ComparisonLine line{ComparisonLine::Kind::Result, r, {}};
        for (const Variant &v : variants) line.values.push_back(v.results.*kShownResults[std::size_t(r)].member);
        lines.push_back(line);
    }
    return lines;
}

std::optional<double> PercentOfFirst(double first, double value) {
    if (!std::isfinite(first) || !std::isfinite(value)) return std::nullopt;
    // Equality is tested before the zero check, so 0 against 0 gives 0 per cent rather than none.
    if (value == first) return 0.0;
    if (first == 0) return std::nullopt;
    // Dividing by the magnitude keeps the sign with the direction of change: first -4 and value -2
    // give (-2 + 4) / 4 * 100 = +50.
    return (value - first) / std::fabs(first) * 100;
}
