// The check of a dam and the check's options before anything is meshed, with Russian reasons.
#include "FemOptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fem {
namespace {

// Permeabilities of the zones may differ by this factor at most: beyond it the system's rounding
// swamps the flow through the tighter zone.
constexpr double kMaxContrast = 1e9;
// The thinnest part the mesh resolves, as a share of the dam's height.
constexpr double kThinnestShare = 1e-3;

bool Screened(const DamParams &d) { return ::IsScreened(d.DamType); }
bool Pervious(const DamParams &d) { return ::HasPerviousFoundation(d.DamType); }
bool HasBlanket(const DamParams &d) { return ::HasBlanket(d.DamType); }
bool HasCutoff(const DamParams &d) { return ::HasCutoff(d.DamType); }

struct ZoneK {
    double k;
    const char *tooSmall;
    const char *outOfRange;
};

}  // namespace

const char *FemInputProblem(const DamParams &d, const FemOptions &o) {
    if (!IsKnownType(d.DamType)) return "Тип плотины должен быть от 1 до 7!";
    for (const InputField &f : kInputFields)
        if (!std::isfinite(d.*f.member)) return "Исходные данные содержат недопустимое число!";
    if (!std::isfinite(o.elementSize) || o.elementSize < 0) return "Размер конечного элемента задан неверно!";
    if (!std::isfinite(o.upstreamExtent) || o.upstreamExtent < 0 || !std::isfinite(o.downstreamExtent) ||
        o.downstreamExtent < 0)
        return "Протяженность основания за плотиной задана неверно!";
    if (!std::isfinite(o.transition) || o.transition < 0) return "Ширина переходной зоны задана неверно!";

    if (d.DamHeight <= 0) return "Высота плотины должна быть больше нуля!";
    if (d.CrestWidth < 0 || d.UpSlope < 0 || d.DownSlope < 0)
        return "Ширина гребня и заложения откосов не могут быть отрицательными!";
    const double base = (d.UpSlope + d.DownSlope) * d.DamHeight + d.CrestWidth;
    if (!(base >= kThinnestShare * d.DamHeight)) return "Плотина слишком узка для расчета МКЭ!";
    if (d.UpLevel <= 0) return "Уровень верхнего бьефа должен быть выше основания плотины!";
    if (d.UpLevel > d.DamHeight) return "Уровень верхнего бьефа выше гребня плотины!";
    if (d.DownLevel < 0) return "Уровень нижнего бьефа не может быть ниже основания плотины!";
    if (d.DownLevel >= d.UpLevel)
        return "Уровень нижнего бьефа не ниже уровня верхнего бьефа: фильтрации через плотину нет!";
    if (d.BodyK <= 0) return "Коэффициент фильтрации тела плотины должен быть больше нуля!";
    if (o.elementSize > kMaxSizeShare * d.DamHeight)
        return "Размер конечного элемента больше половины высоты плотины: такая сетка не передаст сечение!";

    const double thinnest = kThinnestShare * d.DamHeight;
    std::vector<ZoneK> zones{
        {d.BodyK, "Коэффициент фильтрации тела плотины слишком мал по сравнению с другими частями сечения!",
         "Коэффициент фильтрации тела плотины вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"}};
    if (Screened(d)) {
        if (d.ScreenThick <= 0) return "Толщина экрана должна быть больше нуля!";
        if (d.ScreenK <= 0) return "Коэффициент фильтрации экрана должен быть больше нуля!";
        if (d.ScreenThick < thinnest) return "Экран слишком тонок для расчета МКЭ!";
        zones.push_back({d.ScreenK,
                         "Коэффициент фильтрации экрана практически равен нулю по сравнению с телом плотины!",
                         "Коэффициент фильтрации экрана вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"});
    }
    const double t1 = Pervious(d) ? d.Layer1Thick : 0, t2 = Pervious(d) ? d.Layer2Thick : 0;
    if (Pervious(d)) {
        if (t1 < 0 || t2 < 0) return "Толщина слоя основания не может быть отрицательной!";
        if (t1 > 0 && d.Layer1K <= 0) return "Коэффициент фильтрации первого слоя основания должен быть больше нуля!";
        if (t2 > 0 && d.Layer2K <= 0) return "Коэффициент фильтрации второго слоя основания должен быть больше нуля!";
        if ((t1 > 0 && t1 < thinnest) || (t2 > 0 && t2 < thinnest))
            return "Слой основания слишком тонок для расчета МКЭ!";
        if (t1 > 0)
            zones.push_back(
                {d.Layer1K,
                 "Коэффициент фильтрации первого слоя основания практически равен нулю по сравнению с другими частями "
                 "сечения!",
                 "Коэффициент фильтрации первого слоя основания вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"});
        if (t2 > 0)
            zones.push_back(
                {d.Layer2K,
                 "Коэффициент фильтрации второго слоя основания практически равен нулю по сравнению с другими частями "
                 "сечения!",
                 "Коэффициент фильтрации второго слоя основания вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"});
    }
    if (HasBlanket(d)) {
        if (d.BlanketLength <= 0) return "Длина понура должна быть больше нуля!";
        if (d.BlanketThick <= 0) return "Толщина понура должна быть больше нуля!";
        if (d.BlanketK <= 0) return "Коэффициент фильтрации понура должен быть больше нуля!";
        if (d.BlanketThick >= d.DamHeight) return "Понур не может быть толще высоты плотины!";
        if (d.BlanketThick < thinnest) return "Понур слишком тонок для расчета МКЭ!";
        zones.push_back({d.BlanketK,
                         "Коэффициент фильтрации понура практически равен нулю по сравнению с другими частями сечения!",
                         "Коэффициент фильтрации понура вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"});
    }
    if (HasCutoff(d)) {
        if (d.CutoffDepth <= 0) return "Глубина зуба должна быть больше нуля!";
        if (d.CutoffThick <= 0) return "Толщина зуба должна быть больше нуля!";
        if (d.CutoffK <= 0) return "Коэффициент фильтрации зуба должен быть больше нуля!";
        if (d.CutoffDepth > t1 + t2)
            return "Зуб глубже водопроницаемого основания: он должен кончаться не ниже водоупора!";
        if (d.CutoffThick < thinnest) return "Зуб слишком тонок для расчета МКЭ!";
        zones.push_back({d.CutoffK,
                         "Коэффициент фильтрации зуба практически равен нулю по сравнению с другими частями сечения!",
                         "Коэффициент фильтрации зуба вне пределов расчета МКЭ (от 1e-20 до 1e20 м/сут)!"});
    }
    static_assert(kMinPermeability == 1e-20 && kMaxPermeability == 1e20, "the messages state the range");
    for (const ZoneK &z : zones)
        if (z.k < kMinPermeability || z.k > kMaxPermeability) return z.outOfRange;
    double kMax = 0;
    for (const ZoneK &z : zones) kMax = std::max(kMax, z.k);
    for (const ZoneK &z : zones)
        if (z.k * kMaxContrast < kMax) return z.tooSmall;
    return nullptr;
}

}  // namespace fem
