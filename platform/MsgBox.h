// The program's message box: a warning icon, the text and a single OK button.
#pragma once

#include <QString>

class QWidget;

void ShowWarning(QWidget *parent, const QString &text);
