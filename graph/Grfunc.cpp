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
    if (setcaShow_) DrawFrame();
    else ClearPicture();
}

const QImage &TGrFunction::Picture() { return plot_.Picture(); }

void TGrFunction::paintEvent(QPaintEvent *) {
    const QImage &picture = plot_.Picture();
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(rect(), picture);
    }
    if (firstPaint_) {
        firstPaint_ = false;
        Redraw();
        update();
    }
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
