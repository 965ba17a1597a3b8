// Steady seepage on a fixed mesh of linear triangles, with a free surface found as the zero
// pressure line of a saturated-unsaturated model and a seepage face settled in the same loop.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "fem/FemMesh.h"
#include "fem/FemProgress.h"
#include "fem/RelativePermeability.h"

namespace fem {

class StepSolver;

enum class NodeKind : std::uint8_t {
    Free,         // no flow across the boundary there (or an inner node)
    Head,         // total head held at `head`
    SeepageFace,  // head = elevation where water leaves, no flow where it would enter
};

struct NodeCondition {
    NodeKind kind = NodeKind::Free;
    double head = 0;  // m, for NodeKind::Head
};

// How each step is linearised: Newton's method takes the change of permeability with the heads
// into account; Picard's does not. With Newton's method the stages wider than the transition aimed
// at still begin with Picard's steps, which are cheaper and settle a wide transition as well.
enum class Linearisation : std::uint8_t { Newton, Picard };

// The permeability is k·kr(ψ) with the pressure head ψ = h − y: kr rises from residualKr to 1 along
// a linear ramp from ψ = −transition/2 to +transition/2 whose corners are rounded off (the ramp
// averaged over a window one transition wide, a quadratic spline that reaches its ends at
// ψ = ±transition). The ramp is centred on ψ = 0 so that a saturated column of soil passes as much
// water as it would with a sharp free surface at ψ = 0. The corners are rounded because Newton's
// method stalls on a kink: water that passes a screen runs down the dry body behind it in a film
// whose pressure head sits right at the ramp's dry end. ψ is linear on each triangle, so kr is
// integrated exactly over it: an element cut by the free surface gets its area-weighted mean, and
// its permeability changes smoothly as the free surface moves across it.
//
// A narrow transition is close to a sharp free surface but hard to iterate on: water that passes
// a tight screen above the phreatic line must run down through the dry body. So the iteration
// starts with a wide transition and narrows it stage by stage to `transition`; should a stage
// not settle within stageIterations steps, the narrowing ends at the last width that did.
//
// A Picard step's system is symmetric: a Cholesky factorisation solves it, at a tenth of the cost
// of an LU. A Newton step's system is mostly not factorised: GMRES solves it on the factors of a
// system close to it, an earlier step's, or this step's Picard matrix. Only when neither gets
// there within a few iterations, or near the answer when the earlier step's LU no longer serves,
// is the step's own system factorised.
struct SolverSettings {
    bool freeSurface = true;   // false: everything saturated (confined flow)
    double residualKr = 1e-3;  // relative permeability of dry soil
    // … and the one the stages wider than `transition` take: the water that passes a screen runs
    // down the dry body more readily while the ramp is wide, and the last stage lowers it. A
    // residual of 0.01 lets the dry soil carry up to 0.8 % of the discharge; 0.001 from the start
    // leaves the screened dams' narrowest stage unsettled.
    double startResidualKr = 1e-2;
    double transition = 0.05;      // the transition width aimed at, m of pressure head
    double startTransition = 0.5;  // the first stage's transition, m
    double narrowing = 0.1;        // each stage's transition against the last one's
    int stageIterations = 30;
    double stageTolerance = 1e-2;  // unbalanced nodal flow that ends a stage, against the discharge
    Linearisation linearisation = Linearisation::Newton;
    // Picard: the fixed weight of the new heads. Newton: the first weight a step is tried with;
    // it is halved while the residual does not fall.
    double relaxation = 1;
    double tolerance = 1e-9;  // of the last head change, against the head drop, and of the
                              // unbalanced nodal flow, against the discharge
    int maxIterations = 120;
    // GMRES iterations a step may take on its Picard matrix's factors before it factorises its
    // own system; 0: every step factorises its system.
    int maxKrylov = 30;
    // GMRES stops when it has cut the step's residual, as the factors at hand see it, by this
    // factor: an inexact Newton step, whose error the next step removes with the rest; looser in a
    // stage wider than the transition aimed at, which need only settle to stageTolerance.
    double krylovTolerance = 1e-3;
    double stageKrylovTolerance = 1e-2;
    // A Newton step is halved at most this many times while the residual does not fall enough.
    int maxHalvings = 6;
    // A stage wider than the transition aimed at takes Picard's steps, which cost a Cholesky
    // factorisation and one solve each, for at most this many steps before it turns to Newton's:
    // it need only settle to stageTolerance, and its wide transition is smooth enough for Picard's
    // method to get there about as fast.
    int widePicardSteps = 15;
    // When the transition narrows, each node near ψ = 0 is first settled alone, its neighbours
    // held, on the new transition, this many times over: the film of water that runs down behind a
    // screen then starts Newton's iteration at the pressure head the narrow ramp asks of it,
    // instead of crawling there from the wide ramp's.
    int narrowingSweeps = 2;
};

// Why `settings` cannot drive the iteration, in Russian, or nullptr: each width and tolerance
// positive and finite, the residual permeabilities in (0, 1] (a dry element with none would leave
// its nodes without an equation), the narrowing in (0, 1), the relaxation in (0, 1], at least one
// step and one step per stage, GMRES's cap, the halvings, the wide stage's Picard steps and the
// narrowing's sweeps not negative.
const char *SolverSettingsProblem(const SolverSettings &settings);

struct SolverState {
    std::vector<double> head;      // total head at each node, m
    std::vector<double> inflow;    // flow into the domain at each held node, m³/day per metre
    std::vector<double> elementK;  // permeability of each element in the final heads, m/day
    std::vector<bool> faceWet;     // seepage-face node held at head = elevation
    double transition = 0;         // the transition width the result is for, m
    double residualKr = 0;         // … and the residual relative permeability
    int iterations = 0;            // linearised steps
    int factorisations = 0;        // sparse LU factorisations of a step's whole system
    int picardFactorisations = 0;  // sparse Cholesky factorisations of a step's Picard matrix
    int krylovIterations = 0;      // GMRES iterations, one solve with factors at hand each
    bool converged = false;
};

class SeepageSolver {
public:
    // elementK: saturated permeability of each triangle, m/day. Throws FemError with
    // SolverSettingsProblem's reason for settings that cannot drive the iteration.
    SeepageSolver(const FemMesh &mesh, std::vector<double> elementK, std::vector<NodeCondition> nodes,
                  SolverSettings settings = {});
    ~SeepageSolver();

    // Iterates to the tolerance or to maxIterations. Throws FemError when a system cannot be
    // factorised, or when *cancel becomes true: it is looked at before each step, each trial of
    // the line search and each sweep of a narrowing (never inside a factorisation). `progress`, when given, is told
    // the iteration stage, each step and the transition width.
    SolverState Solve(const std::atomic<bool> *cancel = nullptr, FemProgress *progress = nullptr);

    // The system of the last step of `state`, assembled once; Factorise() then factorises it with
    // the sparse LU a step falls back on: the unit in which the cost of the iteration is measured.
    void AssembleAt(const SolverState &state);
    void Factorise();

    int NodeCount() const { return static_cast<int>(mesh_.nodes.size()); }

private:
    struct Residual {
        std::vector<double> flow;  // K(h)·h at every node: the flow into the domain there
        double norm = 0;           // at the nodes whose head is free
        double worst = 0;
    };
    double Kr(const std::vector<double> &head, const std::array<int, 3> &t, double width, double *gradient) const;
    void Evaluate(const std::vector<double> &head, double width, Residual &out) const;
    // The flow out of one node, and its head set alone so that none leaves (its neighbours held).
    double NodeFlow(const std::vector<double> &head, int node, double width) const;
    void SettleNode(std::vector<double> &head, int node, double width) const;
    void AssembleStep(const std::vector<double> &head, const std::vector<bool> &held, double width, bool newton);
    void Hold(std::vector<bool> &held, const std::vector<bool> &faceWet) const;
    // The seepage face's nodes, whose kr is taken `width` wetter; 0 for none.
    void MarkFace(double width);
    // Solve()'s stages: the start, the seepage face, the narrowing's sweeps, the results.
    double StartState(SolverState &st) const;
    bool SettleSeepageFace(SolverState &st, const std::vector<double> &flow, double discharge) const;
    void SettleBand(std::vector<double> &head, const std::vector<bool> &held, double width, double narrower,
                    const std::atomic<bool> *cancel) const;
    void Finish(SolverState &st, double width, double faceShift);

    const FemMesh &mesh_;
    std::vector<double> elementK_;
    std::vector<NodeCondition> nodes_;
    SolverSettings settings_;
    double residual_;  // the residual relative permeability of the stage being solved
    // Added to the pressure head of each node where kr is taken: the transition at the nodes of the
    // seepage face in the last stage, 0 elsewhere (see MarkFace).
    std::vector<double> faceShift_;

    // Per triangle: ∫∇φi·∇φj (3 × 3, row-major) and the places of its entries in the matrix.
    std::vector<std::array<double, 9>> local_;
    std::vector<std::array<int, 9>> slot_;
    std::vector<int> slotRow_;
    std::vector<int> mirror_;  // the place of each entry's transpose
    // The triangles around each node: star_[starStart_[i] … starStart_[i + 1]).
    std::vector<int> starStart_, star_;

    // The entries' places: the system's pattern lives in step_.
    std::unique_ptr<StepSolver> step_;
};

}  // namespace fem
