// Where each part of the cross-section lies, in the picture's world coordinates: one place for the
// drawing and the finite element check.
#pragma once

#include <vector>

#include "seepage/DamParams.h"

// A point of the cross-section: x in metres from the picture's left edge, y in metres above the
// ground surface (the dam's base); the foundation layers lie at negative y.
struct SectionPoint {
    double x = 0;
    double y = 0;
};

// A closed outline, counter-clockwise, without the first point repeated; empty when absent.
using SectionPolygon = std::vector<SectionPoint>;

struct SectionGeometry {
    DamType damType = DamType::None;
    bool screened = false;    // a screen on the upstream slope (types 2, 5, 6, 7)
    bool pervious = false;    // foundation layers are drawn under the dam (types 3 to 7)
    bool hasCutoff = false;   // types 4 and 7
    bool hasBlanket = false;  // type 6

    double toeX = 0;        // upstream toe of the dam body, m
    double screenToeX = 0;  // outer toe of the screen: toeX less the screen's horizontal width, m
    double downToeX = 0;    // downstream toe of the dam body, m
    double crestUpX = 0;    // upstream end of the crest, m
    double crestDownX = 0;  // downstream end of the crest, m
    double blanketStartX = 0;  // upstream end of the blanket, 0.1 of the picture's width, m

    double layer1Bottom = 0;      // y of the bottom of the first foundation layer, m
    double foundationBottom = 0;  // y of the bottom of the second layer (the impervious base), m

    // Where the headwater line meets the outer upstream face (the screen's for screened types) and
    // where the tailwater line meets the downstream face, m.
    double upWaterEdgeX = 0;
    double downWaterEdgeX = 0;

    SectionPolygon body;     // trapezoid: upstream toe, crest ends, downstream toe
    SectionPolygon screen;   // band of horizontal width ScreenThick along the upstream slope
    SectionPolygon blanket;  // band on the ground whose top ends on the screen's outer face
    SectionPolygon cutoff;   // rectangle hanging under the body's upstream toe
};

// The geometry the picture draws for `dam` in a picture `plotXmax` metres wide (the computation's
// PlotXmax). Plain arithmetic on the stored values: it checks nothing and never fails.
SectionGeometry SectionGeometryOf(const DamParams &dam, double plotXmax);
