// PlotMap: the world window of a plot and the pixel layout that maps it onto a picture.
#pragma once

enum TGrStyle : unsigned char { grFunction, grFrame, grMap, grSpace, grline };

// The layout of the plot area in pixels, recomputed from the size, the window and the style.
struct GrLayout {
    double CellWidth = 0;
    double CellHeight = 0;
    int AreaLeft = 0;
    int AreaBottom = 0;
    int AreaRight = 0;
    int AreaTop = 0;
    int StepX = 0;
    int StepY = 0;
    double ScaleX = 0;
    double ScaleY = 0;
};

// The world coordinates shown (metres, for the cross-section).
struct PlotWindow {
    double xmin = 0, xmax = 100, ymin = 0, ymax = 100;
    bool Valid() const { return xmax > xmin && ymax > ymin; }
};

// World to pixel mapping: x grows to the right from AreaLeft, y upward from AreaBottom; the pixel
// is the truncation toward zero of the exact position.
struct PlotMap {
    PlotWindow window;
    GrLayout layout;

    int Column(double x) const;
    int Row(double y) const;
    // Recomputes the layout for a picture of width × height pixels in `style`. A window that is
    // not valid keeps the layout it has. The map style fixes the x scale to the y scale and
    // moves xmax to fit.
    void Recompute(TGrStyle style, int width, int height);
};

// Truncation toward zero into a 32-bit integer; values beyond its range are held at its ends
// and a NaN gives 0, so that odd data can never make a drawing fail.
int TruncInt(double v);
