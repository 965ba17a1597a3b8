// The warning box, titled with the application's name as the old platform's was.
#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>

void ShowWarning(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}
