// A Monte Carlo study: many dams with inputs drawn from distributions, and what their results did.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DamRun.h"
#include "Distribution.h"
#include "SampleRandom.h"
#include "SampleStats.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

namespace studies {

// The five results a study summarises: the first five of kResultFields (ExitHeight, EntryHeight,
// QBody, QFound, QTotal), the ones the main window shows; heights in m, discharges in m³/day, and
// their statistics in the same units.
inline constexpr std::size_t kStudyResultCount = 5;
const ResultField &StudyResult(std::size_t k);

// The most samples of one study: each computed sample keeps its five results (40 bytes) for the
// percentiles, so this bounds the memory at 400 MB.
inline constexpr std::uint64_t kMaxMonteCarloSamples = 10'000'000;

inline constexpr std::uint64_t kDefaultSeed = 1;

// An input and the distribution it is drawn from.
struct Variation {
    const InputField *field = nullptr;
    Distribution dist;
};

// The probability that a result exceeds a value.
struct ExceedQuery {
    std::size_t result = 0;  // 0 … kStudyResultCount − 1
    double threshold = 0;
};

struct MonteCarloStudy {
    DamParams base;               // the dam every sample starts from (type and nineteen inputs)
    std::vector<Variation> vary;  // the inputs drawn anew for every sample
    std::uint64_t count = 0;      // samples, 1 … kMaxMonteCarloSamples
    std::uint64_t seed = kDefaultSeed;
    int threads = 0;        // 0: every core
    bool asStored = false;  // compute as given, without the input form's completion and checks
    std::vector<ExceedQuery> exceed;
};

// Why a study cannot run: a dam type outside 1 … 7, nothing varied, an input drawn twice or one
// that the dam type does not use, a count out of range. Russian text; nullopt when it can run.
std::optional<std::string> CheckMonteCarlo(const MonteCarloStudy &study);

// Sample i's dam before completion: the base with each varied input set to
// dist.Draw(random.Uniform(i, d)), where d is the input's index in kInputFields. A sample's value
// of an input thus depends on the seed, i and that input only: not on the order of the list, nor on
// what else is varied, nor on the thread count.
DamParams DrawSample(const MonteCarloStudy &study, const SampleRandom &random, std::uint64_t i);

// One sample as computed: the dam after completion and computation (as a batch row holds it), its
// results (meaningful when ResultsKnown(outcome)), and the warning or fault text otherwise.
struct MonteCarloSample {
    std::uint64_t index = 0;
    DamParams dam;
    SeepageResults res;
    DamOutcome outcome = DamOutcome::Computed;
    std::string message;
};

// Hears every sample in index order, one at a time (on one of the study's threads); returning
// false stops the study there.
using SampleFn = std::function<bool(const MonteCarloSample &)>;

// Samples that were not computed, by the message that said why.
struct FailureGroup {
    std::string message;
    std::uint64_t count = 0;
};

struct ExceedResult {
    ExceedQuery query;
    // Samples whose result is above the threshold out of those whose result is known, with the
    // Wilson score interval at 95 %.
    Proportion probability;
};

struct MonteCarloSummary {
    std::uint64_t samples = 0;   // samples handed over: count, unless the callback stopped the study
    std::uint64_t computed = 0;  // samples whose five results are known
    bool stopped = false;
    // In StudyResult order, over the computed samples (finite values only).
    std::array<ValueStats, kStudyResultCount> results{};
    // Most frequent first; equal counts in the order of their messages' bytes.
    std::vector<FailureGroup> failures;
    std::vector<ExceedResult> exceed;  // in the order of study.exceed

    // The share of the samples handed over whose results are not known (0 with no samples).
    double NotComputedShare() const;
};

// Runs the study on study.threads threads. The summary, and the samples handed to onSample, are the
// same for every thread count. Throws std::invalid_argument with CheckMonteCarlo's text for a study
// that cannot run.
MonteCarloSummary RunMonteCarlo(const MonteCarloStudy &study, const SampleFn &onSample = {});

}  // namespace studies
