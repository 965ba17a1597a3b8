// The main window's variants: editing the current data, the history, restore, undo and redo,
// comparison, export, a file of several dams, and the question on closing.
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <memory>

#include "app/ComparisonWindow.h"
#include "app/VariantChoice.h"
#include "app/VariantsWindow.h"
#include "datafiles/DamFile.h"
#include "input/Vvod.h"
#include "seepage/DamInput.h"
#include "seepage/Plausibility.h"
#include "text/Captions.h"
#include "widgets/FileListTexts.h"
#include "widgets/MsgBox.h"

namespace {

// Gives the current wall-clock time as hours, minutes and seconds, for example 14:05:09, with no
// date; it stamps each variant added to the history.
std::string Now() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(); }

}  // namespace

// Adds the four variant actions below a separator in the given menu. Undo and Redo start disabled
// because the history has no target yet; ShowVariants sets them after each computation or restore.
void TForm1::BuildVariantActions(QMenu *calc) {
    calc->addSeparator();
    EditAction = calc->addAction(QStringLiteral("&Изменить данные…"), this, &TForm1::EditDataClick);
    EditAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    VariantsAction = calc->addAction(QStringLiteral("В&арианты…"), this, &TForm1::VariantsClick);
    VariantsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    UndoAction = calc->addAction(QStringLiteral("Предыдущий &вариант"), this, &TForm1::UndoVariant);
    UndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction = calc->addAction(QStringLiteral("Следующий в&ариант"), this, &TForm1::RedoVariant);
    RedoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    UndoAction->setEnabled(false);
    RedoAction->setEnabled(false);
}

// Builds a key sequence from the pressed combination and compares it with the shortcut of each
// variant action. An action that is missing or disabled never matches, so Ctrl+Z with nothing to
// undo gives false.
bool TForm1::IsVariantKey(const QKeyEvent &key) const {
    const QKeySequence pressed(key.keyCombination());
    for (const QAction *action : {EditAction, VariantsAction, UndoAction, RedoAction})
        if (action && action->isEnabled() && action->shortcut() == pressed) return true;
    return false;
}

// When the form exists and some input was already accepted, the form is first filled with that
// input as typed. Otherwise SpeedButton2Click opens the form as it stands.
void TForm1::EditDataClick() {
    if (Form2 && lastEntered_) Form2->EditValues(*lastEntered_);
    SpeedButton2Click();
}

void TForm1::ComputeInput(const DamParams &entered) {
    // Set before computing, so even a failed computation keeps what was typed for the next edit.
    lastEntered_ = entered;
    // A copy taken before Compute, so the history records the data as stored and not as the
    // computation may leave them.
    const DamParams stored = dam_;
    // Cleared first, so that it reads true afterwards only when this Compute succeeded, not an
    // earlier one.
    state_.CalcDone = false;
    Compute();
    // A success adds a new row with the current plausibility text and time. A failure calls Detach
    // instead, and ShowVariants then updates undo and redo from the history.
    if (state_.CalcDone)
        history_.Add(entered, stored, res_, PlausibilityText().toStdString(), Now());
    else
        history_.Detach();
    ShowVariants();
}

// The same stored data computed again give the same results: a restore adds no row.
bool TForm1::RestoreVariant(int index) {
    // An index outside the history returns false and changes nothing.
    if (index < 0 || index >= history_.Size()) return false;
    // Taken by value, so the variant stays intact while the history is changed below.
    const Variant v = history_.Rows()[std::size_t(index)];
    dam_ = v.stored;
    inputAccepted_ = true;
    // The typed data become the last accepted input, so a following EditDataClick offers what was
    // entered for this variant.
    lastEntered_ = v.entered;
    state_.CalcDone = false;
    Compute();
    // On success only the history's current index moves and no row is added. On failure Detach is
    // called; the return value tells the caller which case happened.
    if (state_.CalcDone)
        history_.SetCurrent(index);
    else
        history_.Detach();
    ShowVariants();
    return state_.CalcDone;
}

void TForm1::UndoVariant() {
    // UndoTarget and RedoTarget give an index only when there is a variant to go to; otherwise
    // these calls do nothing.
    if (const auto target = history_.UndoTarget()) RestoreVariant(*target);
}

void TForm1::RedoVariant() {
    if (const auto target = history_.RedoTarget()) RestoreVariant(*target);
}

void TForm1::ShowVariants() {
    // Each action is enabled exactly when the history reports a target for it.
    UndoAction->setEnabled(history_.UndoTarget().has_value());
    RedoAction->setEnabled(history_.RedoTarget().has_value());
    if (variantsView_) variantsView_->Refresh();
}

void TForm1::VariantsClick() {
    // The window is made on first use with the main window as parent and then reused. Its three
    // requests are connected only at creation, so they are never connected twice.
    if (!variantsView_) {
        variantsView_ = new VariantsWindow(history_, this);
        connect(variantsView_, &VariantsWindow::RestoreRequested, this, &TForm1::RestoreVariant);
        connect(variantsView_, &VariantsWindow::CompareRequested, this, &TForm1::CompareVariants);
        connect(variantsView_, &VariantsWindow::ExportRequested, this, &TForm1::ExportVariantsClick);
    }
    // Refreshed, shown, raised and activated on every call, so a hidden or buried window comes to
    // the front with current rows.
    variantsView_->Refresh();
    variantsView_->show();
    variantsView_->raise();
    variantsView_->activateWindow();
}

void TForm1::CompareVariants(const std::vector<int> &rows) {
    std::vector<Variant> chosen;
    // Out-of-range indexes are skipped. For example, rows {0, 7} with five variants leave one row,
    // which gets the warning below.
    for (int i : rows)
        if (i >= 0 && i < history_.Size()) chosen.push_back(history_.Rows()[std::size_t(i)]);
    if (chosen.size() < 2) {
        // The warning and the comparison window are parented to the variants window when it
        // exists, otherwise to the main window.
        ShowWarning(variantsView_ ? static_cast<QWidget *>(variantsView_) : this,
                    QStringLiteral("Для сравнения выберите два варианта или больше!"));
        return;
    }
    // Modal through exec. The window lives on the stack and is destroyed on return.
    ComparisonWindow window(chosen, state_, variantsView_ ? static_cast<QWidget *>(variantsView_) : this);
    window.exec();
}

bool TForm1::ExportVariants(const QString &path, const std::vector<int> &rows) {
    std::vector<DamParams> dams;
    // An empty row list means every variant. Out-of-range indexes are skipped, and an index given
    // twice is written twice.
    if (rows.empty())
        for (const Variant &v : history_.Rows()) dams.push_back(v.entered);
    for (int i : rows)
        if (i >= 0 && i < history_.Size()) dams.push_back(history_.Rows()[std::size_t(i)].entered);
    // Reached with a non-empty list whose indexes all fell outside the history, or with an empty
    // history.
    if (dams.empty()) {
        ShowWarning(this, QStringLiteral("Вариантов нет: сохранять нечего!"));
        return false;
    }
    return WriteDamText(path, DamFileText(dams), QStringLiteral("Не удалось сохранить варианты в файл «%1»: %2!"));
}

bool TForm1::ExportVariantsClick(const std::vector<int> &rows) {
    // An empty history is refused before any dialog is shown.
    if (history_.Size() == 0) {
        ShowWarning(this, QStringLiteral("Вариантов нет: сохранять нечего!"));
        return false;
    }
    // A non-native save dialog starts in the last dam folder with Varianty.csv proposed. The csv
    // suffix is added when the typed name has none.
    QFileDialog dialog(this, QStringLiteral("Сохранить варианты"), damFolder_);
    dialog.setObjectName("SaveVariantsDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Данные плотины (*.csv)"), QStringLiteral("Все файлы (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FileListTexts::Install(&dialog);
    dialog.selectFile(QStringLiteral("Varianty.csv"));
    // Cancel gives false. closeEvent relies on that false to keep the main window open.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // The folder is kept for the next dialog of the run.
    damFolder_ = dialog.directory().absolutePath();
    return ExportVariants(dialog.selectedFiles().first(), rows);
}

// Every dam of the file is checked first, so that a refused one changes nothing; each is then
// computed on its own and enters the history in the file's order, and the chosen one is restored.
bool TForm1::OpenDamFileRows(const QString &path, const std::string &systemPath, const std::vector<DamFileRow> &rows) {
    std::vector<DamParams> checked;
    QStringList items;
    for (const DamFileRow &row : rows) {
        DamParams dam = row.dam;
        // Runs on a copy, so row.dam stays as read. The first refused row stops everything with
        // its line and message, before the recent list or the history changes.
        const InputCheck check = CompleteAndValidate(dam);
        if (check != InputCheck::Ok) {
            ShowWarning(this, QStringLiteral("Данные плотины из файла «%1» не приняты: строка %2: %3")
                                  .arg(path)
                                  .arg(row.line)
                                  .arg(QString::fromUtf8(InputCheckMessage(check))));
            return false;
        }
        checked.push_back(dam);
        // The first row is described by its type number and caption (type 1 uses
        // kDamTypeCaptions[0]). Each later row is described by DamChangesText against the first
        // row, ending with "(к строке N)" where N is the first row's line.
        const int type = DamTypeNumber(dam.DamType);
        items << QStringLiteral("Строка %1: %2")
                     .arg(row.line)
                     .arg(checked.size() == 1 ? QStringLiteral("тип %1 — %2")
                                                    .arg(type)
                                                    .arg(QString::fromUtf8(kDamTypeCaptions[std::size_t(type - 1)]))
                                              : DamChangesText(checked.front(), dam) +
                                                    QStringLiteral(" (к строке %1)").arg(rows.front().line));
    }
    const int chosen = ChooseVariant(this, path, items);
    // A negative index means the choice was cancelled. The recent list, history and shown data
    // then stay as they were.
    if (chosen < 0) return false;
    RememberFile(path, systemPath);
    QStringList failed;
    int chosenIndex = -1;
    // Each row is computed on its own copy with its own results, apart from dam_ and res_. A
    // SeepageError leaves that row out of the history and is collected for one warning at the end.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        DamParams computed = checked[i];
        SeepageResults results;
        try {
            ::Compute(computed, results);
        } catch (const SeepageError &e) {
            failed << QStringLiteral("строка %1: %2").arg(rows[i].line).arg(QString::fromUtf8(e.what()));
            continue;
        }
        // Add returns the history index of the new row. The chosen row's index is kept for the
        // restore below.
        const int index =
            history_.Add(rows[i].dam, checked[i], results, PlausibilityWarning(computed, &results), Now());
        if (int(i) == chosen) chosenIndex = index;
    }
    inputAccepted_ = true;
    damFile_ = path;
    // The file and the checked data of the chosen row are remembered, while the form is offered
    // that row as it was read.
    damFileDam_ = checked[std::size_t(chosen)];
    if (Form2) Form2->OfferValues(rows[std::size_t(chosen)].dam);
    // When the chosen row computed, restoring it makes it current and shows its results. When it
    // failed, its checked data are stored and go through ComputeInput.
    if (chosenIndex >= 0) {
        RestoreVariant(chosenIndex);
    } else {
        // Its fault is shown as any computation's is.
        dam_ = checked[std::size_t(chosen)];
        ComputeInput(rows[std::size_t(chosen)].dam);
    }
    // True is returned even when some rows failed, because the file was opened and the chosen row
    // shown.
    if (!failed.isEmpty())
        ShowWarning(
            this,
            QStringLiteral("Не вошли в список вариантов (ошибка расчета): %1").arg(failed.join(QStringLiteral("; "))));
    return true;
}

void TForm1::closeEvent(QCloseEvent *event) {
    // The question is asked only with more than one variant. Yes exports all variants through the
    // save dialog. Cancel, Escape, or Yes followed by a cancelled or failed export ignores the
    // event, so the window stays open. No closes without saving.
    if (history_.Size() > 1) {
        QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                        QStringLiteral("Сохранить варианты?"), QMessageBox::NoButton, this);
        box.setObjectName("SaveVariantsQuestion");
        QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
        QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == cancel || (box.clickedButton() == yes && !ExportVariantsClick({}))) {
            event->ignore();
            return;
        }
    }
    // The variants window is closed with the main window before the base handling runs.
    if (variantsView_) variantsView_->close();
    QWidget::closeEvent(event);
}
