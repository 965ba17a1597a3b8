// The finite element check of each default dam, and of the foundation types on a foundation ten dam
// heights deep, beside one sparse factorisation of its final system: the ratios tell how many
// factorisations the whole check and its iteration cost.
#include <benchmark/benchmark.h>

#include "fem/FemCheck.h"
#include "fem/FlowGradients.h"
#include "fem/SectionMesher.h"
#include "fem/SectionModel.h"
#include "fem/StreamFunction.h"
#include "platform/Heap.h"
#include "seepage/DamInput.h"

namespace {

// The check is measured with the heap set as the programs set it.
const bool kHeapKept = (heap::KeepFreedMemory(), true);

// Arguments: the dam type, and the foundation's depth in dam heights (0: the form's default).
constexpr int kDeepFoundation = 10;

DamParams DefaultDam(int type, int depthInHeights = 0) {
    DamParams d;
    SetDefaultInputs(d);
    d.DamType = DamTypeFromNumber(type);
    CompleteAndValidate(d);
    if (depthInHeights > 0) {
        d.Layer1Thick = depthInHeights * d.DamHeight;
        d.Layer2Thick = 0;
        CompleteAndValidate(d);
    }
    return d;
}

DamParams BenchDam(const benchmark::State &state) {
    return DefaultDam(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// Mesh, assemble, iterate: the whole check.
void BM_WholeCheck(benchmark::State &state) {
    const DamParams d = BenchDam(state);
    fem::FemResult r;
    for (auto _ : state) {
        r = fem::CheckSection(d);
        benchmark::DoNotOptimize(r.QTotal);
    }
    state.counters["nodes"] = r.nodeCount;
    state.counters["iterations"] = r.iterations;
}

// A mesh and its solver, as the check builds them.
struct Prepared {
    explicit Prepared(const DamParams &d)
        : model(d, {}), mesh(fem::MeshSection(model.Plan())), cond(model.Conditions(mesh)) {
        for (fem::Zone z : mesh.zones) k.push_back(model.Permeability(z));
    }
    fem::SectionModel model;
    fem::FemMesh mesh;
    std::vector<fem::NodeCondition> cond;
    std::vector<double> k;
};

// Assemble and iterate on a mesh made beforehand.
void BM_Iterate(benchmark::State &state) {
    const DamParams d = BenchDam(state);
    const Prepared p(d);
    const fem::SolverSettings settings = fem::SolverSettingsFor(d, {});
    for (auto _ : state) {
        fem::SeepageSolver solver(p.mesh, p.k, p.cond, settings);
        benchmark::DoNotOptimize(solver.Solve().iterations);
    }
}

// One numeric factorisation of the final system, its pattern analysed beforehand as in the
// iteration.
void BM_Factorise(benchmark::State &state) {
    const DamParams d = BenchDam(state);
    const Prepared p(d);
    fem::SeepageSolver solver(p.mesh, p.k, p.cond, fem::SolverSettingsFor(d, {}));
    const fem::SolverState final = solver.Solve();
    solver.AssembleAt(final);
    solver.Factorise();
    for (auto _ : state) solver.Factorise();
}

// The flow net (the stream function's solve and its contours) and the gradients drawn from a
// solved check: what the overlay adds to it, against BM_Factorise.
void BM_FlowNet(benchmark::State &state) {
    const fem::FemResult r = fem::CheckSection(DefaultDam(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fem::FlowNetOf(fem::FieldOf(r), fem::kOverlayDivisions).channels);
        benchmark::DoNotOptimize(fem::SeepageGradientsOf(r).exit.gradient);
    }
}

// The seven default dams, then types 3 to 7 on the deep foundation.
void Dams(benchmark::internal::Benchmark *b) {
    for (int type = 1; type <= 7; ++type) b->Args({type, 0});
    for (int type = 3; type <= 7; ++type) b->Args({type, kDeepFoundation});
}

BENCHMARK(BM_WholeCheck)->Apply(Dams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterate)->Apply(Dams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Factorise)->Apply(Dams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowNet)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

}  // namespace
