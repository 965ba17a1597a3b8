// Giving a window one size that the user cannot change, on plain and on scaled screens alike.
#pragma once

#include <QSize>

class QWidget;

// Fixes the window at `size`. On a screen of one device pixel per pixel this is setFixedSize. On a
// scaled screen Qt announces a resize step of two device pixels with the window's equal least and
// greatest sizes, and a window manager may take such a window for a full-screen one (jwm does when
// the least size times the step reaches the screen's size); there the greatest size is one pixel
// more, which the window never takes by itself.
void FixWindowSize(QWidget *window, QSize size);
