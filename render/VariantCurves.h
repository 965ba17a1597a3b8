// The depression curves of several variants in one picture: the first variant's frame and section,
// the others' curves over it, each in its colour, and a legend.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "render/Section.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

class Plot;

// A variant whose curve is drawn: its dam as stored, its results and its name in the legend.
struct CurveVariant {
    DamParams dam;
    SeepageResults results;
    QString name;
};

// The colour of the curve of variant `index` in the order given; the first is the section's own
// blue. Colours the section and the finite element check do not use (black, lime, purple, orange).
QColor VariantCurveColor(std::size_t index);

// A legend line: the name, the total discharge and the exit height.
QString VariantLegendText(const CurveVariant &variant);

// Draws the curves of every variant but the first (whose section DrawSection draws) over the
// section, dashed, each placed by its upstream toe at the first variant's toe so that the bodies
// line up, a body that differs from the first outlined thin in the same colour; then the legend
// in the upper left corner of the plot area.
void DrawVariantCurves(Plot &plot, const std::vector<CurveVariant> &variants);

// The same as a layer over the section, for the picture window and its saved copies; `variants`
// must outlive the layers.
SectionLayers VariantCurveLayers(const std::vector<CurveVariant> &variants);
