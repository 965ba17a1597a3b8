// The cross-section drawing of the last computation, over the graph component's frame.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "input/DamParams.h"
#include "seepage/Seepage.h"

class TGrFunction;

// Gives the component the extents of the computation and draws its frame, as the picture
// window does on each opening.
void PrepareSectionFrame(TGrFunction &graph, const SeepageResults &res);

// Draws the foundation, dam, screen, cutoff, blanket, water levels, depression curve and the
// three lines of text. Never fails: odd data at worst draw nothing where they make no sense.
void DrawSection(TGrFunction &graph, const DamParams &dam, const SeepageResults &res);

QString DischargeLine(const SeepageResults &res);
QString CurveHeightsLine(const SeepageResults &res);

// The picture of a window of `windowSize` (client area) drawn without a display: the frame and
// the cross-section as the picture window shows them after its first tick.
QImage RenderSectionPicture(const DamParams &dam, const SeepageResults &res, QSize windowSize);
