// TGrFunction: a picture control that plots in world coordinates and draws five kinds of frame.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "imaging/Canvas.h"
#include "render/Plot.h"
#include "render/PlotMap.h"

enum TPointStyle : unsigned char {
    dtPoint,
    dtPixel,
    dtCircle,
    dtCross,
    dtPicet,
    dtSquare,
    dtStar,
    dtTriangle,
    dtTeodolit
};

class TGrFunction : public QWidget {
    Q_OBJECT
public:
    // `size` is the control's size at creation, which gives the first layout and the first
    // picture; the toolkit's default size when it is empty.
    explicit TGrFunction(QWidget *owner = nullptr, QSize size = {});
    ~TGrFunction() override;

    double Xmax() const { return plot_.Map().window.xmax; }
    double Xmin() const { return plot_.Map().window.xmin; }
    double Ymax() const { return plot_.Map().window.ymax; }
    double Ymin() const { return plot_.Map().window.ymin; }
    void SetXmax(double v) { plot_.Window().xmax = v; }
    void SetXmin(double v) { plot_.Window().xmin = v; }
    void SetYmax(double v) { plot_.Window().ymax = v; }
    void SetYmin(double v) { plot_.Window().ymin = v; }

    TGrStyle GrStyle() const { return plot_.Style(); }
    void SetGrStyle(TGrStyle style);

    const QString &Text1() const { return plot_.Texts().text1; }
    const QString &Text2() const { return plot_.Texts().text2; }
    const QString &Xstroca() const { return plot_.Texts().xstroca; }
    const QString &Ystroca() const { return plot_.Texts().ystroca; }
    void SetText1(const QString &t) { plot_.Texts().text1 = t; }
    void SetText2(const QString &t) { plot_.Texts().text2 = t; }
    void SetXstroca(const QString &t) { plot_.Texts().xstroca = t; }
    void SetYstroca(const QString &t) { plot_.Texts().ystroca = t; }

    bool SetcaShow() const { return setcaShow_; }
    void SetSetcaShow(bool show);

    TPointStyle PointStyle() const { return pointStyle_; }
    void SetPointStyle(TPointStyle s) { pointStyle_ = s; }

    void CalcLayout();
    void TextAt(const QString &text, double x, double y);
    void DrawSegment(double x1, double y1, double x2, double y2);
    void ClearPicture();
    void ClearCanvas();
    void DrawFrame();

    TCanvas &Canvas() { return plot_.Canvas(); }
    // The picture with every pending drawing in it.
    const QImage &Picture();
    const GrLayout &Layout() const { return plot_.Map().layout; }
    // The drawing state behind the control, at the control's size.
    Plot &GetPlot() { return Synced(); }
    bool FirstPaintPending() const { return firstPaint_; }
    // What the first paint does, now: something drawn after it is then not erased by it.
    void FinishFirstPaint();
    // Whether the picture is made for the control's size and its screen's pixel density.
    bool PictureFits() const;

    int Column(double x) const;
    int Row(double y) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Redraw();
    Plot &Synced() {
        plot_.SetSize(size());
        plot_.SetPixelRatio(devicePixelRatioF());
        return plot_;
    }

    TPointStyle pointStyle_ = dtPoint;
    bool setcaShow_ = true;
    bool firstPaint_ = true;
    Plot plot_;
};
