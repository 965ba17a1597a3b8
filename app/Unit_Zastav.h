// TZastav: the borderless splash window shown during start-up.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

class TZastav : public QWidget {
    Q_OBJECT
public:
    explicit TZastav(QWidget *owner = nullptr);
    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    // Shows the window and paints it at once, before any message loop runs.
    void ShowNow();
};
