// The program's message boxes: an icon, the text and a single OK button.
#pragma once

#include <QString>

class QWidget;

// The box the program shows for a refused action or refused data.
void ShowWarning(QWidget *parent, const QString &text);
// The box of the general error handler, for an error that ended an operation.
void ShowError(QWidget *parent, const QString &text);
