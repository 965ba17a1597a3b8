// Reading a study's variations and thresholds, drawing its samples and summarising their results.
#include "MonteCarlo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "OrderedMap.h"
#include "QuotedText.h"

namespace studies {
namespace {

const InputField *FindInput(std::string_view name) {
    for (const InputField &f : kInputFields)
        if (name == f.name) return &f;
    return nullptr;
}

std::size_t InputIndex(const InputField *field) { return static_cast<std::size_t>(field - kInputFields.data()); }

std::string ResultNames() {
    std::string names;
    for (std::size_t k = 0; k < kStudyResultCount; ++k) names += (k ? ", " : "") + std::string(StudyResult(k).name);
    return names;
}

}  // namespace

const ResultField &StudyResult(std::size_t k) { return kResultFields.at(k); }

std::optional<std::string> ParseVariations(std::string_view text, std::vector<Variation> &out,
                                           const NumberReader &readNumber) {
    const std::string usage = std::string("изменяемые параметры задаются как ИМЯ=РАСПРЕДЕЛЕНИЕ[,ИМЯ=РАСПРЕДЕЛЕНИЕ…], "
                                          "где ИМЯ — один из девятнадцати параметров, а РАСПРЕДЕЛЕНИЕ — ") +
                              kDistributionForms;
    std::vector<Variation> read = out;
    // Numbers are written with a point, so a comma only ever separates the items.
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return usage;
        const std::string_view name = item.substr(0, eq);
        Variation v;
        v.field = FindInput(name);
        if (!v.field) return "неизвестный параметр " + QuotedText(name) + "; " + usage;
        for (const Variation &earlier : read)
            if (earlier.field == v.field) return "параметр " + std::string(v.field->name) + " задан дважды";
        if (auto problem = ParseDistribution(item.substr(eq + 1), v.dist, readNumber))
            return std::string(v.field->name) + ": " + *problem;
        read.push_back(v);
        if (comma == text.size()) break;
        start = comma + 1;
    }
    out = std::move(read);
    return std::nullopt;
}

std::optional<std::string> ParseExceed(std::string_view text, ExceedQuery &out, const NumberReader &readNumber) {
    const std::string usage = "порог задается как ИМЯ>ЗНАЧЕНИЕ, где ИМЯ — один из результатов " + ResultNames();
    const std::size_t gt = text.find('>');
    if (gt == std::string_view::npos) return usage;
    const std::string_view name = text.substr(0, gt);
    ExceedQuery q;
    bool found = false;
    for (std::size_t k = 0; k < kStudyResultCount && !found; ++k)
        if (name == StudyResult(k).name) q.result = k, found = true;
    if (!found) return "неизвестный результат " + QuotedText(name) + "; " + usage;
    std::string problem;
    const auto value = readNumber(text.substr(gt + 1), problem);
    if (!value) return problem;
    q.threshold = *value;
    out = q;
    return std::nullopt;
}

std::optional<std::string> CheckMonteCarlo(const MonteCarloStudy &study) {
    if (!IsKnownType(study.base.DamType)) return "тип плотины должен быть целым числом от 1 до 7";
    if (study.vary.empty()) return "не задан ни один изменяемый параметр";
    for (std::size_t k = 0; k < study.vary.size(); ++k) {
        const InputField *field = study.vary[k].field;
        if (!field || InputIndex(field) >= kInputFields.size()) return "изменяемый параметр не задан";
        for (std::size_t j = 0; j < k; ++j)
            if (study.vary[j].field == field) return "параметр " + std::string(field->name) + " задан дважды";
        if (!FieldVisibleForType(static_cast<int>(InputIndex(field)) + 1, study.base.DamType))
            return "параметр " + std::string(field->name) + " не используется плотиной типа " +
                   std::to_string(DamTypeNumber(study.base.DamType));
    }
    for (const ExceedQuery &q : study.exceed)
        if (q.result >= kStudyResultCount) return "неизвестный результат в пороге";
    if (study.count < 1 || study.count > kMaxMonteCarloSamples)
        return "число испытаний должно быть от 1 до " + std::to_string(kMaxMonteCarloSamples);
    return std::nullopt;
}

DamParams DrawSample(const MonteCarloStudy &study, const SampleRandom &random, std::uint64_t i) {
    DamParams dam = study.base;
    for (const Variation &v : study.vary) dam.*(v.field->member) = v.dist.Draw(random.Uniform(i, InputIndex(v.field)));
    return dam;
}

double MonteCarloSummary::NotComputedShare() const {
    return samples == 0 ? 0.0 : static_cast<double>(samples - computed) / static_cast<double>(samples);
}

MonteCarloSummary RunMonteCarlo(const MonteCarloStudy &study, const SampleFn &onSample) {
    if (auto problem = CheckMonteCarlo(study)) throw std::invalid_argument(*problem);
    const SampleRandom random(study.seed);
    MonteCarloSummary summary;
    std::array<std::vector<double>, kStudyResultCount> values;
    for (auto &v : values) v.reserve(static_cast<std::size_t>(study.count));
    std::map<std::string, std::uint64_t> failures;

    auto compute = [&](std::size_t i) {
        MonteCarloSample s;
        s.index = i;
        s.dam = DrawSample(study, random, i);
        s.outcome = RunDam(s.dam, s.res, study.asStored, s.message);
        return s;
    };
    auto consume = [&](MapItem<MonteCarloSample> &item) {
        if (item.error) {
            // Not a fault of the computation (that is caught in RunDam): memory, most likely.
            MonteCarloSample &s = item.value.emplace();
            s.index = item.index;
            s.dam = DrawSample(study, random, item.index);
            s.outcome = DamOutcome::Fault;
            s.message = ErrorText(item.error);
        }
        const MonteCarloSample &s = *item.value;
        ++summary.samples;
        if (ResultsKnown(s.outcome)) {
            ++summary.computed;
            for (std::size_t k = 0; k < kStudyResultCount; ++k) {
                const double v = s.res.*(StudyResult(k).member);
                if (std::isfinite(v)) values[k].push_back(v);
            }
        } else {
            ++failures[s.message];
        }
        return !onSample || onSample(s);
    };
    summary.stopped = !OrderedMap<MonteCarloSample>(static_cast<std::size_t>(study.count), compute, consume,
                                                    MapOptions{study.threads, 0});

    for (const ExceedQuery &q : study.exceed) {
        const std::vector<double> &v = values[q.result];
        const auto hits = std::count_if(v.begin(), v.end(), [&](double x) { return x > q.threshold; });
        summary.exceed.push_back({q, WilsonInterval(static_cast<std::uint64_t>(hits), v.size())});
    }
    for (std::size_t k = 0; k < kStudyResultCount; ++k) {
        summary.results[k] = Summarize(values[k]);
        std::vector<double>().swap(values[k]);
    }
    for (auto &[message, count] : failures) summary.failures.push_back({message, count});
    std::stable_sort(summary.failures.begin(), summary.failures.end(),
                     [](const FailureGroup &a, const FailureGroup &b) { return a.count > b.count; });
    return summary;
}

}  // namespace studies
