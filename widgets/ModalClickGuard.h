// ModalClickGuard: the second click of a double click that closed a modal window goes nowhere.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QWidget;

// A double click on a button that closes a modal window (the input form's "Выход", the picture
// window's "Закрыть окно") closes it with its first click; the second click would land on
// whatever lies beneath, such as the main window's "Выход из программы". So when a click closes a
// modal window, a press that follows within the double-click interval and distance of that click
// is swallowed, with its release, unless it is on the modal window now active.
class ModalClickGuard : public QObject {
    Q_OBJECT
public:
    // Installs the one guard on the application; later calls do nothing.
    static void Install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ModalClickGuard(QObject *parent) : QObject(parent) {}
    bool SecondHalf(QWidget *widget, QPointF global) const;

    QPointF lastModalRelease_;  // where the last click on a modal window ended, global
    QElapsedTimer sinceModalRelease_;
    QElapsedTimer sinceReleaseHide_;  // runs from a modal window hidden by that click
    QPointF hiddenAt_;
    QPointer<QWidget> swallowedPressTarget_;  // whose release goes with a swallowed press
};
