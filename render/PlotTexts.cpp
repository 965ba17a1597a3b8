// The texts each frame style starts with, as the design gives them.
#include "PlotTexts.h"

namespace {

struct StyleTextSet {
    const char *text1, *text2, *xstroca, *ystroca;
};

// The rows follow the order of the TGrStyle values: function, frame, map, space, line. Frame and
// map therefore share the second and third rows.
const StyleTextSet kStyleTexts[] = {
    {"Рис.1. Зависимость Y от X", "Вторая строка текста", "Ось X", "Ось Y"},
    {"П Л А Н", "Комментарий", "1:2000", "Зарбек Т.Т."},
    {"П Л А Н", "Комментарий", "1:2000", "Зарбек Т.Т."},
    {"Комментарий", "Рис.1. Название", "Подпись", "Шапка"},
    {"Комментарий 1", "Комментарий 2", "Масштаб", "Название рисунка"},
};

}  // namespace

PlotTexts StyleTexts(TGrStyle style) {
    // A value beyond grline falls back to the function style's row, so the index never leaves the
    // table.
    const StyleTextSet &t = kStyleTexts[style <= grline ? style : grFunction];
    return {QString::fromUtf8(t.text1), QString::fromUtf8(t.text2), QString::fromUtf8(t.xstroca),
            QString::fromUtf8(t.ystroca)};
}
