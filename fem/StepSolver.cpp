// The step's linear system solved as cheaply as it will be: kept factors, GMRES, or its own LU.
#include "StepSolver.h"

#include <unsupported/Eigen/IterativeSolvers>

#include "fem/FemError.h"

namespace fem {
namespace {

// The permeabilities and the levels are checked before the mesh is made (FemInputProblem): a system
// that still cannot be factorised owes it to the mesh, whose slivers make it numerically singular.
const char *const kSingularMessage =
    "Система уравнений МКЭ вырождена: в сетке этого сечения слишком вытянутые элементы; попробуйте другой размер "
    "элемента!";

// GMRES iterations the LU factors of an earlier step get before they count as stale; each costs a
// few hundredths of a factorisation.
constexpr int kFrozenKrylov = 12;
// More GMRES iterations than this on Picard's factors: the next step factorises its whole system…
constexpr int kCheapKrylov = 10;

// What Eigen's iterative solvers ask of a preconditioner, over factors made elsewhere.
template <class Factors>
class FactorsAt {
public:
    FactorsAt() = default;
    template <class M>
    explicit FactorsAt(const M &) {}
    template <class M>
    FactorsAt &analyzePattern(const M &) {
        return *this;
    }
    template <class M>
    FactorsAt &factorize(const M &) {
        return *this;
    }
    template <class M>
    FactorsAt &compute(const M &) {
        return *this;
    }
    void Use(const Factors &factors) { factors_ = &factors; }
    template <class Rhs>
    Eigen::VectorXd solve(const Rhs &r) const {
        return factors_->solve(r);
    }
    Eigen::ComputationInfo info() const { return Eigen::Success; }

private:
    const Factors *factors_ = nullptr;
};

}  // namespace

StepSolver::StepSolver(int n, const std::vector<Eigen::Triplet<double>> &pattern, int maxKrylov)
    : maxKrylov_(maxKrylov) {
    matrix_.resize(n, n);
    matrix_.setFromTriplets(pattern.begin(), pattern.end());
    matrix_.makeCompressed();
    picard_ = matrix_;
    rhs_.resize(n);
}

void StepSolver::Restart() { factorised_ = wantFactors_ = picardFailed_ = madeLu_ = false; }

void StepSolver::Factorise() {
    if (!analysed_) {
        factor_.analyzePattern(matrix_);
        analysed_ = true;
    }
    factorised_ = false;
    factor_.factorize(matrix_);
    if (factor_.info() != Eigen::Success) throw FemError(kSingularMessage);
    factorised_ = true;
}

bool StepSolver::FactorisePicard() {
    if (!picardAnalysed_) {
        picardFactor_.analyzePattern(picard_);
        picardAnalysed_ = true;
    }
    picardFactor_.factorize(picard_);
    ++counts_.picardFactorisations;
    return picardFactor_.info() == Eigen::Success;
}

template <class Factors>
bool StepSolver::Krylov(const Factors &factors, double tolerance, int cap, Eigen::VectorXd &step) {
    Eigen::GMRES<Eigen::SparseMatrix<double>, FactorsAt<Factors>> gmres;
    gmres.preconditioner().Use(factors);
    gmres.set_restart(cap);
    gmres.setMaxIterations(cap);
    gmres.setTolerance(tolerance);
    gmres.compute(matrix_);
    step = gmres.solve(rhs_);
    lastKrylov_ = static_cast<int>(gmres.iterations());
    counts_.krylovIterations += lastKrylov_;
    return gmres.info() == Eigen::Success && step.allFinite();
}

Eigen::VectorXd StepSolver::Solve(double tolerance, bool picardStep) {
    Eigen::VectorXd step;
    if (maxKrylov_ > 0 && picardStep) {
        // The system is Picard's matrix itself: its Cholesky factors solve it outright.
        if (FactorisePicard()) {
            step = picardFactor_.solve(rhs_);
            if (step.allFinite()) return step;
        }
    } else if (maxKrylov_ > 0) {
        if (factorised_ && !wantFactors_) {
            if (Krylov(factor_, tolerance, kFrozenKrylov, step)) return step;
            factorised_ = false;
            // Near the answer this step's own LU, without its analysis, costs less than the many
            // iterations Picard's factors would need there.
            if (nearlyDone_) wantFactors_ = true;
        }
        if (!wantFactors_ && !picardFailed_) {
            if (FactorisePicard() && Krylov(picardFactor_, tolerance, maxKrylov_, step)) {
                wantFactors_ = lastKrylov_ > kCheapKrylov && !(nearlyDone_ && !madeLu_);
                return step;
            }
            picardFailed_ = true;
        }
    }
    wantFactors_ = false;
    Factorise();
    madeLu_ = true;
    ++counts_.factorisations;
    step = factor_.solve(rhs_);
    if (factor_.info() != Eigen::Success || !step.allFinite()) throw FemError(kSingularMessage);
    return step;
}

}  // namespace fem
