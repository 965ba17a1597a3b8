// Plot: a picture with a world window, a frame style and four texts, drawn in world coordinates.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include "imaging/Canvas.h"
#include "render/PlotMap.h"
#include "render/PlotTexts.h"


// The drawing state of the graph component without any window: the component and the command
// line draw through it alike. Its size is the size it lays out and clears for; the picture keeps
// its own size until it is cleared, as a control's bitmap does when the control is resized.
class Plot {
public:
    explicit Plot(QSize size = {});
    Plot(const Plot &) = delete;
    Plot &operator=(const Plot &) = delete;

    QSize Size() const { return size_; }
    void SetSize(QSize size) { size_ = size; }
    // Device pixels per pixel of the size: the next picture has that many more pixels each way and
    // is drawn on in the pixels of the size, so that it is sharp on such a screen.
    double PixelRatio() const { return pixelRatio_; }
    void SetPixelRatio(double ratio) { pixelRatio_ = ratio > 0 ? ratio : 1; }
    // The device pixels of a picture of `size` at `ratio`.
    static QSize PixelSizeOf(QSize size, double ratio);

    PlotWindow &Window() { return map_.window; }
    const PlotMap &Map() const { return map_; }
    TGrStyle Style() const { return style_; }
    void SetStyle(TGrStyle style) { style_ = style; }
    PlotTexts &Texts() { return texts_; }
    const PlotTexts &Texts() const { return texts_; }

    void CalcLayout();
    // Text whose top-left corner lies 8 pixels above the point (x, y) of the window.
    void TextAt(const QString &text, double x, double y);
    // Where TextAt writes a text at the world point (x, y): the pixel of its top left corner.
    QPoint TextPlace(double x, double y);
    // The font DrawFrame leaves on the canvas for the texts written after it, at the plot's size.
    TFont TextFont() const;
    // The segment clipped to the window, in the canvas pen; a clipped segment of length zero
    // marks nothing.
    void DrawSegment(double x1, double y1, double x2, double y2);
    // A new white picture of the current size, with the canvas state reset and the layout anew.
    void ClearPicture();
    // The current picture painted white over the current size.
    void ClearCanvas();
    // A cleared picture with the frame of the style.
    void DrawFrame();

    TCanvas &Canvas() { return canvas_; }
    // The picture with every pending drawing in it.
    const QImage &Picture();
    // The picture as it stands, drawings pending in the painter perhaps not yet in it.
    const QImage &PictureAsIs() const { return picture_; }

private:
    void NewPicture();

    QSize size_;
    double pixelRatio_ = 1;
    PlotMap map_;
    TGrStyle style_ = grFunction;
    PlotTexts texts_;
    QImage picture_;
    TCanvas canvas_;
};
