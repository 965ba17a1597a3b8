// The finite element check drawn over the cross-section: its phreatic line dashed, the flow net's
// equipotentials thin and light, and one more line of text with its discharges.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/FemOverlay.h"
#include "seepage/Seepage.h"
#include "render/Section.h"

class Plot;

// Colours the section's drawing does not use (it has black, blue, lime and purple): the check
// must never be mistaken for the closed-form curve.
inline const QColor kFemPhreaticColor(230, 90, 0);
inline const QColor kFemEquipotentialColor(240, 185, 145);

// A line in the canvas' pen, in the picture's metres, dashed by its length in pixels rather than
// segment by segment.
void DashedPolyline(Plot &plot, const std::vector<SectionPoint> &line);

// The equipotentials: drawn before the section, so that its lines stay on top of them. The
// overlay's lines are placed where the picture places the section of `dam`.
void DrawFemBackdrop(Plot &plot, const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay);
// The phreatic line of the check and its line of text, drawn after the section.
void DrawFemLines(Plot &plot, const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay);

// "МКЭ: Qo = … м3/сут. (… % к формулам)  Qт = …  Qосн = …  Yo = … м".
QString FemDischargeLine(const SeepageResults &res, const FemOverlay &overlay);

// The check as layers under and over the section, for the picture and its vector copies.
SectionLayers FemLayers(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay);

// DrawSectionPicture with the check over it.
QImage DrawSectionPictureWithFem(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay,
                                 QSize size);
