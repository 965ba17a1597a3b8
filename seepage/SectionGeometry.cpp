// The cross-section's parts, from the body's upstream toe or placed as the picture places them.
#include "SectionGeometry.h"

#include <cmath>

#include "Seepage.h"

namespace {

// The section whose structure begins upstream at blanketStartX, the screen's outer toe at
// screenToeX and the body at toeX: three anchors, each summed by its caller from its own origin.
SectionGeometry GeometryFrom(const DamParams &d, double blanketStartX, double screenToeX, double toeX) {
    SectionGeometry g;
    g.damType = d.DamType;
    g.screened = IsScreened(d.DamType);
    g.pervious = HasPerviousFoundation(d.DamType);
    g.hasCutoff = HasCutoff(d.DamType);
    g.hasBlanket = HasBlanket(d.DamType);

    g.blanketStartX = blanketStartX;
    g.screenToeX = screenToeX;
    g.toeX = toeX;
    g.downToeX = g.toeX + seepage::BaseWidthPlain(d);
    g.crestUpX = g.toeX + d.DamHeight * d.UpSlope;
    g.crestDownX = g.toeX + d.DamHeight * d.UpSlope + d.CrestWidth;

    g.layer1Bottom = -d.Layer1Thick;
    g.foundationBottom = -(d.Layer1Thick + d.Layer2Thick);

    g.upWaterEdgeX = (g.screened ? g.screenToeX : g.toeX) + d.UpLevel * d.UpSlope;
    g.downWaterEdgeX = g.downToeX - d.DownLevel * d.DownSlope;

    g.body = {{g.toeX, 0}, {g.downToeX, 0}, {g.crestDownX, d.DamHeight}, {g.crestUpX, d.DamHeight}};
    if (g.screened) {
        g.screen = {{g.screenToeX, 0},
                    {g.toeX, 0},
                    {g.crestUpX, d.DamHeight},
                    {g.screenToeX + d.DamHeight * d.UpSlope, d.DamHeight}};
    }
    if (g.hasBlanket) {
        g.blanket = {{g.blanketStartX, 0},
                     {g.screenToeX, 0},
                     {g.screenToeX + d.BlanketThick * d.UpSlope, d.BlanketThick},
                     {g.blanketStartX, d.BlanketThick}};
    }
    if (g.hasCutoff) {
        g.cutoff = {{g.toeX, -d.CutoffDepth},
                    {g.toeX + d.CutoffThick, -d.CutoffDepth},
                    {g.toeX + d.CutoffThick, 0},
                    {g.toeX, 0}};
    }
    return g;
}

}  // namespace

SectionGeometry SectionGeometryOf(const DamParams &d) {
    const double screenToeX = -d.ScreenThick;
    return GeometryFrom(d, screenToeX - d.BlanketLength, screenToeX, 0);
}

SectionGeometry PictureGeometryOf(const DamParams &d, double plotXmax) {
    const double start = kPictureUpstreamMargin * plotXmax;
    return GeometryFrom(d, start, start + d.BlanketLength, start + d.BlanketLength + d.ScreenThick);
}

SectionGeometry PhysicalGeometryOf(const SectionGeometry &drawn, const DamParams &d) {
    if (!drawn.screened) return drawn;
    const double width = d.ScreenThick * std::sqrt(1 + d.UpSlope * d.UpSlope);
    const double screenToeX = drawn.toeX - width;
    return GeometryFrom(d, screenToeX - d.BlanketLength, screenToeX, drawn.toeX);
}
