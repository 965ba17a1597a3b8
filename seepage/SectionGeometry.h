// Where each part of the cross-section lies, in metres from the body's upstream toe: one place for
// the drawing and the finite element check.
#pragma once

#include <vector>

#include "seepage/DamParams.h"

// A point of the cross-section: x in metres from the body's upstream toe (the x of the depression
// curve's table; the screen and the blanket lie at negative x), y in metres above the ground surface
// (the dam's base); the foundation layers lie at negative y. The picture places the section by
// PictureGeometryOf.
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

    double toeX = 0;           // upstream toe of the dam body, m
    double screenToeX = 0;     // outer toe of the screen: toeX less the screen's horizontal width, m
    double downToeX = 0;       // downstream toe of the dam body, m
    double crestUpX = 0;       // upstream end of the crest, m
    double crestDownX = 0;     // downstream end of the crest, m
    double blanketStartX = 0;  // upstream end of the blanket, m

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

// The section of `dam` with its body's upstream toe at x = 0. Plain arithmetic on the stored values:
// it checks nothing and never fails.
SectionGeometry SectionGeometryOf(const DamParams &dam);

// The picture leaves this share of its width (the computation's PlotXmax) free upstream of the
// structure's upstream end (the blanket's, the screen's or the body's toe).
inline constexpr double kPictureUpstreamMargin = 0.1;

// The same section placed as the picture of width `plotXmax` metres draws it, x from the picture's
// left edge. Each x is summed from the picture's edge, not shifted from SectionGeometryOf's: the
// drawing's lines fall on the pixels they always did.
SectionGeometry PictureGeometryOf(const DamParams &dam, double plotXmax);

// The section as the soil lies, for the finite element check: the screen a band whose thickness
// normal to the slope is ScreenThick, the thickness the formulas read ("Мощность экрана"), where the
// picture draws a band of that horizontal width, √(UpSlope² + 1) times thinner. The body keeps its
// place in `drawn`; the screen's outer toe, and with it the blanket, move upstream. A dam without a
// screen comes back unchanged.
SectionGeometry PhysicalGeometryOf(const SectionGeometry &drawn, const DamParams &dam);
