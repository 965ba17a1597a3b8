// tervin-calc's batch on a few million short rows: memory must stay flat in the number of rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/TervinCalc.h"

namespace {

// Takes every byte and keeps none, as a pipe to another program would.
class NullSink : public TextSink {
public:
    void Write(std::string_view text) override { bytes += text.size(); }
    std::string Finish() override { return {}; }
    std::string Failure() const override { return {}; }
    std::size_t bytes = 0;
};

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 where there is none.
long StatusKiB(const std::string &key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return 0;
}

// Dams that compute in a step or two, so that the rows, not the computation, are measured.
std::string MakeBatch(std::size_t rows) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("tervin-bench-" + std::to_string(rows) + ".csv")).string();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    std::fputs("type,UpLevel\n", f);
    for (std::size_t i = 0; i < rows; ++i) std::fputs(i % 2 ? "1,0.5002\n" : "1,0.5001\n", f);
    std::fclose(f);
    return path;
}

// How much the peak resident memory grew over one batch of `rows` rows, in MiB.
double PeakGrowthMiB(std::size_t rows, std::size_t &written) {
    const std::string path = MakeBatch(rows);
    NullSink out;
    NullSink err;
    CalcIo io{out, err, {}, {}, {}};
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";  // the peak starts again from here
    }
    const long before = StatusKiB("VmRSS");
    const int status = RunCalc({"--batch", path, "--json"}, io);
    const long peak = StatusKiB("VmHWM");
    std::filesystem::remove(path);
    written = out.bytes;
    if (status != kCalcOk) return -1;
    return static_cast<double>(peak - before) / 1024.0;
}

// The baseline is the same batch at a hundredth of the rows: flat memory gives a ratio near 1.
void BM_BatchMemoryIsFlat(benchmark::State &state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    double small = 0, large = 0;
    std::size_t written = 0;
    for (auto _ : state) {
        small = PeakGrowthMiB(rows / 100, written);
        large = PeakGrowthMiB(rows, written);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["output_MiB"] = static_cast<double>(written) / (1024.0 * 1024.0);
    state.counters["peak_growth_MiB_baseline"] = small;
    state.counters["peak_growth_MiB"] = large;
    // A floor of 1 MiB keeps the ratio meaningful when the baseline barely moves the peak.
    state.counters["growth_vs_baseline"] = std::max(large, 1.0) / std::max(small, 1.0);
}
BENCHMARK(BM_BatchMemoryIsFlat)->Arg(3'000'000)->Iterations(1)->Unit(benchmark::kSecond);

double CalcSeconds(const std::vector<std::string> &args) {
    NullSink out, err;
    CalcIo io{out, err, {}, {}};
    const auto start = std::chrono::steady_clock::now();
    const int status = RunCalc(args, io);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != kCalcOk) std::fprintf(stderr, "tervin-calc status %d\n", status);
    return seconds;
}

// tervin-calc's batch of default type-3 dams on one thread and on every core, alternately in the
// same run so that a neighbour's load falls on both alike. Goal: at least 1.8 on two cores.
void BM_CalcBatchParallelRatio(benchmark::State &state) {
    const std::string path = (std::filesystem::temp_directory_path() / "tervin-bench-threads.csv").string();
    {
        std::ofstream file(path, std::ios::binary);
        file << "type\n";
        for (std::int64_t i = 0; i < state.range(0); ++i) file << "3\n";
    }
    double one = 0, all = 0;
    for (auto _ : state) {
        one += CalcSeconds({"--batch", path, "--threads", "1"});
        all += CalcSeconds({"--batch", path});
    }
    std::remove(path.c_str());
    state.counters["one_thread_ms"] = one / static_cast<double>(state.iterations()) * 1e3;
    state.counters["all_threads_ms"] = all / static_cast<double>(state.iterations()) * 1e3;
    state.counters["speedup"] = one / all;
}
BENCHMARK(BM_CalcBatchParallelRatio)->Arg(20'000)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// The command line's million-sample study, the summary written. Goal: under 10 s on two cores.
void BM_CalcMonteCarloMillion(benchmark::State &state) {
    for (auto _ : state)
        state.counters["seconds"] =
            CalcSeconds({"--type", "3", "--monte-carlo", "1000000", "--vary",
                         "BodyK=lognormal:10:3,Layer1K=lognormal:10:3", "--exceed", "QTotal>30", "--json"});
}
BENCHMARK(BM_CalcMonteCarloMillion)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
