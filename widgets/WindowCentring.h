// Placing a window, frame included, in the middle of the desktop each time it is shown.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner of a client area of `client` whose frame, the client area grown by
// `frame`, stands in the middle of `desktop`; a frame larger than the desktop starts at its top left.
QPoint CentredClientPos(const QRect &desktop, QSize client, const QMargins &frame);

// Centres a window on its screen's available area at each showing it is given (not at a
// spontaneous one, such as a restore by the window manager). A window's frame is known only once
// a window manager has framed it; until then the frame last seen on a window of the program
// stands in, and the window is placed again once its own frame is known and differs.
class WindowCentring : public QObject {
public:
    static void Install(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowCentring(QWidget *window);
    void Place(const QMargins &frame);
    QWidget *window_;
    QMargins used_;
    bool settling_ = false;
};
