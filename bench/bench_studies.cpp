// The studies at scale: a million-sample Monte Carlo study, and a batch of dams on one thread
// beside the same batch on every core, in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "calc/StudyArgs.h"
#include "seepage/DamInput.h"
#include "studies/MonteCarlo.h"
#include "studies/OrderedMap.h"

namespace {

using Clock = std::chrono::steady_clock;

DamParams DefaultDam() {
    DamParams d;
    SetDefaultInputs(d);
    d.DamType = DamType::Pervious;
    return d;
}

// Both permeabilities known to a factor of three either way, as they usually are.
studies::MonteCarloStudy MillionSamples() {
    studies::MonteCarloStudy study;
    study.base = DefaultDam();
    study.count = 1'000'000;
    study.seed = 1;
    ParseVariations("BodyK=lognormal:10:3,Layer1K=lognormal:10:3", study.vary);
    study.exceed = {{4, 30}};
    return study;
}

// Goal: under 10 s on two cores.
void BM_MonteCarloMillionSamples(benchmark::State &state) {
    const studies::MonteCarloStudy study = MillionSamples();
    studies::MonteCarloSummary summary;
    for (auto _ : state) {
        summary = studies::RunMonteCarlo(study);
        benchmark::DoNotOptimize(summary.results[4].mean);
    }
    state.counters["threads"] = studies::ResolveThreads(study.threads);
    state.counters["computed"] = static_cast<double>(summary.computed);
    state.counters["QTotal_p50"] = summary.results[4].percentiles[2];
    state.counters["samples_per_s"] =
        benchmark::Counter(static_cast<double>(study.count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MonteCarloMillionSamples)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// A batch of default dams, handed over one at a time as the rows of a batch file are read, and
// computed as a batch computes them; seconds.
double BatchSeconds(std::size_t dams, int threads) {
    struct Row {
        DamParams dam;
        SeepageResults res;
        std::string message;
    };
    const DamParams base = DefaultDam();
    std::size_t read = 0;
    double sum = 0;
    const auto start = Clock::now();
    studies::OrderedStream<Row>(
        [&](Row &row) {
            if (read == dams) return false;
            ++read;
            row.dam = base;
            row.message.clear();
            return true;
        },
        [](Row &row) { studies::RunDam(row.dam, row.res, false, row.message); },
        [&](studies::StreamItem<Row> &item) {
            sum += item.data.res.QTotal;
            return true;
        },
        studies::MapOptions{threads, 0});
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The ratio of one thread's time to every core's, the two measured alternately in the same run so
// that a neighbour's load falls on both alike. Goal: at least 1.8 on two cores.
void BM_BatchParallelRatio(benchmark::State &state) {
    const auto dams = static_cast<std::size_t>(state.range(0));
    double one = 0, all = 0;
    for (auto _ : state) {
        one += BatchSeconds(dams, 1);
        all += BatchSeconds(dams, 0);
    }
    state.counters["threads"] = studies::ResolveThreads(0);
    state.counters["one_thread_ms"] = one / static_cast<double>(state.iterations()) * 1e3;
    state.counters["all_threads_ms"] = all / static_cast<double>(state.iterations()) * 1e3;
    state.counters["speedup"] = one / all;
}
BENCHMARK(BM_BatchParallelRatio)->Arg(20'000)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace
