// The cross-section on the graph component: the frame of an opening and the render core's drawing.
#pragma once

#include "render/Section.h"

class TGrFunction;

// Gives the component the extents of the computation and draws its frame, as the picture
// window does on each opening.
void PrepareSectionFrame(TGrFunction &graph, const SeepageResults &res);

// The render core's cross-section drawn on the component's picture.
void DrawSection(TGrFunction &graph, const DamParams &dam, const SeepageResults &res);
