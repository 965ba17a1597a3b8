// The controls the windows are built of: a flat button with icon and caption that takes no focus,
// a bevelled panel, a group frame with its caption in the border, a dialog border with only a close
// box, and a field that shows a long text whole.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QFrame;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QWidget;

// A fixed-size dialog with a title bar and the close box only.
inline constexpr Qt::WindowFlags kDialogBorder =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A button that never takes the keyboard focus and has no accelerator: operated with the mouse.
QToolButton *NewSpeedButton(QWidget *parent, const char *name, const QString &caption, const char *icon, QSize iconSize,
                            QRect geometry, Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon);

// A raised panel whose caption is not shown; `bevel` is the width of its raised edge.
QFrame *NewPanel(QWidget *parent, const char *name, int bevel);

// A group frame whose caption stands in its top border, the border running at the caption's
// middle height, so that controls placed just below the caption sit inside the frame.
QGroupBox *NewGroupFrame(QWidget *parent, const char *name, const QString &caption);

// Puts a text into a fixed-size field so that the whole of it can be read: the font shrinks as far
// as needed for the text without its leading blanks to fit, though not below 7 pixels, and a text
// that fits even so shows from its first non-blank character. The field's tooltip carries the
// text in full.
void SetFittedText(QLineEdit *edit, const QString &text);
