// Message boxes titled with the application's name, so that the user sees which program speaks.
#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {

void ShowBox(QWidget *parent, QMessageBox::Icon icon, const QString &text) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

void ShowWarning(QWidget *parent, const QString &text) { ShowBox(parent, QMessageBox::Warning, text); }
void ShowError(QWidget *parent, const QString &text) { ShowBox(parent, QMessageBox::Critical, text); }
