// The finite element check drawn over the cross-section: its phreatic line dashed, the flow net's
// labelled equipotentials and flow lines, the exit gradient's peak, a legend, and one more line of
// text with its discharges.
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
// must never be mistaken for the closed-form curve. The net's two families differ in hue and in
// lightness, so that they stay apart on a grey printer too.
inline const QColor kFemPhreaticColor(230, 90, 0);
inline const QColor kFemEquipotentialColor(200, 30, 60);
inline const QColor kFemFlowLineColor(0, 150, 170);
inline const QColor kFemExitMarkColor(160, 0, 160);
inline constexpr int kFemEquipotentialWidth = 2;
inline constexpr int kFemFlowLineWidth = 1;

// What the legend shows, each with the texts both drawings write.
enum class FemLegendItem { Equipotential, FlowLine, Phreatic, ExitGradient };
struct FemLegendEntry {
    FemLegendItem item;
    QString text;
};
// The entries the overlay has: flow lines and the exit gradient only when it carries them.
std::vector<FemLegendEntry> FemLegend(const FemOverlay &overlay);

// An equipotential's label: its head, m, two decimals.
QString FemHeadLabel(double head);
// "i = 0.43".
QString FemExitGradientLabel(double gradient);
// The equipotentials to label: for each head the longest of its lines (a head may fall apart into
// several pieces), in the order of the overlay.
std::vector<const FemLine *> FemLabelledEquipotentials(const FemOverlay &overlay);

// A line in the canvas' pen, in the picture's metres, dashed by its length in pixels rather than
// segment by segment.
void DashedPolyline(Plot &plot, const std::vector<SectionPoint> &line);

// The equipotentials and flow lines: drawn before the section, so that its lines stay on top of
// them. The overlay's lines are placed where the picture places the section of `dam`.
void DrawFemBackdrop(Plot &plot, const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay);
// The phreatic line of the check, the equipotentials' labels, the exit gradient's mark, the
// legend and the line of text, drawn after the section.
void DrawFemLines(Plot &plot, const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay);

// "Проверка МКЭ: Qo = … м3/сут. (на … % больше, чем по формулам)  Qт = …  Qосн = …  Yo = … ±… м"
// (the resolution of Yo when the check gives one).
QString FemDischargeLine(const SeepageResults &res, const FemOverlay &overlay);

// The check as layers under and over the section, for the picture and its vector copies.
SectionLayers FemLayers(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay);

// DrawSectionPicture with the check over it.
QImage DrawSectionPictureWithFem(const DamParams &dam, const SeepageResults &res, const FemOverlay &overlay,
                                 QSize size);
