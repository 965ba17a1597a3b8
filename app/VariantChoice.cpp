// The list of a file's dams to choose the current one from.
#include "VariantChoice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Runs the dialog modally on the stack, so the label, list and buttons it parents go with it on
// return; the caller gets the list's current row, or -1 for a cancel.
int ChooseVariant(QWidget *parent, const QString &path, const QStringList &rows) {
    QDialog dialog(parent);
    dialog.setObjectName("VariantChoice");
    dialog.setWindowTitle(QStringLiteral("Открыть варианты"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("В файле «%1» вариантов: %2. Выбранный станет текущим, "
                                            "остальные войдут в список вариантов.")
                                 .arg(path)
                                 .arg(rows.size()),
                             &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *list = new QListWidget(&dialog);
    list->setObjectName("VariantList");
    list->addItems(rows);
    // Starting on the first row means pressing Открыть at once picks index 0; with an empty list
    // no row becomes current, so an accept returns -1 just as a cancel does.
    list->setCurrentRow(0);
    layout->addWidget(list, 1);
    auto *box = new QDialogButtonBox(&dialog);
    box->addButton(QStringLiteral("Открыть"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The double click has already made the clicked row current, so accepting here returns that
    // row.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(560, 320);
    list->setFocus();
    // Any end but accept, closing the window included, counts as a cancel.
    if (dialog.exec() != QDialog::Accepted) return -1;
    return list->currentRow();
}
