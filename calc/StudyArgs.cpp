// Reading --vary and --exceed: the distributions, the varied inputs and the thresholds.
#include "StudyArgs.h"

#include <algorithm>
#include <cmath>

#include "datafiles/NumberArg.h"
#include "datafiles/UserText.h"

namespace {

// A comma-separated list of the study results' names, for the usage message.
std::string ResultNames() {
    std::string names;
    for (std::size_t k = 0; k < studies::kStudyResultCount; ++k)
        names += (k ? ", " : "") + std::string(studies::StudyResult(k).name);
    return names;
}

}  // namespace

// The text is split at its first colon into the kind and the rest, and the rest must contain
// exactly one more colon. Both numbers are read with ReadNumber, so with no decimal comma. `out`
// is written only after every check has passed.
std::optional<std::string> ParseDistribution(std::string_view text, studies::Distribution &out) {
    const std::string usage = std::string("распределение задается как ") + kDistributionForms;
    const std::size_t colon1 = text.find(':');
    if (colon1 == std::string_view::npos) return usage;
    const std::string_view kind = text.substr(0, colon1);
    studies::Distribution d;
    if (kind == "lognormal")
        d.kind = studies::Distribution::Kind::Lognormal;
    else if (kind == "normal")
        d.kind = studies::Distribution::Kind::Normal;
    else if (kind == "uniform")
        d.kind = studies::Distribution::Kind::Uniform;
    else
        return "неизвестное распределение " + Quoted(kind) + "; " + usage;
    const std::string_view rest = text.substr(colon1 + 1);
    const std::size_t colon2 = rest.find(':');
    // "normal:1" has no second colon and "normal:1:2:3" has a third; both are refused.
    if (colon2 == std::string_view::npos || rest.find(':', colon2 + 1) != std::string_view::npos)
        return "у распределения " + std::string(kind) + " два числа; " + usage;
    std::string problem;
    const auto a = ReadNumber(rest.substr(0, colon2), problem);
    if (!a) return problem;
    const auto b = ReadNumber(rest.substr(colon2 + 1), problem);
    if (!b) return problem;
    d.a = *a;
    d.b = *b;
    switch (d.kind) {
    case studies::Distribution::Kind::Lognormal:
        // These negated comparisons also refuse a NaN, which fails both `> 0` and `>= 1`.
        if (!(d.a > 0)) return "медиана логнормального распределения должна быть больше нуля";
        if (!(d.b >= 1))
            return "множитель логнормального распределения (84-й процентиль к медиане) должен быть не меньше 1";
        break;
    case studies::Distribution::Kind::Normal:
        if (d.b < 0) return "стандартное отклонение нормального распределения не может быть отрицательным";
        break;
    case studies::Distribution::Kind::Uniform:
        if (d.a > d.b) return "у равномерного распределения ОТ не может быть больше ДО";
        break;
    }
    // The farthest samples the generator can draw must still be numbers: a spread so wide that they
    // come out as infinity, or as a zero in place of a tiny positive value, is no distribution of
    // an input.
    const double lowest = d.Draw(studies::kLowestUniform), highest = d.Draw(studies::kHighestUniform);
    if (!std::isfinite(lowest) || !std::isfinite(highest) ||
        (d.kind == studies::Distribution::Kind::Lognormal && !(lowest > 0)))
        return "у распределения " + std::string(kind) + " такой разброс, что испытания выходят за пределы чисел";
    out = d;
    return std::nullopt;
}

// Works on a copy that starts from `out`, so a name given in an earlier text counts as a
// duplicate. On any error `out` stays as it was; only a fully read text is moved into it.
std::optional<std::string> ParseVariations(std::string_view text, std::vector<studies::Variation> &out) {
    const std::string usage = std::string(
                                  "изменяемые параметры задаются как ИМЯ=РАСПРЕДЕЛЕНИЕ[,ИМЯ=РАСПРЕДЕЛЕНИЕ…], "
                                  "где ИМЯ — один из девятнадцати параметров, а РАСПРЕДЕЛЕНИЕ — ") +
                              kDistributionForms;
    std::vector<studies::Variation> read = out;
    // Numbers are written with a point, so a comma only ever separates the items.
    for (std::size_t start = 0;;) {
        // Taking the minimum turns npos into the text's end, so the last item runs to the end. An
        // empty text, or a trailing comma, leaves an empty item without "=", which gets the usage
        // message.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return usage;
        const std::string_view name = item.substr(0, eq);
        studies::Variation v;
        v.field = FindInputField(name);
        if (!v.field) return "неизвестный параметр " + Quoted(name) + "; " + usage;
        // Duplicates are found by comparing field pointers across both this text's items and the
        // earlier ones.
        for (const studies::Variation &earlier : read)
            if (earlier.field == v.field) return "параметр " + std::string(v.field->name) + " задан дважды";
        if (auto problem = ParseDistribution(item.substr(eq + 1), v.dist))
            return std::string(v.field->name) + ": " + *problem;
        read.push_back(v);
        if (comma == text.size()) break;
        start = comma + 1;
    }
    out = std::move(read);
    return std::nullopt;
}

// The text is split at its first '>' and the name must equal a study result's name exactly. `out`
// is set only when the threshold reads as a number.
std::optional<std::string> ParseExceed(std::string_view text, studies::ExceedQuery &out) {
    const std::string usage = "порог задается как ИМЯ>ЗНАЧЕНИЕ, где ИМЯ — один из результатов " + ResultNames();
    const std::size_t gt = text.find('>');
    if (gt == std::string_view::npos) return usage;
    const std::string_view name = text.substr(0, gt);
    studies::ExceedQuery q;
    bool found = false;
    for (std::size_t k = 0; k < studies::kStudyResultCount && !found; ++k)
        if (name == studies::StudyResult(k).name) q.result = k, found = true;
    if (!found) return "неизвестный результат " + Quoted(name) + "; " + usage;
    std::string problem;
    const auto value = ReadNumber(text.substr(gt + 1), problem);
    if (!value) return problem;
    q.threshold = *value;
    out = q;
    return std::nullopt;
}
