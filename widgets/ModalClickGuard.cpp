// The guard against a double click's second half falling through a modal window that closed.
#include "ModalClickGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

void ModalClickGuard::Install() {
    if (!qApp || qApp->findChild<ModalClickGuard *>(QString(), Qt::FindDirectChildrenOnly)) return;
    qApp->installEventFilter(new ModalClickGuard(qApp));
}

namespace {

// A window hidden this long (ms) after a click released on it was closed by that click.
constexpr qint64 kClickClosesWithin = 100;

// The modal window the user is held to now, if `widget` lies in it.
bool InActiveModal(const QWidget *widget) {
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && widget->window() == modal;
}

}  // namespace

bool ModalClickGuard::SecondHalf(QWidget *widget, QPointF global) const {
    if (!sinceReleaseHide_.isValid() || InActiveModal(widget)) return false;
    const QStyleHints *hints = QGuiApplication::styleHints();
    return sinceReleaseHide_.elapsed() <= hints->mouseDoubleClickInterval() &&
           (global - hiddenAt_).manhattanLength() <= hints->mouseDoubleClickDistance();
}

bool ModalClickGuard::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (swallowedPressTarget_ && widget == swallowedPressTarget_) {
            swallowedPressTarget_ = nullptr;
            return true;
        }
        // Seen before the button acts on it, and so before the window it closes hides.
        if (InActiveModal(widget)) {
            lastModalRelease_ = static_cast<QMouseEvent *>(event)->globalPosition();
            sinceModalRelease_.start();
        }
        break;
    case QEvent::Hide:
        // Hidden by the click just released on it, not by a key or from elsewhere.
        if (widget->isWindow() && widget->isModal() && sinceModalRelease_.isValid() &&
            sinceModalRelease_.elapsed() <= kClickClosesWithin) {
            hiddenAt_ = lastModalRelease_;
            sinceReleaseHide_.start();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (SecondHalf(widget, static_cast<QMouseEvent *>(event)->globalPosition())) {
            swallowedPressTarget_ = widget;
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
