// Centring windows on the desktop with the window manager's frame taken into account.
#include "WindowCentring.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The frame that the window manager last put around a window of the program; none before that.
QMargins lastFrame;

QMargins FrameOf(const QWidget *window) {
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

}  // namespace

QPoint CentredClientPos(const QRect &desktop, QSize client, const QMargins &frame) {
    const QSize outer = client.grownBy(frame);
    // A window larger than the desktop keeps its title bar and left edge on it, where it can be
    // moved from; what does not fit hangs out to the right and below.
    const QPoint frameTopLeft(desktop.x() + std::max((desktop.width() - outer.width()) / 2, 0),
                              desktop.y() + std::max((desktop.height() - outer.height()) / 2, 0));
    return frameTopLeft + QPoint(frame.left(), frame.top());
}

void WindowCentring::Install(QWidget *window) { window->installEventFilter(new WindowCentring(window)); }

WindowCentring::WindowCentring(QWidget *window) : QObject(window), window_(window) {}

void WindowCentring::Place(const QMargins &frame) {
    const QScreen *screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    used_ = frame;
    window_->setGeometry(QRect(CentredClientPos(screen->availableGeometry(), window_->size(), frame), window_->size()));
}

bool WindowCentring::eventFilter(QObject *watched, QEvent *event) {
    if (watched != window_) return false;
    switch (event->type()) {
    case QEvent::Show:
        if (!static_cast<QShowEvent *>(event)->spontaneous()) {
            const QMargins own = FrameOf(window_);
            Place(own.isNull() ? lastFrame : own);
            settling_ = true;
        }
        break;
    case QEvent::Hide: settling_ = false; break;
    // The window manager frames a window after it is mapped; Qt learns the frame by the time the
    // window is moved into it or activated.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        if (settling_ && window_->isVisible()) {
            const QMargins own = FrameOf(window_);
            if (!own.isNull()) {
                settling_ = false;
                lastFrame = own;
                if (own != used_) Place(own);
            }
        }
        break;
    default: break;
    }
    return false;
}
