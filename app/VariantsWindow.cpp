// The variants window: one row a variant, what changed, the results, and the buttons that use them.
#include "VariantsWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/VariantHistory.h"
#include "platform/NumText.h"
#include "text/Captions.h"
#include "text/InputCaptions.h"

namespace {

// The results under the short names the picture writes them with, in the main window's order.
const char *const kResultHeaders[5] = {"Yo, м", "Yн, м", "Qт, м3/сут.", "Qосн, м3/сут.", "Qo, м3/сут."};
// A discharge of a clay dam reads 0.000 at three decimals: it keeps this many significant digits.
constexpr int kSmallValueDigits = 4;

// The full-precision text, used in tooltips and in the change descriptions.
QString Full(double v) { return QString::fromStdString(numtext::FullText(v)); }

// The table's short form of a result; each result cell carries Full() of the same value as its
// tooltip.
QString ResultText(double v) { return QString::fromStdString(numtext::FixedOrSignificant(v, 3, kSmallValueDigits)); }

// Builds "name: value unit", and leaves out the space and unit when the input has no unit.
QString InputLine(const DamParams &dam, int n) {
    const std::string unit = InputUnit(n);
    return QString::fromStdString(InputName(n)) + QStringLiteral(": ") +
           Full(dam.*kInputFields[std::size_t(n)].member) +
           (unit.empty() ? QString() : QStringLiteral(" ") + QString::fromStdString(unit));
}

QString TypeCaption(DamType type) {
    const int n = DamTypeNumber(type);
    // kDamTypeCaptions is indexed from type number 1; a type IsKnownType rejects shows only its
    // number.
    return IsKnownType(type) ? QString::fromUtf8(kDamTypeCaptions[std::size_t(n - 1)]) : QString::number(n);
}

// Every input the variant's type uses, a line each, under its type.
QString InputsTip(const DamParams &dam) {
    // The type's caption is the tooltip's first line, followed by one line for each input that
    // type shows.
    QStringList lines{TypeCaption(dam.DamType)};
    for (int n = 0; n < kInputCount; ++n)
        if (FieldVisibleForType(n + 1, dam.DamType)) lines << InputLine(dam, n);
    return lines.join(QLatin1Char('\n'));
}

// The inputs under short names, so that a row's changes fit on its line; the tooltip has the
// form's labels.
const char *const kShortNames[kInputCount] = {
    "гребень", "высота",   "верховой откос", "низовой откос", "верхний бьеф", "нижний бьеф", "K тела",
    "экран",   "K экрана", "понур",          "длина понура",  "K понура",     "слой 1",      "K слоя 1",
    "слой 2",  "K слоя 2", "глубина зуба",   "зуб",           "K зуба"};

QString ChangesText(const VariantHistory &history, int index) {
    // Row 0 has no row above it; callers pass an index inside the history.
    if (index == 0) return QStringLiteral("первый вариант");
    const Variant &v = history.Rows()[std::size_t(index)];
    // The changes are taken against the row above in list order, even when the variant was made
    // from another one.
    QString text = DamChangesText(history.Rows()[std::size_t(index - 1)].stored, v.stored);
    // Made after steps back: the row above is not where it came from, and Ctrl+Z goes there.
    if (v.base >= 0 && v.base != index - 1)
        text = QStringLiteral("из №%1; ").arg(history.Rows()[std::size_t(v.base)].number) + text;
    return text;
}

QTableWidgetItem *Cell(const QString &text, const QString &tip = {}) {
    auto *item = new QTableWidgetItem(text);
    // Leaving out ItemIsEditable keeps every cell read-only, independent of the table's edit
    // triggers.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (!tip.isEmpty()) item->setToolTip(tip);
    return item;
}

}  // namespace

QString DamChangesText(const DamParams &before, const DamParams &now) {
    const VariantHistory::Changes changes = DamChanges(before, now);
    QStringList parts;
    if (changes.type)
        parts << QStringLiteral("тип %1 → %2").arg(DamTypeNumber(before.DamType)).arg(DamTypeNumber(now.DamType));
    for (int n : changes.inputs) {
        const double DamParams::*member = kInputFields[std::size_t(n)].member;
        // An input the old type did not use shows "—" instead of its stored value, which that type
        // left unused.
        const QString was = FieldVisibleForType(n + 1, before.DamType) ? Full(before.*member) : QStringLiteral("—");
        parts << QStringLiteral("%1 %2 → %3").arg(QString::fromUtf8(kShortNames[n]), was, Full(now.*member));
    }
    // An empty list of changes reads "без изменений"; otherwise the parts are joined with "; ".
    return parts.isEmpty() ? QStringLiteral("без изменений") : parts.join(QStringLiteral("; "));
}

VariantsWindow::VariantsWindow(const VariantHistory &history, QWidget *parent)
    : QWidget(parent, Qt::Window), history_(history) {
    setObjectName("VariantsWindow");
    setWindowTitle(QStringLiteral("Варианты"));
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("Двойной щелчок или Enter — восстановить вариант; Ctrl или Shift с щелчком "
                                           "— выбрать несколько для сравнения."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    // The column count comes from the Column enum, with WarningColumn fixed after the five result
    // columns.
    Table = new QTableWidget(0, ColumnCount, this);
    Table->setObjectName("VariantsTable");
    QStringList headers{QStringLiteral("№"), QStringLiteral("Время"), QStringLiteral("Тип"),
                        QStringLiteral("Изменения к предыдущему")};
    for (const char *h : kResultHeaders) headers << QString::fromUtf8(h);
    headers << QStringLiteral("Предупреждение");
    Table->setHorizontalHeaderLabels(headers);
    // The five result headers, starting at FirstResultColumn, get the full captions of
    // kShownResults as tooltips.
    for (int i = 0; i < 5; ++i)
        Table->horizontalHeaderItem(FirstResultColumn + i)
            ->setToolTip(QString::fromUtf8(kShownResults[std::size_t(i)].caption));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->setWordWrap(false);
    // Word wrap is off, so a single line of text plus 6 pixels is enough for each row.
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    Table->horizontalHeader()->setSectionResizeMode(ChangesColumn, QHeaderView::Stretch);
    // The filter catches Enter and Esc on the table before it handles them itself.
    Table->installEventFilter(this);
    layout->addWidget(Table, 1);

    auto *buttons = new QHBoxLayout;
    RestoreButton = new QPushButton(QStringLiteral("Восстановить"), this);
    RestoreButton->setObjectName("RestoreButton");
    RestoreButton->setToolTip(QStringLiteral("Сделать выбранный вариант текущим: его данные, расчет и рисунок"));
    CompareButton = new QPushButton(QStringLiteral("Сравнить…"), this);
    CompareButton->setObjectName("CompareButton");
    CompareButton->setToolTip(QStringLiteral("Выбранные варианты рядом, с отличиями от первого в процентах"));
    ExportButton = new QPushButton(QStringLiteral("Сохранить…"), this);
    ExportButton->setObjectName("ExportButton");
    ExportButton->setToolTip(QStringLiteral("Выбранные варианты (или все) в один файл пакетного расчета"));
    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setObjectName("CloseButton");
    // With auto-default off, no button becomes the default merely by taking focus, so Enter is
    // left to the table's filter.
    for (QPushButton *b : {RestoreButton, CompareButton, ExportButton, CloseButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // The stretch at position 3 (after Restore, Compare and Export) pushes Close to the right
    // edge.
    buttons->insertStretch(3);
    layout->addLayout(buttons);

    connect(RestoreButton, &QPushButton::clicked, this, &VariantsWindow::RestoreChosen);
    // Compare and export only emit the chosen rows; whoever receives the signal acts on them.
    connect(CompareButton, &QPushButton::clicked, this, [this] { emit CompareRequested(ChosenRows()); });
    connect(ExportButton, &QPushButton::clicked, this, [this] { emit ExportRequested(ChosenRows()); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // A double click emits a restore for that row whatever else is selected.
    connect(Table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit RestoreRequested(row); });
    connect(Table, &QTableWidget::itemSelectionChanged, this, &VariantsWindow::UpdateButtons);
    resize(1100, 360);
    // The table is filled once here; afterwards whoever changes the history must call Refresh().
    Refresh();
}

void VariantsWindow::Refresh() {
    // The selection is saved first because setting new items replaces the old ones and their
    // selection.
    const std::vector<int> chosen = ChosenRows();
    // Setting the row count adds or drops rows to match the history before every row is filled
    // again.
    Table->setRowCount(history_.Size());
    for (int i = 0; i < history_.Size(); ++i) {
        const Variant &v = history_.Rows()[std::size_t(i)];
        const bool current = i == history_.Current();
        const QString tip = InputsTip(v.stored);
        Table->setItem(i, NumberColumn,
                       Cell((current ? QStringLiteral("▶ ") : QString()) + QString::number(v.number),
                            current ? QStringLiteral("Текущий вариант") : QString()));
        Table->setItem(i, TimeColumn, Cell(QString::fromStdString(v.time), tip));
        Table->setItem(i, TypeColumn,
                       Cell(QString::number(DamTypeNumber(v.stored.DamType)), TypeCaption(v.stored.DamType)));
        Table->setItem(i, ChangesColumn, Cell(ChangesText(history_, i), tip));
        for (int r = 0; r < 5; ++r) {
            const double value = v.results.*kShownResults[std::size_t(r)].member;
            QTableWidgetItem *item = Cell(ResultText(value), Full(value));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Table->setItem(i, FirstResultColumn + r, item);
        }
        QTableWidgetItem *warning = Cell(QString::fromStdString(v.warning), QString::fromStdString(v.warning));
        if (!v.warning.empty()) warning->setForeground(QColor(138, 28, 0));
        Table->setItem(i, WarningColumn, warning);
        // The current row is made bold across every column, and every other row is set back to
        // normal weight.
        for (int c = 0; c < ColumnCount; ++c) {
            QFont font = Table->item(i, c)->font();
            font.setBold(current);
            Table->item(i, c)->setFont(font);
        }
    }
    // Stretch mode is set again after the fit to contents so the changes column takes the
    // remaining width.
    Table->resizeColumnsToContents();
    Table->horizontalHeader()->setSectionResizeMode(ChangesColumn, QHeaderView::Stretch);
    Table->clearSelection();
    // Rows that no longer exist in the history are skipped when the selection is restored.
    for (int i : chosen)
        if (i < history_.Size()) Table->selectRow(i);
    if (history_.Current() >= 0) {
        // NoUpdate moves the current cell to the shown variant without changing the restored
        // selection.
        Table->setCurrentCell(history_.Current(), NumberColumn, QItemSelectionModel::NoUpdate);
        Table->scrollToItem(Table->item(history_.Current(), NumberColumn));
    }
    UpdateButtons();
}

std::vector<int> VariantsWindow::ChosenRows() const {
    std::vector<int> rows;
    for (int i = 0; i < Table->rowCount(); ++i)
        if (Table->item(i, NumberColumn) && Table->item(i, NumberColumn)->isSelected()) rows.push_back(i);
    return rows;
}

void VariantsWindow::UpdateButtons() {
    const std::size_t chosen = ChosenRows().size();
    // Restore needs exactly one row and compare at least two; export needs only a non-empty
    // history, and its label says whether it saves the selection or everything.
    RestoreButton->setEnabled(chosen == 1);
    CompareButton->setEnabled(chosen >= 2);
    ExportButton->setEnabled(history_.Size() > 0);
    ExportButton->setText(chosen > 0 ? QStringLiteral("Сохранить выбранные…") : QStringLiteral("Сохранить все…"));
}

void VariantsWindow::RestoreChosen() {
    const std::vector<int> rows = ChosenRows();
    // Enter or the button does nothing unless exactly one row is chosen.
    if (rows.size() == 1) emit RestoreRequested(rows.front());
}

// Enter restores the chosen row, as a double click does; Esc closes the window.
bool VariantsWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the keypad's Enter both restore.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RestoreChosen();
            // Returning true consumes the key, so the table does not also move its current row.
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    // Every other event goes on to the base class.
    return QWidget::eventFilter(watched, event);
}
