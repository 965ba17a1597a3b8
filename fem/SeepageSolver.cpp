// Damped Newton (or relaxed Picard) iteration of the saturated-unsaturated seepage equation on
// linear triangles, with the seepage face settled between steps and the transition of the
// relative permeability narrowed stage by stage.
#include "SeepageSolver.h"

#include <algorithm>
#include <cmath>

#include "fem/FemError.h"
#include "fem/RelativePermeability.h"
#include "fem/StepSolver.h"

namespace fem {
namespace {

const char *const kNoHeldHeadMessage =
    "Ни один узел сетки не лежит на смоченной границе сечения: попробуйте меньший размер элемента!";

// A Newton step is halved (SolverSettings::maxHalvings) while the residual does not fall by
// Armijo's sufficient-decrease factor.
constexpr double kSufficientDecrease = 1e-4;
// A held seepage-face node is released when water would enter there at more than this share of
// the discharge: below it the sign is rounding.
constexpr double kInflowNoise = 1e-9;

// Below this share of the discharge the unbalanced flow is nearly settled (StepSolver's
// SetNearlyDone): unless no LU has been made yet, a step then factorises its own system, and the
// few steps left, when none has, cost less on Picard's factors than a first LU with its analysis.
constexpr double kFirstFactorsResidual = 1e-2;
// In the narrowest stage a step need not cut the residual below this share of what the tolerance
// allows: solving it closer would be work the answer does not see.
constexpr double kOversolving = 0.1;
// When the transition narrows, the nodes near ψ = 0 are settled alone (SolverSettings::
// narrowingSweeps); near: within this share of the old transition from ψ = 0.
constexpr double kNarrowingBand = 0.5;
// A node settled alone is left where it was if no change of its head within this many doublings
// of a quarter transition turns its flow around.
constexpr int kBracketDoublings = 30;
// … and is settled to this share of the transition, in at most so many trials.
constexpr double kNodeTolerance = 1e-4;
constexpr int kNodeTrials = 60;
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
// line search crawls a precise step is wasted, near the answer the step is solved more closely.
// Tolerance = max(krylovTolerance (stageKrylovTolerance in a wide stage),
//                 min(kLoosestForcing, kForcingGamma · (this residual / the last)^kForcingPower)),
// kLoosestForcing for the first step of a stage, and never tighter than kOversolving allows.
constexpr double kForcingGamma = 0.9;
constexpr double kForcingPower = 2;
constexpr double kLoosestForcing = 0.1;

// Row i of a triangle's matrix ∫∇φi·∇φj times its nodal heads: the flow out of its node i, per unit
// permeability.
double RowFlow(const std::array<double, 9> &l, int i, const std::array<int, 3> &t, const std::vector<double> &head) {
    return l[3 * i] * head[t[0]] + l[3 * i + 1] * head[t[1]] + l[3 * i + 2] * head[t[2]];
}

}  // namespace

const char *SolverSettingsProblem(const SolverSettings &s) {
    auto positive = [](double v) { return std::isfinite(v) && v > 0; };
    if (!(s.residualKr > 0 && s.residualKr <= 1) || !(s.startResidualKr > 0 && s.startResidualKr <= 1))
        return "Настройки итераций МКЭ: остаточная проницаемость должна быть больше 0 и не больше 1!";
    if (!positive(s.transition) || !std::isfinite(s.startTransition) || s.startTransition < 0)
        return "Настройки итераций МКЭ: ширина переходной зоны должна быть конечным положительным числом!";
    if (!(s.narrowing > 0 && s.narrowing < 1))
        return "Настройки итераций МКЭ: сужение должно быть больше 0 и меньше 1!";
    if (!(s.relaxation > 0 && s.relaxation <= 1))
        return "Настройки итераций МКЭ: релаксация должна быть больше 0 и не больше 1!";
    if (!positive(s.tolerance) || !positive(s.stageTolerance))
        return "Настройки итераций МКЭ: точность должна быть конечным положительным числом!";
    if (!positive(s.krylovTolerance) || !positive(s.stageKrylovTolerance))
        return "Настройки итераций МКЭ: точность должна быть конечным положительным числом!";
    if (s.maxIterations < 1 || s.stageIterations < 1 || s.maxKrylov < 0 || s.maxHalvings < 0 || s.widePicardSteps < 0 ||
        s.narrowingSweeps < 0)
        return "Настройки итераций МКЭ: число итераций должно быть положительным!";
    return nullptr;
}

SeepageSolver::SeepageSolver(const FemMesh &mesh, std::vector<double> elementK, std::vector<NodeCondition> nodes,
                             SolverSettings settings)
    : mesh_(mesh),
      elementK_(std::move(elementK)),
      nodes_(std::move(nodes)),
      settings_(settings),
      residual_(settings.residualKr),
      faceShift_(nodes_.size(), 0.0) {
    if (const char *problem = SolverSettingsProblem(settings_)) throw FemError(problem);
    const int n = NodeCount();
    const std::size_t ne = mesh_.triangles.size();
    local_.resize(ne);
    std::vector<Eigen::Triplet<double>> pattern;
    pattern.reserve(ne * 9);
    for (std::size_t e = 0; e < ne; ++e) {
        const auto &t = mesh_.triangles[e];
        const TriangleGradients g = GradientsOf(mesh_, t);
        const double *b = g.b, *c = g.c, area = g.area;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                local_[e][3 * i + j] = (b[i] * b[j] + c[i] * c[j]) / (4 * area);
                pattern.emplace_back(t[i], t[j], 0.0);
            }
    }
    step_ = std::make_unique<StepSolver>(n, pattern, settings_.maxKrylov);
    const Eigen::SparseMatrix<double> &matrix = step_->Matrix();
    const int *outer = matrix.outerIndexPtr();
    const int *inner = matrix.innerIndexPtr();
    // Where entry (row, col) lies in the compressed matrix.
    auto place = [&](int row, int col) {
        return static_cast<int>(std::lower_bound(inner + outer[col], inner + outer[col + 1], row) - inner);
    };
    slot_.resize(ne);
    for (std::size_t e = 0; e < ne; ++e) {
        const auto &t = mesh_.triangles[e];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) slot_[e][3 * i + j] = place(t[i], t[j]);
    }
    slotRow_.assign(inner, inner + matrix.nonZeros());
    mirror_.resize(matrix.nonZeros());
    for (int col = 0; col < n; ++col)
        for (int p = outer[col]; p < outer[col + 1]; ++p) mirror_[p] = place(col, inner[p]);
    starStart_.assign(n + 1, 0);
    for (const auto &t : mesh_.triangles)
        for (int v : t) ++starStart_[v + 1];
    for (int i = 0; i < n; ++i) starStart_[i + 1] += starStart_[i];
    star_.resize(starStart_[n]);
    std::vector<int> next(starStart_.begin(), starStart_.end() - 1);
    for (std::size_t e = 0; e < ne; ++e)
        for (int v : mesh_.triangles[e]) star_[next[v]++] = static_cast<int>(e);
}

SeepageSolver::~SeepageSolver() = default;

void SeepageSolver::Hold(std::vector<bool> &held, const std::vector<bool> &faceWet) const {
    held.resize(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        held[i] = nodes_[i].kind == NodeKind::Head || (nodes_[i].kind == NodeKind::SeepageFace && faceWet[i]);
}

// A wet seepage face is where saturated soil meets the air: its pressure head is zero, but the
// soil behind it is saturated, not in the middle of the ramp as ψ = 0 would make it. Left there, the
// elements along the face would lose a share of their permeability over a strip about one transition
// wide, a resistance that does not shrink with the elements: −0.3 % on a short rectangular dam. The
// whole face is shifted, its dry nodes too (they lie a transition or more above ψ = 0 but for the one
// next to the exit): a shift that followed the wet nodes would toggle with them, and the face's
// nodes would go round in a cycle. Only the last stage sees it: the wide stages settle without it.
void SeepageSolver::MarkFace(double width) {
    faceShift_.assign(nodes_.size(), 0.0);
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].kind == NodeKind::SeepageFace) faceShift_[i] = width;
}

double SeepageSolver::Kr(const std::vector<double> &head, const std::array<int, 3> &t, double width,
                         double *gradient) const {
    if (!settings_.freeSurface) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return 1;
    }
    const double a = head[t[0]] - mesh_.nodes[t[0]].y + faceShift_[t[0]],
                 b = head[t[1]] - mesh_.nodes[t[1]].y + faceShift_[t[1]],
                 c = head[t[2]] - mesh_.nodes[t[2]].y + faceShift_[t[2]];
    // Most elements lie wholly on one side of the transition.
    if (a >= width && b >= width && c >= width) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return 1;
    }
    if (a <= -width && b <= -width && c <= -width) {
        gradient[0] = gradient[1] = gradient[2] = 0;
        return residual_;
    }
    return MeanKr(a, b, c, width, residual_, gradient);
}

void SeepageSolver::Evaluate(const std::vector<double> &head, double width, Residual &out) const {
    out.flow.assign(head.size(), 0.0);
    double grad[3];
    for (std::size_t e = 0; e < local_.size(); ++e) {
        const auto &t = mesh_.triangles[e];
        const auto &l = local_[e];
        const double k = elementK_[e] * Kr(head, t, width, grad);
        for (int i = 0; i < 3; ++i) out.flow[t[i]] += k * RowFlow(l, i, t, head);
    }
}

double SeepageSolver::NodeFlow(const std::vector<double> &head, int node, double width) const {
    double flow = 0, grad[3];
    for (int p = starStart_[node]; p < starStart_[node + 1]; ++p) {
        const int e = star_[p];
        const auto &t = mesh_.triangles[e];
        const int i = t[0] == node ? 0 : t[1] == node ? 1 : 2;
        flow += elementK_[e] * Kr(head, t, width, grad) * RowFlow(local_[e], i, t, head);
    }
    return flow;
}

void SeepageSolver::SettleNode(std::vector<double> &head, int node, double width) const {
    const double start = head[node];
    double a = start, fa = NodeFlow(head, node, width);
    if (fa == 0) return;
    // The flow out of a node grows with its head: bracket the balance on the side the flow asks for.
    const double direction = fa > 0 ? -1 : 1;
    double b = a, fb = fa, reach = 0.25 * width;
    for (int k = 0;; ++k, reach *= 2) {
        if (k == kBracketDoublings) {
            head[node] = start;
            return;
        }
        b = start + direction * reach;
        head[node] = b;
        fb = NodeFlow(head, node, width);
        if ((fb > 0) != (fa > 0)) break;
        a = b;
        fa = fb;
    }
    // Regula falsi with the Illinois modification, which halves the flow kept at a stale end: the
    // true flows at the ends decide where the node is left.
    double trueA = std::fabs(fa), trueB = std::fabs(fb);
    int side = 0;
    for (int trial = 0; trial < kNodeTrials && std::fabs(b - a) > kNodeTolerance * width; ++trial) {
        const double c = (a * fb - b * fa) / (fb - fa);
        head[node] = c;
        const double fc = NodeFlow(head, node, width);
        if (fc == 0) return;
        if ((fc > 0) == (fb > 0)) {
            b = c;
            fb = fc;
            trueB = std::fabs(fc);
            if (side == -1) fa /= 2;
            side = -1;
        } else {
            a = c;
            fa = fc;
            trueA = std::fabs(fc);
            if (side == 1) fb /= 2;
            side = 1;
        }
    }
    head[node] = trueA < trueB ? a : b;
}

void SeepageSolver::AssembleStep(const std::vector<double> &head, const std::vector<bool> &held, double width,
                                 bool newton) {
    Eigen::SparseMatrix<double> &matrix = step_->Matrix();
    Eigen::VectorXd &rhs = step_->Rhs();
    const int nonZeros = static_cast<int>(matrix.nonZeros());
    double *v = matrix.valuePtr();
    double *pv = step_->Picard().valuePtr();
    std::fill(pv, pv + nonZeros, 0.0);
    if (newton) std::fill(v, v + nonZeros, 0.0);
    rhs.setZero();
    double grad[3];
    for (std::size_t e = 0; e < local_.size(); ++e) {
        const auto &t = mesh_.triangles[e];
        const auto &l = local_[e];
        const auto &slot = slot_[e];
        const double kSat = elementK_[e];
        const double k = kSat * Kr(head, t, width, grad);
        for (int i = 0; i < 3; ++i) {
            const double lh = RowFlow(l, i, t, head);
            rhs[t[i]] -= k * lh;
            for (int j = 0; j < 3; ++j) {
                const double a = k * l[3 * i + j];
                pv[slot[3 * i + j]] += a;
                if (newton) v[slot[3 * i + j]] += a + kSat * lh * grad[j];
            }
        }
    }
    // Picard's linearisation: the step's matrix is Picard's.
    if (!newton) std::copy(pv, pv + nonZeros, v);
    // A held head does not move: its row becomes the identity with a zero right-hand side, and its
    // column, which multiplies a zero step, goes too. The pattern is symmetric: the row's entries
    // mirror the column's.
    const int *outer = matrix.outerIndexPtr();
    for (int col = 0; col < NodeCount(); ++col) {
        if (!held[col]) continue;
        for (int p = outer[col]; p < outer[col + 1]; ++p) {
            const double unit = slotRow_[p] == col ? 1 : 0;
            v[p] = pv[p] = v[mirror_[p]] = pv[mirror_[p]] = unit;
        }
        rhs[col] = 0;
    }
}

// The heads' drop, which the tolerance is measured against; throws FemError when no head is held.
// The first step sees everything saturated up to the highest head and every seepage-face node
// held: it is the confined solution.
double SeepageSolver::StartState(SolverState &st) const {
    const int n = NodeCount();
    st.head.assign(n, 0.0);
    st.faceWet.assign(n, false);
    double top = -HUGE_VAL, bottom = HUGE_VAL;
    for (int i = 0; i < n; ++i)
        if (nodes_[i].kind == NodeKind::Head) {
            top = std::max(top, nodes_[i].head);
            bottom = std::min(bottom, nodes_[i].head);
        }
    if (!(top >= bottom)) throw FemError(kNoHeldHeadMessage);
    const double headScale = std::max(top - bottom, 1e-12 * std::max(1.0, std::fabs(top)));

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

    return headScale;
}

// Water may only leave through a seepage face, and no pressure may build up behind it: a held
// node where water would enter is released, a free one above its elevation is held. True when any
// node changed.
bool SeepageSolver::SettleSeepageFace(SolverState &st, const std::vector<double> &flow, double discharge) const {
    bool faceChanged = false;
    for (int i = 0; i < NodeCount(); ++i) {
        if (nodes_[i].kind != NodeKind::SeepageFace) continue;
        if (st.faceWet[i] && flow[i] > kInflowNoise * discharge) {
            st.faceWet[i] = false;
            faceChanged = true;
        } else if (!st.faceWet[i] && st.head[i] > mesh_.nodes[i].y) {
            st.faceWet[i] = true;
            st.head[i] = mesh_.nodes[i].y;
            faceChanged = true;
        }
    }
    return faceChanged;
}

// The nodes near ψ = 0 settled alone on the narrower transition, narrowingSweeps times over.
void SeepageSolver::SettleBand(std::vector<double> &head, const std::vector<bool> &held, double width, double narrower,
                               const std::atomic<bool> *cancel) const {
    std::vector<int> band;
    for (int i = 0; i < NodeCount(); ++i)
        if (!held[i] && std::fabs(head[i] - mesh_.nodes[i].y) <= kNarrowingBand * width) band.push_back(i);
    for (int sweep = 0; sweep < settings_.narrowingSweeps; ++sweep) {
        if (cancel && cancel->load()) throw FemError(kCancelledMessage);
        for (int i : band) SettleNode(head, i, narrower);
    }
}

// The counts, the transition reached, the elements' permeabilities in the final heads and the
// flows at the held nodes.
void SeepageSolver::Finish(SolverState &st, double width, double faceShift) {
    const int n = NodeCount();
    std::vector<bool> held;
    Residual res;
    st.factorisations = step_->Counts().factorisations;
    st.picardFactorisations = step_->Counts().picardFactorisations;
    st.krylovIterations = step_->Counts().krylovIterations;
    st.transition = width;
    st.residualKr = residual_;
    st.elementK = elementK_;
    double grad[3];
    for (std::size_t e = 0; e < st.elementK.size(); ++e) st.elementK[e] *= Kr(st.head, mesh_.triangles[e], width, grad);
    Hold(held, st.faceWet);
    MarkFace(faceShift);
    Evaluate(st.head, width, res);
    st.inflow = res.flow;
    for (int i = 0; i < n; ++i)
        if (!held[i]) st.inflow[i] = 0;
}

SolverState SeepageSolver::Solve(const std::atomic<bool> *cancel, FemProgress *progress) {
    const int n = NodeCount();
    SolverState st;
    const double headScale = StartState(st);

    // Factors left from an earlier solve would steer its first steps: every solve starts afresh.
    step_->Restart();
    step_->ResetCounts();
    const bool newtonAsked = settings_.linearisation == Linearisation::Newton;
    double target = std::max(settings_.transition, 1e-12 * headScale);
    double width = std::max(settings_.startTransition, target);
    // The residual aimed at, and the one the stages before it take.
    double residualTarget = settings_.residualKr;
    residual_ = std::max(settings_.startResidualKr, residualTarget);
    int stageStart = 0;
    // The last stage that settled: where the narrowing stops when the next one does not.
    SolverState settled;
    bool haveSettled = false;
    // A stage did not settle: the answer is the last settled stage's, taken as it stands, without
    // the seepage face's shift, which that stage settled without.
    bool fellBack = false;

    std::vector<bool> held, whole(n);
    std::vector<double> trial(n);
    double lastNorm = 0;   // the residual before the last step of this stage; 0: none yet
    double discharge = 0;  // after the last step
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
    if (progress) progress->stage = FemProgress::Iterating;
    for (int it = 1; it <= settings_.maxIterations; ++it) {
        if (cancel && cancel->load()) throw FemError(kCancelledMessage);
        if (progress) {
            progress->iteration = it;
            progress->transition = width;
        }
        Hold(held, st.faceWet);
        // The last stage: the transition and the residual aimed at.
        const bool last = width <= target && residual_ <= residualTarget;
        MarkFace(last && !fellBack ? width : 0);
        const bool newton = newtonAsked && !(width > target && it - stageStart <= settings_.widePicardSteps);
        const bool picardStep = !newton || it == 1;
        AssembleStep(st.head, held, width, !picardStep);
        // The assembly's right-hand side is the unbalanced flow at the free nodes.
        res.norm = step_->Rhs().norm();
        double forcing = last ? settings_.krylovTolerance : settings_.stageKrylovTolerance;
        if (lastNorm > 0)
            forcing = std::max(forcing,
                               std::min(kLoosestForcing, kForcingGamma * std::pow(res.norm / lastNorm, kForcingPower)));
        else if (it > 1)
            forcing = kLoosestForcing;  // the first step of a stage has no fall to follow yet
        if (last && res.norm > 0)
            forcing =
                std::max(forcing, std::min(kLoosestForcing, kOversolving * settings_.tolerance * discharge / res.norm));
        lastNorm = it > 1 ? res.norm : 0;
        step_->SetNearlyDone(last && res.norm <= kFirstFactorsResidual * discharge);
        Eigen::VectorXd step = step_->Solve(forcing, picardStep);
        if (newton) {
            const double edge = kCrossingStop * width;
            for (int i = 0; i < n; ++i) {
                if (held[i]) continue;
                const double psi = st.head[i] - mesh_.nodes[i].y;
                const double to = psi + step[i];
                if (psi < -edge && to > edge)
                    step[i] = edge - psi;
                else if (psi > edge && to < -edge)
                    step[i] = -edge - psi;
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
                // Each trial costs a pass over the mesh: a large one is stopped between them.
                if (cancel && cancel->load()) throw FemError(kCancelledMessage);
                for (int i = 0; i < n; ++i) trial[i] = st.head[i] + (whole[i] ? 1 : lambda) * step[i];
                Evaluate(trial, width, tried);
                norms(tried);
                if (tried.norm <= (1 - kSufficientDecrease * lambda) * res.norm || halving >= settings_.maxHalvings)
                    break;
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
        discharge = 0;
        for (int i = 0; i < n; ++i)
            if (held[i]) discharge += std::fabs(res.flow[i]);
        discharge /= 2;
        if (SettleSeepageFace(st, res.flow, discharge)) continue;
        if (last) {
            if (moved <= settings_.tolerance * headScale && res.worst <= settings_.tolerance * discharge) {
                st.converged = true;
                break;
            }
        } else if (res.worst <= settings_.stageTolerance * discharge) {
            settled = st;
            settled.transition = width;
            settled.residualKr = residual_;
            haveSettled = true;
            if (width > target) {
                const double narrower = std::max(target, width * settings_.narrowing);
                SettleBand(st.head, held, width, narrower, cancel);
                width = narrower;
            } else {
                residual_ = residualTarget;
            }
            step_->NewStage();
            lastNorm = 0;
            stageStart = it;
            continue;
        }
        if (haveSettled && it - stageStart >= settings_.stageIterations) {
            st.head = settled.head;
            st.faceWet = settled.faceWet;
            width = target = settled.transition;
            residual_ = residualTarget = settled.residualKr;
            fellBack = true;
            haveSettled = false;
            step_->NewStage();
            lastNorm = 0;
            stageStart = it;
        }
    }

    Finish(st, width, fellBack ? 0 : width);
    return st;
}

void SeepageSolver::AssembleAt(const SolverState &state) {
    std::vector<bool> held;
    Hold(held, state.faceWet);
    MarkFace(std::max(state.transition, 1e-12));
    residual_ = state.residualKr > 0 ? state.residualKr : settings_.residualKr;
    AssembleStep(state.head, held, std::max(state.transition, 1e-12), settings_.linearisation == Linearisation::Newton);
}

void SeepageSolver::Factorise() { step_->Factorise(); }

}  // namespace fem
