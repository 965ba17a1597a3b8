// The body search for a 50 m head beside a bare loop of the same arithmetic.
#include <benchmark/benchmark.h>

#include <cmath>

#include "input/DamInput.h"
#include "seepage/Seepage.h"

namespace {

DamParams FiftyMetreDam() {
    DamParams d;
    SetDefaultInputs(d);
    d.DamType = 1;
    d.DamHeight = 55;
    d.UpLevel = 50;
    d.DownLevel = 0;
    d.BodyK = 0;  // no discharge: the search walks the whole head, half a million steps
    return d;
}

void BM_BodySearch(benchmark::State &state) {
    const DamParams d = FiftyMetreDam();
    for (auto _ : state) benchmark::DoNotOptimize(seepage::BodySearch(d, false, 0));
}

// The same arithmetic with nothing checked: the floor the search is measured against.
void BM_BareLoop(benchmark::State &state) {
    const DamParams d = FiftyMetreDam();
    for (auto _ : state) {
        double e = d.DownLevel, qUp = 0, qDown = 0;
        while (qUp >= qDown) {
            e = e + 0.0001;
            if (e > d.UpLevel) break;
            const double baseRun = (d.DamHeight - d.UpLevel) * d.UpSlope + d.CrestWidth + (d.DamHeight - e) * d.DownSlope;
            const double path = d.UpLevel * d.UpSlope / (2 * d.UpSlope + 1) + baseRun;
            qUp = 0.5 * d.BodyK * (d.UpLevel * d.UpLevel - e * e) / path;
            const double r = e / (e - d.DownLevel);
            const double coef = r > 0 ? std::log(r) + 1 : 1.0;
            qDown = d.BodyK * coef * (e - d.DownLevel) / d.DownSlope;
        }
        benchmark::DoNotOptimize(e);
        benchmark::DoNotOptimize(qUp);
    }
}

void BM_ComputeDefaults(benchmark::State &state) {
    for (auto _ : state) {
        DamParams d;
        SetDefaultInputs(d);
        d.DamType = 6;
        CompleteAndValidate(d);
        SeepageResults r;
        Compute(d, r);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_BodySearch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeDefaults)->Unit(benchmark::kMicrosecond);

}  // namespace
