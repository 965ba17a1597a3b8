// The plot's picture, clipped segments and texts in world coordinates.
#include "Plot.h"

#include <algorithm>

#include "render/Clip.h"
#include "render/Frame.h"

Plot::Plot(QSize size) : size_(size), texts_(StyleTexts(grFunction)), canvas_(&picture_) {}

void Plot::CalcLayout() { map_.Recompute(style_, size_.width(), size_.height()); }

void Plot::TextAt(const QString &text, double x, double y) {
    const QPoint at = TextPlace(x, y);
    canvas_.TextOut(at.x(), at.y(), text);
}

QPoint Plot::TextPlace(double x, double y) {
    CalcLayout();
    return {map_.Column(x), TruncInt(static_cast<double>(map_.Row(y)) - 8)};
}

TFont Plot::TextFont() const {
    TFont font = canvas_.Font;
    font.Name = QStringLiteral("Arial Cyr");
    font.Bold = true;
    font.Italic = false;
    font.Size = size_.height() / 75 + 3;
    return font;
}

void Plot::DrawSegment(double x1, double y1, double x2, double y2) {
    CalcLayout();
    const std::optional<PixelSegment> s = ClipSegment(map_, x1, y1, x2, y2);
    if (!s) return;
    canvas_.Polyline(s->c1, s->r1, s->c2, s->r2);
}

const QImage &Plot::Picture() {
    canvas_.Flush();
    return picture_;
}

QSize Plot::PixelSizeOf(QSize size, double ratio) {
    const QSize at{std::max(size.width(), 1), std::max(size.height(), 1)};
    if (ratio == 1) return at;
    return {std::max(qRound(at.width() * ratio), 1), std::max(qRound(at.height() * ratio), 1)};
}

void Plot::NewPicture() {
    canvas_.Flush();
    picture_ = QImage(PixelSizeOf(size_, pixelRatio_), QImage::Format_RGB32);
    if (pixelRatio_ != 1) {
        picture_.setDevicePixelRatio(pixelRatio_);
        // The size in pixels of the size rounds to whole device pixels, which a fill of the
        // size may miss at the edge.
        picture_.fill(Qt::white);
    }
    // 96 dots per inch, so that a font of 8 points is 11 pixels high on every machine.
    picture_.setDotsPerMeterX(3780);
    picture_.setDotsPerMeterY(3780);
    canvas_.SetPicture(&picture_);
    canvas_.Pen = TPen{};
    canvas_.Brush = TBrush{};
    canvas_.Font = TFont{};
}

void Plot::ClearPicture() {
    NewPicture();
    ClearCanvas();
    CalcLayout();
}

void Plot::ClearCanvas() {
    canvas_.Pen.Color = Qt::white;
    canvas_.Brush.Color = Qt::white;
    canvas_.FillRect(0, 0, size_.width(), size_.height());
    canvas_.Pen.Color = Qt::black;
}

void Plot::DrawFrame() {
    ClearPicture();
    canvas_.Font = TextFont();
    canvas_.Pen.Color = Qt::black;
    canvas_.Brush.Color = Qt::white;
    canvas_.Pen.Width = 1;
    DrawPlotFrame(canvas_, map_, style_, texts_, size_);
}
