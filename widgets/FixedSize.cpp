// A fixed window size whose size hints no window manager reads as a full-screen request.
#include "FixedSize.h"

#include <QWidget>

void FixWindowSize(QWidget *window, QSize size) {
    if (window->devicePixelRatioF() == 1) {
        window->setFixedSize(size);
        return;
    }
    window->setMinimumSize(size);
    window->setMaximumSize(size + QSize(1, 1));
    window->resize(size);
}
