// The seepage computation over plain structs: no toolkit, no hidden state.
#include "Seepage.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "Checked.h"

const char *const kExtentsTooLargeMessage = "Размеры плотины слишком велики для построения рисунка!";

namespace seepage {
namespace {

void GuardZero(double &v) {
    if (v == 0) v = kZeroGuard;
}

double Plain(double v) { return v; }
double Plain(const Num &v) { return v.v(); }

// The formulas below are written once for both arithmetics: Num, which throws the first fault
// in the order the formula is written, and plain double, which never throws.
template <class T>
T BaseWidthOf(const DamParams &d) {
    return (T(d.UpSlope) + T(d.DownSlope)) * T(d.DamHeight) + T(d.CrestWidth);
}

template <class T>
T ScreenLengthOf(const DamParams &d) {
    const T extraThick = (T(d.BodyK) / T(d.ScreenK) - T(1)) * T(d.ScreenThick);
    return Sqrt(T(d.UpSlope) * T(d.UpSlope) + T(1)) * extraThick;
}

// The parabola y² = e² + (H² − e²)·(i·step/span) from the exit height e to the height H.
template <class T>
T ParabolaHeightOf(const T &e, const T &h, int i, const T &step, const T &span) {
    return Sqrt(e * e + (h * h - e * e) * T(i) * step / span);
}

// The blanket's decay rate α = √(Kb / (Kf·tb·(T − tb))), 1/m, at least the zero guard: the
// blanket's effective length in front of the dam is tanh(α·L)/α.
template <class T>
T BlanketAlphaOf(const T &blanketK, const T &foundK, const T &blanketThick, const T &foundThick) {
    const T s = blanketK / foundK / blanketThick / (foundThick - blanketThick);
    return s < kZeroGuard ? T(kZeroGuard) : T(Sqrt(s));
}

}  // namespace

double BaseWidth(const DamParams &d) { return BaseWidthOf<Num>(d).v(); }
double BaseWidthPlain(const DamParams &d) { return BaseWidthOf<double>(d); }
double ScreenLength(const DamParams &d) { return ScreenLengthOf<Num>(d).v(); }
double ScreenLengthPlain(const DamParams &d) { return ScreenLengthOf<double>(d); }

double FoundCoef(double t, double l) {
    const Num T = t, L = l;
    const Num x = Num(kFoundLinear) * T / L + kFoundConstant - Num(kFoundQuadratic) * T * T / L / L;
    return x > 0 ? Sqrt(x).v() : 0.0;
}

double CutoffCoef(double t, double l) { return (Num(1) / (Num(kCutoffSlope) * l / 2 / t + kCutoffConstant)).v(); }

double LayeredFoundation(const DamParams &d) {
    const Num head = Num(d.UpLevel) - d.DownLevel;
    const Num baseWidth = BaseWidth(d);
    const Num t1 = d.Layer1Thick, k1 = d.Layer1K, t2 = d.Layer2Thick, k2 = d.Layer2K;
    if (t2 == 0 || k2 == 0) return (head * k1 * FoundCoef(t1.v(), baseWidth.v())).v();
    if (k2 > k1) return (head / (Num(2) * Sqrt(t1 / k1 / k2 / t2) + Num(2) * baseWidth / t2 / k2)).v();
    const Num kAlong = (k1 * t1 + k2 * t2) / (t1 + t2);
    const Num kEquiv = (t1 + t2) / (t1 / k1 + t2 / k2);
    const Num foundK = Sqrt(k1 * k2);
    const Num foundThick = t1 + t2;
    const Num pathLength = baseWidth / Sqrt(kAlong / kEquiv);
    return (head * foundK * FoundCoef(foundThick.v(), pathLength.v())).v();
}

double CutoffFoundation(DamParams &d) {
    GuardZero(d.CutoffK);
    const Num head = Num(d.UpLevel) - d.DownLevel;
    const Num baseWidth = BaseWidth(d);
    const Num depth = d.CutoffDepth, t1 = d.Layer1Thick, t2 = d.Layer2Thick;
    const Num k1 = d.Layer1K, k2 = d.Layer2K, kc = d.CutoffK, tc = d.CutoffThick;
    const bool layer2 = t2 != 0 && k2 != 0;
    auto term = [&](Num k, Num extraThick, Num t) {
        return head * k * CutoffCoef(t.v(), (baseWidth + extraThick).v());
    };
    bool anyRule = false;
    Num qFound = 0;
    if (depth == t1) {
        anyRule = true;
        const Num through = term(k1, (k1 / kc - 1) * tc, t1);
        qFound = layer2 ? through + term(k2, (k2 / k1 - 1) * t1, t2) : Val(through);
    }
    if (depth < t1) {
        anyRule = true;
        const Num through = term(k1, (k1 / kc - 1) * tc, depth);
        if (!layer2) {
            qFound = through + term(k1, 0, t1 - depth);
        } else {
            const Num foundK = Sqrt(k1 * k2);
            const Num foundThick = t1 - depth + t2;
            qFound = through + term(foundK, 0, foundThick);
        }
    }
    if (t1 < depth && depth < t1 + t2) {
        anyRule = true;
        const Num foundK = Sqrt(k1 * k2);
        const Num through = term(foundK, (foundK / kc - 1) * tc, depth);
        qFound = through + term(k2, (foundK / k1 - 1) * tc, t1 + t2 - depth);
    }
    if (t2 != 0 && depth >= t1 + t2) {
        anyRule = true;
        const Num foundK = Sqrt(k1 * k2);
        qFound = term(foundK, (foundK / kc - 1) * tc, t1 + t2);
    }
    // A cutoff below layer 1 with no layer 2 reaches the impervious base: only the flow
    // through the cutoff across layer 1 remains.
    if (!anyRule) qFound = term(k1, (k1 / kc - 1) * tc, t1);
    return qFound.v();
}

double BlanketFoundation(DamParams &d) {
    Num foundThick = d.Layer1Thick, foundK = d.Layer1K;
    if (!(d.Layer2Thick == 0 || d.Layer2K == 0)) {
        foundK = Sqrt(Num(d.Layer1K) * d.Layer2K);
        foundThick = Num(d.Layer1Thick) + d.Layer2Thick;
    }
    if (foundK == 0) foundK = kZeroGuard;
    GuardZero(d.BlanketThick);
    const Num blanketThick = d.BlanketThick, upSlope = d.UpSlope, upLevel = d.UpLevel;
    const Num downLevel = d.DownLevel, screenK = d.ScreenK, screenThick = d.ScreenThick;
    const Num alpha = BlanketAlphaOf<Num>(d.BlanketK, foundK, blanketThick, foundThick);
    const Num reach = Tanh(alpha * d.BlanketLength) / alpha / (foundThick - blanketThick);
    const Num extraLength = (foundThick - downLevel) * kBlanketExitLengthFactor;
    const Num pathLength = BaseWidth(d) - downLevel * d.DownSlope;
    const Num l = pathLength + extraLength;
    const Num quadC = ((upLevel + foundThick) * (upLevel + foundThick) - downLevel * downLevel) / l;
    const Num quadA = Num(1) / l + (upSlope * upSlope + 1) * screenK / foundK / screenThick;
    const Num quadB = (upLevel + foundThick) / l + Num(1) / reach + screenK * upLevel * l / foundK / screenThick;
    const Num disc = quadB * quadB - quadA * quadC;
    const Num root = disc > 0 ? (quadB - Sqrt(disc)) / quadA : quadB / quadA;
    return (foundK * root / reach +
            (upSlope * upSlope + 1) * screenK * root * (Num(2) * upLevel - root) / 2 / screenThick)
        .v();
}

double UnderDamPathPlain(const DamParams &d) {
    const double baseWidth = BaseWidthPlain(d);
    const double t1 = d.Layer1Thick, k1 = d.Layer1K, t2 = d.Layer2Thick, k2 = d.Layer2K;
    const bool layer2 = t2 != 0 && k2 != 0;
    const double foundThick = layer2 ? t1 + t2 : t1;
    switch (d.DamType) {
    case DamType::Pervious:
    case DamType::PerviousScreen: {
        if (!layer2) return baseWidth;
        // A more pervious lower layer draws the flow down through layer 1 and up again.
        if (k2 > k1) return baseWidth + 2 * t1;
        const double kAlong = (k1 * t1 + k2 * t2) / (t1 + t2);
        const double kEquiv = (t1 + t2) / (t1 / k1 + t2 / k2);
        return baseWidth / std::sqrt(kAlong / kEquiv);
    }
    case DamType::PerviousCutoff:
    case DamType::PerviousScreenCutoff:
        // Around a hanging cutoff and back; a cutoff down to the impervious base is crossed, its
        // thickness counting as the equivalent length of foundation soil the formulas give it.
        if (d.CutoffDepth < foundThick) return baseWidth + 2 * d.CutoffDepth;
        return baseWidth + (k1 / (d.CutoffK == 0 ? kZeroGuard : d.CutoffK) - 1) * d.CutoffThick;
    case DamType::PerviousScreenBlanket: {
        const double foundK = layer2 ? std::sqrt(k1 * k2) : (k1 == 0 ? kZeroGuard : k1);
        const double blanketThick = d.BlanketThick == 0 ? kZeroGuard : d.BlanketThick;
        const double alpha = BlanketAlphaOf<double>(d.BlanketK, foundK, blanketThick, foundThick);
        const double reach = std::tanh(alpha * d.BlanketLength) / alpha;
        const double exitLength = (foundThick - d.DownLevel) * kBlanketExitLengthFactor;
        return baseWidth - d.DownLevel * d.DownSlope + exitLength + reach;
    }
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

namespace {

// The entry search's trace; `accept` hears every point that lies inside the body, the exit
// point first. Returns the height of the last one. In plain arithmetic the trace also ends where
// exit and entry share one vertical or a point is not a finite number.
template <class T, class Accept>
double TraceEntryOf(const DamParams &d, double exitHeight, Accept accept) {
    constexpr bool plain = std::is_same_v<T, double>;
    const T upSlope = d.UpSlope, upLevel = d.UpLevel, e = exitHeight;
    const T extraLength = ScreenLengthOf<T>(d);
    const T xEnd = upLevel * upSlope - extraLength;
    const T xStart = BaseWidthOf<T>(d) - e * T(d.DownSlope);
    const T span = xStart - xEnd;
    T x = xStart, y = e;
    accept(Plain(x), Plain(y));
    if (plain && Plain(span) == 0) return Plain(y);
    const T step = span / T(kEntrySteps);
    for (int i = 1; i <= kEntrySteps; ++i) {
        const T xNext = x - step;
        const T yNext = ParabolaHeightOf<T>(e, upLevel, i, step, span);
        if (plain && !(std::isfinite(Plain(xNext)) && std::isfinite(Plain(yNext)))) break;
        const T faceX = yNext * upSlope;
        if (xNext < faceX) break;
        x = xNext;
        y = yNext;
        accept(Plain(x), Plain(y));
    }
    return Plain(y);
}

template <class T>
std::vector<CurvePoint> BodyParabolaOf(const DamParams &d, double exitHeight, int steps) {
    const T upLevel = d.UpLevel, e = exitHeight;
    const T xEnd = upLevel * T(d.UpSlope);
    const T xStart = BaseWidthOf<T>(d) - e * T(d.DownSlope);
    const T span = xStart - xEnd;
    std::vector<CurvePoint> points{{Plain(xStart), Plain(e)}};
    if (Plain(span) == 0 || steps < 1) return points;
    const T step = span / T(steps);
    T x = xStart;
    for (int i = 1; i <= steps; ++i) {
        x = x - step;
        const T y = ParabolaHeightOf<T>(e, upLevel, i, step, span);
        points.push_back({Plain(x), Plain(y)});
    }
    return points;
}

}  // namespace

double EntrySearch(const DamParams &d, double exitHeight) {
    return TraceEntryOf<Num>(d, exitHeight, [](double, double) {});
}

std::vector<CurvePoint> EntryTrace(const DamParams &d, double exitHeight) {
    std::vector<CurvePoint> points;
    TraceEntryOf<Num>(d, exitHeight, [&points](double x, double y) { points.push_back({x, y}); });
    return points;
}

std::vector<CurvePoint> EntryTracePlain(const DamParams &d, double exitHeight) {
    std::vector<CurvePoint> points;
    TraceEntryOf<double>(d, exitHeight, [&points](double x, double y) { points.push_back({x, y}); });
    return points;
}

std::vector<CurvePoint> BodyParabola(const DamParams &d, double exitHeight, int steps) {
    return BodyParabolaOf<Num>(d, exitHeight, steps);
}

std::vector<CurvePoint> BodyParabolaPlain(const DamParams &d, double exitHeight, int steps) {
    return BodyParabolaOf<double>(d, exitHeight, steps);
}

double ParabolaHeight(double e, double h, int i, double step, double span) {
    return ParabolaHeightOf<double>(e, h, i, step, span);
}

std::int32_t Ceil32(double v) {
    const double c = std::ceil(v);
    // The lowest value is left out so that every extent can also be negated.
    if (!(c > std::numeric_limits<std::int32_t>::min() && c <= std::numeric_limits<std::int32_t>::max()))
        throw SeepageError(kExtentsTooLargeMessage);
    return static_cast<std::int32_t>(c);
}

void PictureExtents(const DamParams &d, SeepageResults &res) {
    const Num width =
        Num(d.BlanketLength) + d.ScreenThick + (Num(d.UpSlope) + d.DownSlope) * d.DamHeight + d.CrestWidth;
    res.PlotXmax = Ceil32((width * kPlotMargin).v());
    res.PlotXmin = 0;
    res.PlotYmax = Ceil32((Num(kPlotMargin) * d.DamHeight).v());
    res.PlotYmin = -Ceil32((Num(d.Layer1Thick) + d.Layer2Thick).v());
    if (res.PlotYmin == 0) res.PlotYmin = -Ceil32((Num(kPlotFloorDepth) * d.DamHeight).v());
}

}  // namespace seepage

void Compute(DamParams &d, SeepageResults &res, const PublishFn &publish) {
    using namespace seepage;
    res.QBody = res.QFound = res.QTotal = 0;
    GuardZero(d.UpSlope);
    GuardZero(d.DownSlope);
    GuardZero(d.ScreenK);
    GuardZero(d.ScreenThick);
    GuardZero(d.Layer1K);

    const bool screened = IsScreened(d.DamType);
    const double extraLength = screened ? ScreenLength(d) : 0.0;
    const BodySearchResult body = BodySearch(d, screened, extraLength, &res.ExitHeight);
    res.ExitHeight = body.ExitHeight;
    res.QBody = body.QUp;

    switch (d.DamType) {
    case DamType::Pervious:
    case DamType::PerviousScreen: res.QFound = LayeredFoundation(d); break;
    case DamType::PerviousCutoff:
    case DamType::PerviousScreenCutoff: res.QFound = CutoffFoundation(d); break;
    case DamType::PerviousScreenBlanket: res.QFound = BlanketFoundation(d); break;
    default: res.QFound = 0; break;
    }
    res.QTotal = (Num(res.QBody) + res.QFound).v();
    res.EntryHeight = screened ? EntrySearch(d, res.ExitHeight) : d.UpLevel;
    if (publish) publish(res);
    PictureExtents(d, res);
}
