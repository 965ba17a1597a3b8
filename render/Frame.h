// DrawPlotFrame: the axes, grids, tick labels and texts of the five frame styles.
#pragma once

#include <QSize>

#include "imaging/Canvas.h"
#include "render/PlotMap.h"
#include "render/PlotTexts.h"

// Draws the frame of `style` for a picture of `size` laid out by `map`, in the canvas' current
// font (whose size the map style changes and leaves bold at its normal size).
void DrawPlotFrame(TCanvas &canvas, const PlotMap &map, TGrStyle style, const PlotTexts &texts, QSize size);
