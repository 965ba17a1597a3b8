// PlotTexts: the four texts of a plot's frame, and those each frame style starts with.
#pragma once

#include <QString>

#include "render/PlotMap.h"

struct PlotTexts {
    QString text1, text2, xstroca, ystroca;
};

// The four texts a style starts with.
PlotTexts StyleTexts(TGrStyle style);
