// The graph component: a widget that shows a plot and redraws its frame when its properties change.
#include "Grfunc.h"

#include <QPainter>

TGrFunction::TGrFunction(QWidget *owner, QSize size) : QWidget(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (size.isValid()) resize(size);
    ClearPicture();
}

TGrFunction::~TGrFunction() = default;

void TGrFunction::SetGrStyle(TGrStyle style) {
    plot_.SetStyle(style);
    plot_.Texts() = StyleTexts(style);
    Redraw();
}

void TGrFunction::SetSetcaShow(bool show) {
    setcaShow_ = show;
    Redraw();
}

void TGrFunction::Redraw() {
    if (setcaShow_)
        DrawFrame();
    else
        ClearPicture();
}

const QImage &TGrFunction::Picture() { return plot_.Picture(); }

void TGrFunction::paintEvent(QPaintEvent *) {
    const QImage &picture = plot_.Picture();
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // On a screen of more pixels than points a picture made for it goes to the screen pixel
        // for pixel; scaled into rect() its rounded size would blur it.
        if (picture.devicePixelRatio() != 1 && PictureFits())
            p.drawImage(QPointF(0, 0), picture);
        else
            p.drawImage(rect(), picture);
    }
    FinishFirstPaint();
}

void TGrFunction::FinishFirstPaint() {
    if (!firstPaint_) return;
    firstPaint_ = false;
    Redraw();
    update();
}

bool TGrFunction::PictureFits() const {
    const QImage &picture = plot_.PictureAsIs();
    return picture.size() == Plot::PixelSizeOf(size(), devicePixelRatioF()) &&
           picture.devicePixelRatio() == devicePixelRatioF();
}

void TGrFunction::CalcLayout() { Synced().CalcLayout(); }

int TGrFunction::Column(double x) const { return plot_.Map().Column(x); }
int TGrFunction::Row(double y) const { return plot_.Map().Row(y); }

void TGrFunction::TextAt(const QString &text, double x, double y) {
    Synced().TextAt(text, x, y);
    update();
}

void TGrFunction::DrawSegment(double x1, double y1, double x2, double y2) {
    Synced().DrawSegment(x1, y1, x2, y2);
    update();
}

void TGrFunction::ClearPicture() {
    Synced().ClearPicture();
    update();
}

void TGrFunction::ClearCanvas() {
    Synced().ClearCanvas();
    update();
}

void TGrFunction::DrawFrame() {
    Synced().DrawFrame();
    update();
}
