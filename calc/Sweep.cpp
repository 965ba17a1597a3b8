// Counting and stepping through a sweep without overflow, whatever the finite bounds.
#include "Sweep.h"

#include <algorithm>
#include <cmath>

#include "datafiles/NumberArg.h"
#include "datafiles/UserText.h"

namespace {

constexpr double kEndTolerance = 1e-6;  // of a step: TO is reached when this close

// a − b and a + i·s for any finite doubles: computed in halves when the whole would
// overflow. Halving and doubling are exact, so the result is the same double whenever the
// direct form is finite.
double Difference(double a, double b) {
    const double d = a - b;
    return std::isfinite(d) ? d : (a / 2 - b / 2) * 2;
}

}  // namespace

std::optional<std::string> SweepCount(double from, double to, double step, std::size_t &count) {
    count = 0;
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) return "границы и шаг должны быть числами";
    if (step == 0) return "шаг не может быть равен нулю";
    // In steps from FROM to TO; halved first, so that TO − FROM cannot overflow.
    const double span = (to / 2 - from / 2) / step * 2;
    if (span < 0) return "шаг направлен от ОТ в сторону, противоположную ДО";
    const double last = std::floor(span + kEndTolerance);
    if (!(last < static_cast<double>(kMaxSweepValues)))
        return "слишком много значений: не более " + std::to_string(kMaxSweepValues);
    count = static_cast<std::size_t>(last) + 1;
    return std::nullopt;
}

double SweepRange::Value(std::size_t i) const {
    const double offset = static_cast<double>(i) * step;
    double v = from + offset;
    if (!std::isfinite(offset) || !std::isfinite(v)) v = (from / 2 + static_cast<double>(i) * (step / 2)) * 2;
    if (i + 1 == count && std::fabs(Difference(v, to)) <= std::fabs(step) * kEndTolerance) v = to;
    return v;
}

std::optional<std::string> ParseSweep(std::string_view text, SweepRange &range) {
    const std::string usage = "задается как ИМЯ=ОТ:ДО:ШАГ, где ИМЯ — один из девятнадцати параметров";
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return usage;
    const std::string_view name = text.substr(0, eq);
    range.field = FindInputField(name);
    if (!range.field) return "неизвестный параметр " + Quoted(name) + "; " + usage;
    std::string_view rest = text.substr(eq + 1);
    double bounds[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t colon = i < 2 ? rest.find(':') : rest.size();
        if (colon == std::string_view::npos || (i == 2 && rest.find(':') != std::string_view::npos)) return usage;
        std::string problem;
        const auto v = ReadNumber(rest.substr(0, colon), problem);
        if (!v) return problem;
        bounds[i] = *v;
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    range.from = bounds[0];
    range.to = bounds[1];
    range.step = bounds[2];
    return SweepCount(range.from, range.to, range.step, range.count);
}
