// Reading a study's variations and thresholds, drawing its samples and summarising their results.
#include "MonteCarlo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "OrderedMap.h"

namespace studies {
namespace {

std::size_t InputIndex(const InputField *field) { return static_cast<std::size_t>(field - kInputFields.data()); }

}  // namespace

const ResultField &StudyResult(std::size_t k) { return kResultFields.at(k); }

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
