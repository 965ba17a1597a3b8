// Drives a modal window from a timer, the way a user would answer it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

template <class T>
void WhenModal(std::function<void(T *)> fn, int tries = 300) {
    QTimer::singleShot(10, [=] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            fn(w);
            return;
        }
        if (tries)
            WhenModal<T>(fn, tries - 1);
        else if (auto *m = QApplication::activeModalWidget())
            m->close();
    });
}

// Answers the next message box with OK and keeps its text and icon.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

inline void AnswerNextBox(BoxSeen *seen) {
    WhenModal<QMessageBox>([seen](QMessageBox *box) {
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
}

// Answers with OK any message box that opens while `action` runs; the box's text and icon, or an
// empty text when none opened. The watch ends with the action, so that no later box is taken,
// and a box that was not expected is closed rather than left waiting.
inline BoxSeen BoxDuring(const std::function<void()> &action) {
    BoxSeen seen;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = static_cast<int>(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start();
    action();
    return seen;
}
