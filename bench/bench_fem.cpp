// The finite element check of each default dam, beside one sparse factorisation of its final
// system: the ratios tell how many factorisations the whole check and its iteration cost.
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

DamParams DefaultDam(int type) {
    DamParams d;
    SetDefaultInputs(d);
    d.DamType = DamTypeFromNumber(type);
    CompleteAndValidate(d);
    return d;
}

// Mesh, assemble, iterate: the whole check.
void BM_WholeCheck(benchmark::State &state) {
    const DamParams d = DefaultDam(static_cast<int>(state.range(0)));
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
    const DamParams d = DefaultDam(static_cast<int>(state.range(0)));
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
    const DamParams d = DefaultDam(static_cast<int>(state.range(0)));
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

BENCHMARK(BM_WholeCheck)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterate)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Factorise)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowNet)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

}  // namespace
