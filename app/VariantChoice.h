// The question which of a file's several dams becomes the current one.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A modal list of the file's dams, the first chosen; returns the index chosen, or -1 when the
// user cancelled.
int ChooseVariant(QWidget *parent, const QString &path, const QStringList &rows);
