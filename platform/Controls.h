// Stand-ins for the old platform's speed button, bevelled panel and dialog border.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QFrame;
class QToolButton;
class QWidget;

// A fixed-size dialog with a title bar and the close box only.
inline constexpr Qt::WindowFlags kDialogBorder = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A button that never takes the keyboard focus and has no accelerator: operated with the mouse.
QToolButton *NewSpeedButton(QWidget *parent, const char *name, const QString &caption, const char *icon,
                            QSize iconSize, QRect geometry,
                            Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon);

// A raised panel whose caption is not shown; `bevel` is the width of its raised edge.
QFrame *NewPanel(QWidget *parent, const char *name, int bevel);
