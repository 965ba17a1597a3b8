// The cross-section picture: the frame with the computation's extents and the section over it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"
#include "seepage/SectionGeometry.h"

class Plot;
class QPainter;

// The picture window's design, which the command line's picture follows: a button panel of
// this height above the picture, in a raised panel of this bevel, pixels.
inline constexpr int kButtonPanelHeight = 65;
inline constexpr int kPictureBevel = 3;
// The graph component's size in the window's design, pixels.
inline const QSize kGraphDesignSize(547, 333);

inline constexpr const char *kSectionXCaption = "L, м";
inline constexpr const char *kSectionYCaption = "Отметки Н, м.";

// The picture's size in a picture window whose client area is `window`.
QSize PictureAreaOf(QSize window);

// Sets the plot's window to the computation's extents and blanks its two lower texts.
void SetSectionWindow(Plot &plot, const SeepageResults &res);

// Draws the foundation, dam, screen, cutoff, blanket, water levels, depression curve and the
// three lines of text. Never fails: odd data at worst draw nothing where they make no sense.
void DrawSection(Plot &plot, const DamParams &dam, const SeepageResults &res);

// The chords of the parabola drawn for an unscreened type.
inline constexpr int kParabolaChords = 10;

// The depression curve as the section draws it, from the exit point on the downstream face to
// the water's edge upstream, in the picture's metres of `geometry` (SectionGeometryOf the dam):
// the parabola's chords, or the entry search's trace closed by a chord to the screen. Empty when
// the trace has no point.
std::vector<SectionPoint> DepressionCurve(const DamParams &dam, const SeepageResults &res,
                                          const SectionGeometry &geometry);
// The curve's chords in the canvas' pen, clipped to the plot's window.
void DrawDepressionCurve(Plot &plot, const std::vector<SectionPoint> &curve);

// A line of text of the section and the point of the world it is written at.
struct SectionText {
    QString text;
    double x = 0, y = 0;
};
// The three lines of text that DrawSection writes: the discharges, the curve's heights, the dam type.
std::vector<SectionText> SectionTexts(const DamParams &dam, const SeepageResults &res);

// The smallest picture, at the design's height, in which the section's lines of text are whole;
// the design's size when the extents make no picture or no width up to the limit will do.
inline constexpr int kMaxMinimumPictureWidth = 4000;
QSize SectionMinimumPictureSize(const DamParams &dam, const SeepageResults &res);

QString DischargeLine(const SeepageResults &res);
QString CurveHeightsLine(const SeepageResults &res);

// What an overlay (the finite element check) draws under the section, after the frame, and over
// it; either may be empty.
struct SectionLayers {
    std::function<void(Plot &)> under, over;
};

// The frame and the cross-section as the picture window shows them in a graph component of
// `size` pixels: the one drawing of the window and of the command line.
QImage DrawSectionPicture(const DamParams &dam, const SeepageResults &res, QSize size,
                          const SectionLayers &layers = {});
// The same drawing as vectors on `painter` (an SVG or PDF page), in the pixels of `size`. False
// when nothing could be drawn: the painter is not active, or the raster copy the drawing also
// makes could not be had (no memory for it); the page is then not to be kept.
[[nodiscard]] bool DrawSectionVectors(QPainter &painter, const DamParams &dam, const SeepageResults &res, QSize size,
                                      const SectionLayers &layers = {});
