// The body search beside the linear scan it must equal, dam by dam in one run, and a bare loop of the
// scan's arithmetic as the floor of any walk.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "seepage/DamInput.h"
#include "seepage/Seepage.h"

namespace {

struct BenchDam {
    const char *name;
    DamParams d;
    bool screened = false;
    double extra = 0;
};

DamParams TypeOne() {
    DamParams d;
    SetDefaultInputs(d);
    d.DamType = DamType::Impervious;
    return d;
}

double TrialHeight(double from, long k) {
    for (long i = 0; i < k; ++i) from = from + kBodyStep;
    return from;
}

// A 50 m head and no discharge: the search walks the whole head, half a million steps.
DamParams DryFiftyMetres() {
    DamParams d = TypeOne();
    d.DamHeight = 55;
    d.UpLevel = 50;
    d.DownLevel = 0;
    d.BodyK = 0;
    return d;
}

std::vector<BenchDam> Dams() {
    std::vector<BenchDam> dams;
    const DamParams dry = DryFiftyMetres();
    dams.push_back({"head50m_dry", dry});

    DamParams wet = dry;  // QUp meets QDown at 20 m, step 180007
    wet.BodyK = 1;
    wet.DownLevel = 2;
    wet.UpSlope = 3;
    wet.DownSlope = 2.5;
    wet.CrestWidth = 8;
    dams.push_back({"head50m_wet", wet});

    dams.push_back({"type1_defaults", TypeOne()});
    dams.push_back({"type2_defaults", TypeOne(), true, std::sqrt(2.5 * 2.5 + 1) * (10 / 0.07 - 1) * 0.5});

    DamParams oneStep = TypeOne();
    oneStep.DownSlope = 1e-10;
    dams.push_back({"one_step", oneStep});

    // The dam on which the fast search fared worst against the scan among many thousand random
    // ones: it ends at step 293, just after the fast search takes over from its first walk, and no
    // bound pays for itself.
    DamParams worst = TypeOne();
    worst.DownLevel = 0;
    worst.UpLevel = 2.6619897072339977;
    worst.DamHeight = 1.9070852315586029;
    worst.UpSlope = 1.6039989800268863;
    worst.DownSlope = 3.8968218289123944;
    worst.CrestWidth = 17.779553033976072;
    worst.BodyK = 1.2765623116933846;
    dams.push_back({"worst_case", worst, true, 446.59604408469113});

    // A 1000 m head whose path has no length at step 9,980,000: the walk faults there.
    DamParams late = TypeOne();
    late.UpSlope = 0;
    late.CrestWidth = 0;
    late.DownSlope = 1;
    late.DownLevel = 0;
    late.UpLevel = 1001;
    late.BodyK = 1;
    late.DamHeight = TrialHeight(0, 9'980'000);
    dams.push_back({"late_fault_1000m", late});

    DamParams cap = TypeOne();  // ten million steps, then the step cap
    cap.UpLevel = 2000;
    cap.DamHeight = 2000;
    cap.BodyK = 0;
    dams.push_back({"step_cap", cap});
    return dams;
}

template <seepage::BodySearchResult (*Search)(const DamParams &, bool, double, double *)>
void BM_Body(benchmark::State &state, const BenchDam &dam) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(Search(dam.d, dam.screened, dam.extra, nullptr));
        } catch (const SeepageError &) {
        }
    }
}

// What a late fault cost when the checked search started over: the walk, then the checked search
// from the first step.
void BM_CheckedFromStart(benchmark::State &state, const BenchDam &dam) {
    for (auto _ : state) {
        double exit = 0;
        try {
            benchmark::DoNotOptimize(seepage::BodySearchChecked(dam.d, dam.screened, dam.extra, exit));
        } catch (const SeepageError &) {
        }
    }
}

const bool kRegistered = [] {
    static const std::vector<BenchDam> dams = Dams();
    for (const BenchDam &dam : dams) {
        const std::string name = dam.name;
        benchmark::RegisterBenchmark(("BodySearch/" + name).c_str(), BM_Body<seepage::BodySearch>, dam)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BodyScan/" + name).c_str(), BM_Body<seepage::BodySearchScan>, dam)
            ->Unit(benchmark::kMicrosecond);
        if (name == "late_fault_1000m")
            benchmark::RegisterBenchmark(("BodyChecked/" + name).c_str(), BM_CheckedFromStart, dam)
                ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

// The scan's arithmetic with nothing checked, on the dry 50 m head: the floor of any walk.
void BM_BareLoop(benchmark::State &state) {
    const DamParams d = DryFiftyMetres();
    for (auto _ : state) {
        double e = d.DownLevel, qUp = 0, qDown = 0;
        while (qUp >= qDown) {
            e = e + 0.0001;
            if (e > d.UpLevel) break;
            const double baseRun =
                (d.DamHeight - d.UpLevel) * d.UpSlope + d.CrestWidth + (d.DamHeight - e) * d.DownSlope;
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
        d.DamType = DamType::PerviousScreenBlanket;
        CompleteAndValidate(d);
        SeepageResults r;
        Compute(d, r);
        benchmark::DoNotOptimize(r);
    }
}

BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeDefaults)->Unit(benchmark::kMicrosecond);

}  // namespace
