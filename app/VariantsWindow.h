// VariantsWindow: the window "Варианты", a view of the run's variant history.
#pragma once

#include <QWidget>
#include <vector>

class QPushButton;
class QTableWidget;
class VariantHistory;
struct DamParams;

// What `now` changed against `before`, briefly: "тип 3 → 4; верховой откос 2.5 → 3".
QString DamChangesText(const DamParams &before, const DamParams &now);

class VariantsWindow : public QWidget {
    Q_OBJECT
public:
    VariantsWindow(const VariantHistory &history, QWidget *parent);

    QTableWidget *Table = nullptr;
    QPushButton *RestoreButton = nullptr;
    QPushButton *CompareButton = nullptr;
    QPushButton *ExportButton = nullptr;
    QPushButton *CloseButton = nullptr;

    // Lists the history anew, the shown variant marked and in view.
    void Refresh();
    // The chosen rows' indexes in the history, top to bottom.
    std::vector<int> ChosenRows() const;

    // The table's columns.
    enum Column {
        NumberColumn,
        TimeColumn,
        TypeColumn,
        ChangesColumn,
        FirstResultColumn,
        WarningColumn = 9,
        ColumnCount
    };

signals:
    void RestoreRequested(int index);
    void CompareRequested(const std::vector<int> &rows);
    void ExportRequested(const std::vector<int> &rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateButtons();
    void RestoreChosen();
    const VariantHistory &history_;
};
