// The plausibility check of a dam's inputs and results, in the order the inputs are listed.
#include "Plausibility.h"

#include <cmath>

namespace {

// The computation writes kZeroGuard in place of a zero it divides by, and the dam keeps it: such a
// value was zero as entered.
bool NotPositive(double v) { return v <= 0 || v == kZeroGuard; }

struct Findings {
    std::vector<std::string> list;
    void Add(bool bad, const char *what) {
        if (bad) list.emplace_back(what);
    }
};

}  // namespace

std::vector<std::string> PlausibilityFindings(const DamParams &d, const SeepageResults *results) {
    Findings f;
    for (const InputField &field : kInputFields) {
        if (!std::isfinite(d.*field.member)) {
            f.list.emplace_back("исходные данные содержат недопустимое число");
            return f.list;
        }
    }
    const DamType type = d.DamType;
    f.Add(d.CrestWidth < 0, "ширина гребня отрицательна");
    f.Add(NotPositive(d.DamHeight), "высота плотины не больше нуля");
    f.Add(d.UpSlope < 0, "заложение верхового откоса отрицательно");
    f.Add(d.DownSlope < 0, "заложение низового откоса отрицательно");
    f.Add(NotPositive(d.UpLevel), "верхний бьеф не выше основания плотины");
    f.Add(d.UpLevel > d.DamHeight && d.DamHeight > 0, "верхний бьеф выше гребня плотины");
    f.Add(d.DownLevel < 0, "нижний бьеф ниже основания плотины");
    f.Add(d.DownLevel >= d.UpLevel && d.UpLevel > 0, "нижний бьеф не ниже верхнего: воде некуда течь");
    f.Add(NotPositive(d.BodyK), "коэффициент фильтрации тела плотины не больше нуля");
    if (IsScreened(type)) {
        f.Add(NotPositive(d.ScreenThick), "мощность экрана не больше нуля");
        f.Add(NotPositive(d.ScreenK), "коэффициент фильтрации экрана не больше нуля");
    }
    if (HasBlanket(type)) {
        f.Add(NotPositive(d.BlanketThick), "мощность понура не больше нуля");
        f.Add(d.BlanketLength < 0, "длина понура отрицательна");
        f.Add(d.BlanketK < 0, "коэффициент фильтрации понура отрицателен");
    }
    if (HasPerviousFoundation(type)) {
        f.Add(d.Layer1Thick < 0, "мощность первого слоя основания отрицательна");
        f.Add(d.Layer2Thick < 0, "мощность второго слоя основания отрицательна");
        f.Add(NotPositive(d.Layer1Thick) && NotPositive(d.Layer2Thick),
              "у водопроницаемого основания нет ни одного слоя: мощности обоих слоев равны нулю");
        f.Add(!NotPositive(d.Layer1Thick) && NotPositive(d.Layer1K),
              "коэффициент фильтрации первого слоя основания не больше нуля");
        f.Add(!NotPositive(d.Layer2Thick) && NotPositive(d.Layer2K),
              "коэффициент фильтрации второго слоя основания не больше нуля");
    }
    if (HasCutoff(type)) {
        f.Add(NotPositive(d.CutoffDepth), "глубина зуба не больше нуля");
        f.Add(NotPositive(d.CutoffThick), "мощность зуба не больше нуля");
        f.Add(d.CutoffK < 0, "коэффициент фильтрации зуба отрицателен");
    }
    if (results) {
        const SeepageResults &r = *results;
        const std::pair<double, const char *> shown[] = {
            {r.ExitHeight, "выход кривой на низовой откос"},
            {r.EntryHeight, "выход кривой на верховой откос"},
            {r.QBody, "расход через тело плотины"},
            {r.QFound, "расход под телом плотины"},
            {r.QTotal, "общий расход"},
        };
        for (const auto &[value, what] : shown) {
            if (!std::isfinite(value))
                f.list.push_back(std::string(what) + " не является числом");
            else if (value < 0)
                f.list.push_back(std::string(what) + " получился отрицательным");
        }
    }
    return f.list;
}

std::string PlausibilityText(const std::vector<std::string> &findings) {
    if (findings.empty()) return {};
    std::string text = "Результаты не имеют физического смысла: ";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        if (i) text += "; ";
        text += findings[i];
    }
    text += '.';
    return text;
}
