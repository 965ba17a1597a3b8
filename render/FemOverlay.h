// The finite element check drawn over the cross-section: its phreatic line dashed, the flow net's
// equipotentials thin and light, and one more line of text with its discharges.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/SectionGeometry.h"
#include "seepage/Seepage.h"
#include "render/Section.h"

namespace fem {
struct FemResult;
}
class Plot;

// Colours the section's drawing does not use (it has black, blue, lime and purple): the check
// must never be mistaken for the closed-form curve.
inline const QColor kFemPhreaticColor(230, 90, 0);
inline const QColor kFemEquipotentialColor(240, 185, 145);

// Equipotentials at tenths of the head drop.
inline constexpr int kFemEquipotentialDivisions = 10;

// What the overlay draws, kept apart from the check's mesh and field so that it is small to hold.
struct FemOverlay {
    std::vector<SectionPoint> phreatic;
    std::vector<std::vector<SectionPoint>> equipotentials;
    double QBody = 0, QFound = 0, QTotal = 0, ExitHeight = 0;
};

FemOverlay FemOverlayOf(const fem::FemResult &result);

// A line in the canvas' pen, dashed by its length in pixels rather than segment by segment.
void DashedPolyline(Plot &plot, const std::vector<SectionPoint> &line);

// The equipotentials: drawn before the section, so that its lines stay on top of them.
void DrawFemBackdrop(Plot &plot, const FemOverlay &overlay);
// The phreatic line of the check and its line of text, drawn after the section.
void DrawFemLines(Plot &plot, const SeepageResults &res, const FemOverlay &overlay);

// "МКЭ: Qo = … м3/сут. (… % к формулам)  Qт = …  Qосн = …  Yo = … м".
QString FemDischargeLine(const SeepageResults &res, const FemOverlay &overlay);

// The check as layers under and over the section, for the picture and its vector copies.
SectionLayers FemLayers(const SeepageResults &res, const FemOverlay &overlay);

// DrawSectionPicture with the check over it.
QImage DrawSectionPictureWithFem(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay,
                                 QSize size);
