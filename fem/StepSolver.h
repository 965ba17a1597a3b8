// The linear system of one step of the seepage iteration and the ways it is solved: its factors
// kept from step to step, GMRES on them, or on the step's Picard matrix. Private to fem/: it holds
// Eigen's types, which no public header shows.
#pragma once

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

namespace fem {

// How many of each kind of work the steps have cost.
struct StepCounts {
    int factorisations = 0;        // sparse LU factorisations of a step's whole system
    int picardFactorisations = 0;  // sparse Cholesky factorisations of a step's Picard matrix
    int krylovIterations = 0;      // GMRES iterations, one solve with factors at hand each
};

// A Picard step's system is Picard's matrix itself, and its Cholesky factors solve it. A Newton
// step has three ways, cheapest first: GMRES on the LU factors of an earlier step while they still
// serve (near the answer the system hardly changes from step to step); GMRES on the factors of this
// step's Picard matrix, which is symmetric and positive definite, costs a tenth of an LU to
// factorise, and differs from Newton's only in the transition; the LU factors of this very system.
class StepSolver {
public:
    // The system's pattern: `n` unknowns, an entry wherever `pattern` has one. maxKrylov: the GMRES
    // iterations a step may take on its Picard matrix's factors before it factorises its own
    // system; 0: every step factorises its system.
    StepSolver(int n, const std::vector<Eigen::Triplet<double>> &pattern, int maxKrylov);

    // The step's system, which the caller assembles in place: its matrix, the same pattern's
    // Picard matrix, and the right-hand side.
    Eigen::SparseMatrix<double> &Matrix() { return matrix_; }
    Eigen::SparseMatrix<double> &Picard() { return picard_; }
    Eigen::VectorXd &Rhs() { return rhs_; }

    // Forgets the factors and what the earlier steps taught: a new solve starts afresh.
    void Restart();
    // A new stage of the narrowing: Picard's factors get another chance.
    void NewStage() { picardFailed_ = false; }
    // The unbalanced flow is small: the few steps left are near the answer.
    void SetNearlyDone(bool nearlyDone) { nearlyDone_ = nearlyDone; }

    // The step of the assembled system, to the relative `tolerance` unless factorised; picardStep:
    // the system is the Picard matrix itself. Throws FemError when the system cannot be factorised.
    Eigen::VectorXd Solve(double tolerance, bool picardStep);
    // Factorises the assembled system with the sparse LU a step falls back on.
    void Factorise();

    const StepCounts &Counts() const { return counts_; }
    void ResetCounts() { counts_ = {}; }

private:
    bool FactorisePicard();
    // GMRES on the assembled system, preconditioned by `factors`, within `cap` iterations.
    template <class Factors>
    bool Krylov(const Factors &factors, double tolerance, int cap, Eigen::VectorXd &step);

    int maxKrylov_ = 0;
    Eigen::SparseMatrix<double> matrix_;
    Eigen::VectorXd rhs_;
    Eigen::SparseLU<Eigen::SparseMatrix<double>> factor_;
    bool analysed_ = false;
    bool factorised_ = false;  // factor_ holds the factors of some step's system
    // The step's Picard matrix (held rows and columns cut to the identity as in matrix_) and its
    // factors.
    Eigen::SparseMatrix<double> picard_;
    Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> picardFactor_;
    bool picardAnalysed_ = false;
    // Picard's factors needed many GMRES iterations: the next step factorises its whole system,
    // whose factors then serve the steps after it.
    bool wantFactors_ = false;
    // GMRES did not get there on Picard's factors in this stage: its steps skip them.
    bool picardFailed_ = false;
    int lastKrylov_ = 0;       // GMRES iterations of the last step
    bool nearlyDone_ = false;  // see SetNearlyDone
    bool madeLu_ = false;      // this solve has factorised a whole system
    StepCounts counts_;
};

}  // namespace fem
