// Damped Newton (or relaxed Picard) iteration of the saturated-unsaturated seepage equation on
// linear triangles, with the seepage face settled between steps and the transition of the
// relative permeability narrowed stage by stage.
#include "SeepageSolver.h"

#include <algorithm>
#include <cmath>

#include <unsupported/Eigen/IterativeSolvers>

#include "fem/FemError.h"

namespace fem {
namespace {

const char *const kSingularMessage =
    "Система уравнений МКЭ вырождена: проверьте коэффициенты фильтрации и уровни воды!";
const char *const kCancelledMessage = "Расчет МКЭ прерван!";

// A Newton step is halved at most this many times while the residual does not fall by Armijo's
// sufficient-decrease factor.
constexpr int kMaxHalvings = 6;
constexpr double kSufficientDecrease = 1e-4;
// A held seepage-face node is released when water would enter there at more than this share of
// the discharge: below it the sign is rounding.
constexpr double kInflowNoise = 1e-9;

// GMRES stops when it has cut the step's residual, as the factors at hand see it, by this factor:
// an inexact Newton step, whose error the next step removes with the rest.
constexpr double kKrylovTolerance = 1e-3;
// … and in a stage wider than the transition aimed at, which need only settle to stageTolerance.
constexpr double kStageKrylovTolerance = 1e-2;
// GMRES iterations the LU factors of an earlier step get before they count as stale; each costs a
// few hundredths of a factorisation.
constexpr int kFrozenKrylov = 8;
// More GMRES iterations than this on Picard's factors: the next step factorises its whole system.
constexpr int kCheapKrylov = 12;
// A node whose step would take it across the whole transition, from dry to saturated or back, stops
// at its far end (this many transition widths from ψ = 0): outside the transition Newton's
// linearisation sees no change of kr and overshoots.
constexpr double kCrossingStop = 1;
// A node whose pressure head stays more than this many transition widths from ψ = 0, on one side,
// through the whole step sees a constant kr: the linear model holds there, and the line search
// damps only the other nodes. A dry node thrown deep by a damped step then comes back in one step
// instead of crawling back at the weight the transition allows.
constexpr double kLinearClearance = 2.5;
// GMRES's tolerance follows the residual's fall (Eisenstat and Walker's second choice): while the
// line search crawls a precise step is wasted, near the answer the step is solved to the full
// tolerance. Tolerance = min(kLoosestForcing, kForcingGamma · (this residual / the last)^kForcingPower).
constexpr double kForcingGamma = 0.9;
constexpr double kForcingPower = 2;
constexpr double kLoosestForcing = 0.1;

// What Eigen's iterative solvers ask of a preconditioner, over factors made elsewhere.
template <class Factors>
class FactorsAt {
public:
    FactorsAt() = default;
    template <class M> explicit FactorsAt(const M &) {}
    template <class M> FactorsAt &analyzePattern(const M &) { return *this; }
    template <class M> FactorsAt &factorize(const M &) { return *this; }
    template <class M> FactorsAt &compute(const M &) { return *this; }
    void Use(const Factors &factors) { factors_ = &factors; }
    template <class Rhs> Eigen::VectorXd solve(const Rhs &r) const { return factors_->solve(r); }
    Eigen::ComputationInfo info() const { return Eigen::Success; }

private:
    const Factors *factors_ = nullptr;
};

struct Corner {
    double v, dl, dp, dq;
};

// The share l² / ((l − p)(l − q)) of a triangle cut off at the vertex whose value l has the other
// sign than p and q, with its derivatives.
Corner CornerOf(double l, double p, double q) {
    const double a = l - p, b = l - q;
    return {l * l / (a * b), l * (2 * p * q - l * (p + q)) / (a * a * b * b), l * l / (a * a * b),
            l * l / (a * b * b)};
}

}  // namespace

double PositiveSquareMean(double a, double b, double c, double *gradient) {
    const double v[3] = {a, b, c};
    const int pos = (a > 0) + (b > 0) + (c > 0);
    if (pos == 0) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return 0;
    }
    // The mean of v² over a linear triangle is (a² + b² + c² + ab + bc + ca) / 6.
    const double whole = (a * a + b * b + c * c + a * b + b * c + c * a) / 6;
    const double wholeGradient[3] = {(2 * a + b + c) / 6, (2 * b + c + a) / 6, (2 * c + a + b) / 6};
    if (pos == 3) {
        for (int i = 0; i < 3; ++i) gradient[i] = wholeGradient[i];
        return whole;
    }
    // The lone vertex: the only positive one, or the only one that is not.
    int lone = 0;
    for (int i = 0; i < 3; ++i)
        if ((v[i] > 0) == (pos == 1)) lone = i;
    const int p = (lone + 1) % 3, q = (lone + 2) % 3;
    const double l = v[lone];
    const Corner k = CornerOf(l, v[p], v[q]);
    // Over the cut-off corner the field falls linearly from l to 0: the mean of its square there is
    // l² / 6.
    const double corner = k.v * l * l / 6;
    double g[3];
    g[lone] = (k.dl * l * l + 2 * k.v * l) / 6;
    g[p] = k.dp * l * l / 6;
    g[q] = k.dq * l * l / 6;
    if (pos == 1) {
        for (int i = 0; i < 3; ++i) gradient[i] = g[i];
        return corner;
    }
    for (int i = 0; i < 3; ++i) gradient[i] = wholeGradient[i] - g[i];
    return whole - corner;
}

double MeanKr(double a, double b, double c, double width, double residualKr, double *gradient) {
    // S(ψ) = (R(ψ + w) − 2·R(ψ) + R(ψ − w)) / 2w² with R(v) = max(v, 0)²: the ramp of width w
    // averaged over a window of width w.
    const double w = width, scale = (1 - residualKr) / (2 * w * w);
    double g1[3], g2[3], g3[3];
    const double s = PositiveSquareMean(a + w, b + w, c + w, g1) - 2 * PositiveSquareMean(a, b, c, g2) +
                     PositiveSquareMean(a - w, b - w, c - w, g3);
    for (int i = 0; i < 3; ++i) gradient[i] = scale * (g1[i] - 2 * g2[i] + g3[i]);
    return residualKr + scale * s;
}

SeepageSolver::SeepageSolver(const FemMesh &mesh, std::vector<double> elementK,
                             std::vector<NodeCondition> nodes, SolverSettings settings)
    : mesh_(mesh), elementK_(std::move(elementK)), nodes_(std::move(nodes)), settings_(settings) {
    const int n = NodeCount();
    const std::size_t ne = mesh_.triangles.size();
    local_.resize(ne);
    std::vector<Eigen::Triplet<double>> pattern;
    pattern.reserve(ne * 9);
    for (std::size_t e = 0; e < ne; ++e) {
        const auto &t = mesh_.triangles[e];
        const SectionPoint &p0 = mesh_.nodes[t[0]], &p1 = mesh_.nodes[t[1]], &p2 = mesh_.nodes[t[2]];
        const double b[3] = {p1.y - p2.y, p2.y - p0.y, p0.y - p1.y};
        const double c[3] = {p2.x - p1.x, p0.x - p2.x, p1.x - p0.x};
        const double area = 0.5 * ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                local_[e][3 * i + j] = (b[i] * b[j] + c[i] * c[j]) / (4 * area);
                pattern.emplace_back(t[i], t[j], 0.0);
            }
    }
    matrix_.resize(n, n);
    matrix_.setFromTriplets(pattern.begin(), pattern.end());
    matrix_.makeCompressed();
    picard_ = matrix_;

    const int *outer = matrix_.outerIndexPtr();
    const int *inner = matrix_.innerIndexPtr();
    slot_.resize(ne);
    for (std::size_t e = 0; e < ne; ++e) {
        const auto &t = mesh_.triangles[e];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                slot_[e][3 * i + j] =
                    static_cast<int>(std::lower_bound(inner + outer[t[j]], inner + outer[t[j] + 1], t[i]) - inner);
    }
    slotRow_.assign(inner, inner + matrix_.nonZeros());
    rhs_.resize(n);
}

void SeepageSolver::Hold(std::vector<bool> &held, const std::vector<bool> &faceWet) const {
    held.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        held[i] = nodes_[i].kind == NodeKind::Head || (nodes_[i].kind == NodeKind::SeepageFace && faceWet[i]);
}

double SeepageSolver::Kr(const std::vector<double> &head, const std::array<int, 3> &t, double width,
                         double *gradient) const {
    if (!settings_.freeSurface) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return 1;
    }
    const double a = head[t[0]] - mesh_.nodes[t[0]].y, b = head[t[1]] - mesh_.nodes[t[1]].y,
                 c = head[t[2]] - mesh_.nodes[t[2]].y;
    // Most elements lie wholly on one side of the transition.
    if (a >= width && b >= width && c >= width) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return 1;
    }
    if (a <= -width && b <= -width && c <= -width) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return settings_.residualKr;
    }
    return MeanKr(a, b, c, width, settings_.residualKr, gradient);
}

void SeepageSolver::Evaluate(const std::vector<double> &head, double width, Residual &out) const {
    out.flow.assign(head.size(), 0.0);
    double grad[3];
    for (std::size_t e = 0; e < local_.size(); ++e) {
        const auto &t = mesh_.triangles[e];
        const auto &l = local_[e];
        const double k = elementK_[e] * Kr(head, t, width, grad);
        for (int i = 0; i < 3; ++i)
            out.flow[t[i]] += k * (l[3 * i] * head[t[0]] + l[3 * i + 1] * head[t[1]] + l[3 * i + 2] * head[t[2]]);
    }
}

void SeepageSolver::AssembleStep(const std::vector<double> &head, const std::vector<bool> &held, double width,
                                 bool newton) {
    double *v = matrix_.valuePtr();
    double *pv = picard_.valuePtr();
    std::fill(v, v + matrix_.nonZeros(), 0.0);
    std::fill(pv, pv + picard_.nonZeros(), 0.0);
    rhs_.setZero();
    double grad[3];
    for (std::size_t e = 0; e < local_.size(); ++e) {
        const auto &t = mesh_.triangles[e];
        const auto &l = local_[e];
        const double kSat = elementK_[e];
        const double k = kSat * Kr(head, t, width, grad);
        for (int i = 0; i < 3; ++i) {
            const double lh = l[3 * i] * head[t[0]] + l[3 * i + 1] * head[t[1]] + l[3 * i + 2] * head[t[2]];
            rhs_[t[i]] -= k * lh;
            for (int j = 0; j < 3; ++j) {
                double a = k * l[3 * i + j];
                pv[slot_[e][3 * i + j]] += a;
                if (newton) a += kSat * lh * grad[j];
                v[slot_[e][3 * i + j]] += a;
            }
        }
    }
    // A held head does not move: its row becomes the identity with a zero right-hand side, and its
    // column, which multiplies a zero step, goes too.
    const int *outer = matrix_.outerIndexPtr();
    for (int col = 0; col < NodeCount(); ++col)
        for (int p = outer[col]; p < outer[col + 1]; ++p)
            if (held[slotRow_[p]] || held[col]) v[p] = pv[p] = slotRow_[p] == col ? 1 : 0;
    for (int i = 0; i < NodeCount(); ++i)
        if (held[i]) rhs_[i] = 0;
}

void SeepageSolver::Factorise() {
    if (!analysed_) {
        factor_.analyzePattern(matrix_);
        analysed_ = true;
    }
    factorised_ = false;
    factor_.factorize(matrix_);
    if (factor_.info() != Eigen::Success) throw FemError(kSingularMessage);
    factorised_ = true;
}

template <class Factors>
bool SeepageSolver::Krylov(const Factors &factors, double tolerance, int cap, Eigen::VectorXd &step, SolverState &st) {
    Eigen::GMRES<Eigen::SparseMatrix<double>, FactorsAt<Factors>> gmres;
    gmres.preconditioner().Use(factors);
    gmres.set_restart(cap);
    gmres.setMaxIterations(cap);
    gmres.setTolerance(tolerance);
    gmres.compute(matrix_);
    step = gmres.solve(rhs_);
    lastKrylov_ = static_cast<int>(gmres.iterations());
    st.krylovIterations += lastKrylov_;
    return gmres.info() == Eigen::Success && step.allFinite();
}

// Three ways to a step, cheapest first: GMRES on the LU factors of an earlier step while they still
// serve (near the answer the system hardly changes from step to step); GMRES on the factors of this
// step's Picard matrix, which is symmetric and positive definite, costs a tenth of an LU to
// factorise, and differs from Newton's only in the transition; the LU factors of this very system.
Eigen::VectorXd SeepageSolver::SolveStep(double tolerance, SolverState &st) {
    Eigen::VectorXd step;
    if (settings_.maxKrylov > 0) {
        if (factorised_ && !wantFactors_) {
            if (Krylov(factor_, tolerance, kFrozenKrylov, step, st)) return step;
            factorised_ = false;
        }
        if (!wantFactors_ && !picardFailed_) {
            if (!picardAnalysed_) {
                picardFactor_.analyzePattern(picard_);
                picardAnalysed_ = true;
            }
            picardFactor_.factorize(picard_);
            ++st.picardFactorisations;
            if (picardFactor_.info() == Eigen::Success && Krylov(picardFactor_, tolerance, settings_.maxKrylov, step, st)) {
                wantFactors_ = lastKrylov_ > kCheapKrylov;
                return step;
            }
            picardFailed_ = true;
        }
    }
    wantFactors_ = false;
    Factorise();
    ++st.factorisations;
    step = factor_.solve(rhs_);
    if (factor_.info() != Eigen::Success || !step.allFinite()) throw FemError(kSingularMessage);
    return step;
}

SolverState SeepageSolver::Solve(const std::atomic<bool> *cancel) {
    const int n = NodeCount();
    SolverState st;
    st.head.assign(n, 0.0);
    st.faceWet.assign(n, false);
    double top = -HUGE_VAL, bottom = HUGE_VAL;
    for (int i = 0; i < n; ++i)
        if (nodes_[i].kind == NodeKind::Head) {
            top = std::max(top, nodes_[i].head);
            bottom = std::min(bottom, nodes_[i].head);
        }
    if (!(top >= bottom)) throw FemError(kSingularMessage);
    const double headScale = std::max(top - bottom, 1e-12 * std::max(1.0, std::fabs(top)));

    // The first step sees everything saturated up to the highest head and every seepage-face node
    // held: it is the confined solution.
    for (int i = 0; i < n; ++i) {
        switch (nodes_[i].kind) {
        case NodeKind::Head: st.head[i] = nodes_[i].head; break;
        case NodeKind::SeepageFace:
            st.faceWet[i] = true;
            st.head[i] = mesh_.nodes[i].y;
            break;
        case NodeKind::Free: st.head[i] = top; break;
        }
    }

    // Factors left from an earlier solve would steer its first steps: every solve starts afresh.
    factorised_ = wantFactors_ = picardFailed_ = false;
    const bool newton = settings_.linearisation == Linearisation::Newton;
    double target = std::max(settings_.transition, 1e-12 * headScale);
    double width = std::max(settings_.startTransition, target);
    int stageStart = 0;
    // The last stage that settled: where the narrowing stops when the next one does not.
    SolverState settled;
    bool haveSettled = false;

    std::vector<bool> held, whole(n);
    std::vector<double> trial(n);
    double lastNorm = 0;  // the residual before the last step of this stage; 0: none yet
    Residual res, tried;
    auto norms = [&](Residual &r) {
        r.norm = r.worst = 0;
        for (int i = 0; i < n; ++i)
            if (!held[i]) {
                r.norm += r.flow[i] * r.flow[i];
                r.worst = std::max(r.worst, std::fabs(r.flow[i]));
            }
        r.norm = std::sqrt(r.norm);
    };
    for (int it = 1; it <= settings_.maxIterations; ++it) {
        if (cancel && cancel->load()) throw FemError(kCancelledMessage);
        Hold(held, st.faceWet);
        AssembleStep(st.head, held, width, newton && it > 1);
        // The assembly's right-hand side is the unbalanced flow at the free nodes.
        res.norm = rhs_.norm();
        double forcing = width > target ? kStageKrylovTolerance : kKrylovTolerance;
        if (lastNorm > 0)
            forcing = std::max(forcing, std::min(kLoosestForcing, kForcingGamma * std::pow(res.norm / lastNorm, kForcingPower)));
        lastNorm = it > 1 ? res.norm : 0;
        Eigen::VectorXd step = SolveStep(forcing, st);
        if (newton) {
            const double edge = kCrossingStop * width;
            for (int i = 0; i < n; ++i) {
                if (held[i]) continue;
                const double psi = st.head[i] - mesh_.nodes[i].y;
                const double to = psi + step[i];
                if (psi < -edge && to > edge) step[i] = edge - psi;
                else if (psi > edge && to < -edge) step[i] = -edge - psi;
            }
        }

        double lambda = settings_.relaxation;
        if (newton) {
            const double clear = kLinearClearance * width;
            for (int i = 0; i < n; ++i) {
                const double psi = st.head[i] - mesh_.nodes[i].y, to = psi + step[i];
                whole[i] = it > 1 && !held[i] && ((psi < -clear && to < -clear) || (psi > clear && to > clear));
            }
            for (int halving = 0;; ++halving) {
                for (int i = 0; i < n; ++i) trial[i] = st.head[i] + (whole[i] ? 1 : lambda) * step[i];
                Evaluate(trial, width, tried);
                norms(tried);
                if (tried.norm <= (1 - kSufficientDecrease * lambda) * res.norm || halving == kMaxHalvings) break;
                lambda /= 2;
            }
        } else {
            for (int i = 0; i < n; ++i) trial[i] = st.head[i] + lambda * step[i];
        }
        double moved = 0;
        for (int i = 0; i < n; ++i) moved = std::max(moved, std::fabs(trial[i] - st.head[i]));
        st.head.swap(trial);
        st.iterations = it;

        // Water may only leave through a seepage face, and no pressure may build up behind it.
        if (newton) {
            std::swap(res, tried);
        } else {
            Evaluate(st.head, width, res);
            norms(res);
        }
        double discharge = 0;
        for (int i = 0; i < n; ++i)
            if (held[i]) discharge += std::fabs(res.flow[i]);
        discharge /= 2;
        bool faceChanged = false;
        for (int i = 0; i < n; ++i) {
            if (nodes_[i].kind != NodeKind::SeepageFace) continue;
            if (st.faceWet[i] && res.flow[i] > kInflowNoise * discharge) {
                st.faceWet[i] = false;
                faceChanged = true;
            } else if (!st.faceWet[i] && st.head[i] > mesh_.nodes[i].y) {
                st.faceWet[i] = true;
                st.head[i] = mesh_.nodes[i].y;
                faceChanged = true;
            }
        }
        if (faceChanged) continue;
        if (width <= target) {
            if (moved <= settings_.tolerance * headScale && res.worst <= settings_.tolerance * discharge) {
                st.converged = true;
                break;
            }
        } else if (res.worst <= settings_.stageTolerance * discharge) {
            settled = st;
            settled.transition = width;
            haveSettled = true;
            width = std::max(target, width * settings_.narrowing);
            picardFailed_ = false;
            lastNorm = 0;
            stageStart = it;
            continue;
        }
        if (haveSettled && it - stageStart >= settings_.stageIterations) {
            st.head = settled.head;
            st.faceWet = settled.faceWet;
            width = target = settled.transition;
            haveSettled = false;
            picardFailed_ = false;
            lastNorm = 0;
            stageStart = it;
        }
    }

    st.transition = width;
    st.elementK = elementK_;
    double grad[3];
    for (std::size_t e = 0; e < st.elementK.size(); ++e) st.elementK[e] *= Kr(st.head, mesh_.triangles[e], width, grad);
    Hold(held, st.faceWet);
    Evaluate(st.head, width, res);
    st.inflow = res.flow;
    for (int i = 0; i < n; ++i)
        if (!held[i]) st.inflow[i] = 0;
    return st;
}

void SeepageSolver::AssembleAt(const SolverState &state) {
    std::vector<bool> held;
    Hold(held, state.faceWet);
    AssembleStep(state.head, held, std::max(state.transition, 1e-12),
                 settings_.linearisation == Linearisation::Newton);
}

}  // namespace fem
