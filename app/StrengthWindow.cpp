// The strength window: choices above, the table below; the check runs on the pool while the
// formulas' gradients are shown, and a change of a choice redraws the table at once.
#include "StrengthWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/VariantHistory.h"
#include "platform/NumText.h"
#include "widgets/DecimalSpinBox.h"

namespace {

// Interval in ms at which the progress timer calls ShowSource, so the source label shows the
// running check's stage about five times a second.
constexpr int kProgressMs = 200;
// The window's least first size, px.
constexpr int kLeastWidth = 760;
// The floor for the first height: FitTheTable never sizes the window below it, even when the
// screen offers less room.
constexpr int kLeastHeight = 480;
// Room kept on the screen for the title bar and the frame that the window manager adds, px.
constexpr int kWindowFrameAllowance = 48;
// Background of a row whose criterion fails; kFailingText colours that row's verdict cell and the
// summary of a failing check.
const QColor kFailingRow(255, 215, 215);
const QColor kFailingText(170, 0, 0);
const QColor kPassingText(0, 110, 0);
const QColor kUncheckedText(110, 110, 110);

// The order of the table's cells; ColCount sizes the table and the per-row cell array in
// Recompute.
enum Column { ColName, ColGradient, ColCritical, ColAllowable, ColMargin, ColVerdict, ColCount };

// A value that is not finite stands for "no value" and shows as a dash; a finite one goes through
// numtext::FixedOrSignificant.
QString Number(double value) {
    if (!std::isfinite(value)) return QStringLiteral("—");
    return QString::fromStdString(numtext::FixedOrSignificant(value, 3, 3));
}

// The margin as the engineer reads it: how much the allowable value exceeds the gradient found.
QString Margin(double margin) {
    if (!std::isfinite(margin)) return QStringLiteral("—");
    // The margin is a fraction: 0.25 is passed to the formatter as 25 and, being positive, gets a
    // "+" before it and " %" after it. Zero and negative margins get no sign added here.
    const QString percent = QString::fromStdString(numtext::FixedOrSignificant(margin * 100, 0, 2));
    return (margin > 0 ? QStringLiteral("+") : QString()) + percent + QStringLiteral(" %");
}

// "тело плотины" as a caption of its own: "Тело плотины".
QString Caption(const char *text) {
    QString caption = QString::fromUtf8(text);
    // Only the first character is raised; the rest of the text is left as it is, and an empty text
    // stays empty.
    if (!caption.isEmpty()) caption[0] = caption[0].toUpper();
    return caption;
}

// Where a local gradient is largest, for the engineer to find it on the picture's mark.
QString Where(const StrengthRow &row) {
    // A gradient that is not known, or has no place, adds nothing, so the name cell shows the
    // caption alone.
    if (!row.known || !row.placed) return {};
    return QStringLiteral(", x = %1 м").arg(QString::fromStdString(numtext::FixedOrSignificant(row.at, 1, 3)));
}

}  // namespace

// When the remembered dam matches, the choices and any check outcome are kept. Otherwise,
// including the first call when no dam is remembered yet, the options return to the new dam's
// defaults and the outcome is dropped, so a later StartCheck runs afresh.
void StrengthMemory::Follow(const DamParams &current) {
    if (dam && SameDam(*dam, current)) return;
    dam = current;
    options = DefaultStrengthOptions(current);
    check.reset();
}

StrengthWindow::StrengthWindow(const DamParams &dam, const AppState &state, StrengthMemory &memory, QWidget *parent)
    : QDialog(parent), dam_(dam), state_(state), memory_(memory) {
    setObjectName("StrengthWindow");
    setWindowTitle(QStringLiteral("Фильтрационная прочность"));
    // Must come before BuildChoices, which fills every box and field from memory_.options.
    memory_.Follow(dam_);
    // This becomes the dialog's layout. BuildChoices and BuildResult fetch it through layout() and
    // cast it, so it must exist before they run; their order puts the choices above the table.
    auto *layout = new QVBoxLayout(this);
    BuildChoices();
    BuildResult();
    ProgressTimer = new QTimer(this);
    ProgressTimer->setInterval(kProgressMs);
    connect(ProgressTimer, &QTimer::timeout, this, &StrengthWindow::ShowSource);
    // Fills the table from the remembered options. It uses the formula gradients unless a
    // successful check is remembered for this dam.
    Recompute();
    ShowSource();
    // Makes the size hints reflect the filled table before FitTheTable reads them.
    layout->activate();
    FitTheTable();
}

StrengthWindow::~StrengthWindow() = default;

// The table's first height is a guess of the toolkit's that shows some seven rows: the window
// grows, as far as the screen allows, until every row of the table shows without scrolling.
void StrengthWindow::FitTheTable() {
    // The window is never narrower than kLeastWidth.
    const int width = std::max(sizeHint().width(), kLeastWidth);
    // The height the layout asks for while the table keeps its own, toolkit-guessed height.
    const int withGuess = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    // The height the table needs to show every row: both frame edges, the column header, and the
    // total height of all rows (the vertical header's length, counted even though it is hidden).
    const int tableNeeds = 2 * Table->frameWidth() + Table->horizontalHeader()->sizeHint().height() +
                           Table->verticalHeader()->length();
    // Only a shortfall is added. For example, with a guess of 400, a table hint of 190 and a need
    // of 310, the height becomes 520; a table that already fits adds 0.
    const int height = withGuess + std::max(0, tableNeeds - Table->sizeHint().height());
    // The screen's usable height less the frame allowance. The clamp on the next line takes the
    // smaller of the wanted height and this limit, then the larger of that and kLeastHeight, so on
    // a screen giving only 352 px the window still gets 480.
    const int screenHeight = screen()->availableGeometry().height() - kWindowFrameAllowance;
    resize(width, std::max(kLeastHeight, std::min(height, screenHeight)));
}

void StrengthWindow::BuildChoices() {
    auto *choices = new QHBoxLayout;
    // Relies on the constructor having set a QVBoxLayout on the dialog.
    static_cast<QVBoxLayout *>(layout())->addLayout(choices);

    auto *soils = new QGroupBox(QStringLiteral("Грунты зон"), this);
    auto *grid = new QGridLayout(soils);
    grid->addWidget(new QLabel(QStringLiteral("Зона"), soils), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Грунт"), soils), 0, 1);
    auto *criticalCaption = new QLabel(QStringLiteral("Iкр свой"), soils);
    criticalCaption->setToolTip(QStringLiteral("Критический средний градиент, если он известен для этого грунта; "
                                               "пусто — по таблице"));
    grid->addWidget(criticalCaption, 0, 2);
    // A zone the section lacks (a foundation layer of no thickness) gets no row in the check: none
    // here either.
    int row = 1;
    // Row 0 holds the captions, so the zones start at row 1.
    for (SoilZone zone : SoilZonesOf(dam_)) {
        // The zone's integer value indexes the per-zone arrays of the options.
        const int z = static_cast<int>(zone);
        grid->addWidget(new QLabel(Caption(SoilZoneName(zone)), soils), row, 0);
        auto *box = new QComboBox(soils);
        box->setObjectName(QStringLiteral("soil-") + QString::fromLatin1(SoilZoneKey(zone)));
        for (const SoilClassRow &soil : SoilClasses())
            box->addItem(QString::fromUtf8(soil.name), static_cast<int>(soil.soil));
        // The box is set before any signal is connected, so filling it from memory triggers no
        // recompute.
        box->setCurrentIndex(box->findData(static_cast<int>(memory_.options.soil[z])));
        grid->addWidget(box, row, 1);
        auto *critical = new QLineEdit(soils);
        critical->setObjectName(QStringLiteral("critical-") + QString::fromLatin1(SoilZoneKey(zone)));
        // A value of zero or less means "use the table's", so the field stays empty and its
        // placeholder shows the table value.
        if (memory_.options.criticalAverage[z] > 0) critical->setText(Number(memory_.options.criticalAverage[z]));
        critical->setMaximumWidth(90);
        grid->addWidget(critical, row, 2);
        SoilBoxes[zone] = box;
        CriticalEdits[zone] = critical;
        // Both of the zone's controls go through ChoicesChanged, which rereads every zone, not
        // just this one.
        connect(box, &QComboBox::currentIndexChanged, this, &StrengthWindow::ChoicesChanged);
        // textEdited fires only for the user's typing, not for setText, so neither the filling
        // above nor Recompute's placeholders loop back here.
        connect(critical, &QLineEdit::textEdited, this, &StrengthWindow::ChoicesChanged);
        ++row;
    }
    // The stretch row below the last zone keeps the zone rows packed at the top of the group.
    grid->setRowStretch(row, 1);
    // The soils group and the structure group share the row's width 3 to 2.
    choices->addWidget(soils, 3);

    auto *structure = new QGroupBox(QStringLiteral("Сооружение"), this);
    auto *form = new QFormLayout(structure);
    StructureClassBox = new QComboBox(structure);
    StructureClassBox->setObjectName("StructureClass");
    for (const StructureClassRow &row : StructureClasses()) {
        StructureClassBox->addItem(QString::fromUtf8(row.roman), row.number);
        // Each class's tooltip shows its reliability factor.
        StructureClassBox->setItemData(StructureClassBox->count() - 1,
                                       QStringLiteral("γn = ") + Number(row.reliability), Qt::ToolTipRole);
    }
    const int chosenClass = StructureClassBox->findData(memory_.options.structureClass);
    // When the remembered class is not in the list, the box keeps its first item on display while
    // the options keep the remembered class, as the comment below the group describes.
    if (chosenClass >= 0) StructureClassBox->setCurrentIndex(chosenClass);
    form->addRow(QStringLiteral("Класс сооружения:"), StructureClassBox);
    SafetyFactorBox = new DecimalSpinBox(state_.DecimalComma, structure);
    SafetyFactorBox->setObjectName("SafetyFactor");
    SafetyFactorBox->setRange(kMinSafetyFactor, kMaxSafetyFactor);
    SafetyFactorBox->setDecimals(2);
    SafetyFactorBox->setSingleStep(0.5);
    // Set before valueChanged is connected, so this triggers no recompute; a factor of zero or
    // less leaves the spin box at its own value.
    if (memory_.options.safetyFactor > 0) SafetyFactorBox->setValue(memory_.options.safetyFactor);
    form->addRow(QStringLiteral("Коэффициент запаса по выпору:"), SafetyFactorBox);
    CriticalHeaveEdit = new QLineEdit(structure);
    CriticalHeaveEdit->setObjectName("CriticalHeave");
    CriticalHeaveEdit->setToolTip(QStringLiteral("Критический градиент выпора, если он известен; пусто — по плотности "
                                                 "частиц и пористости грунта у выхода потока"));
    if (memory_.options.criticalHeave > 0) CriticalHeaveEdit->setText(Number(memory_.options.criticalHeave));
    form->addRow(QStringLiteral("Iкр выпора свой:"), CriticalHeaveEdit);
    choices->addWidget(structure, 2);
    // Each writes its own choice only, so that a default the boxes cannot show stays the default
    // until the user picks a value.
    connect(StructureClassBox, &QComboBox::currentIndexChanged, this, [this] {
        memory_.options.structureClass = StructureClassBox->currentData().toInt();
        Recompute();
    });
    connect(SafetyFactorBox, &QDoubleSpinBox::valueChanged, this, [this](double factor) {
        memory_.options.safetyFactor = factor;
        Recompute();
    });
    // The heave field goes through ChoicesChanged, which marks it when unreadable and rereads it
    // together with the zone fields.
    connect(CriticalHeaveEdit, &QLineEdit::textEdited, this, &StrengthWindow::ChoicesChanged);
}

void StrengthWindow::BuildResult() {
    // The same QVBoxLayout the constructor set, placed below the choices added by BuildChoices.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *status = new QHBoxLayout;
    SourceLabel = new QLabel(this);
    SourceLabel->setObjectName("GradientSource");
    SourceLabel->setWordWrap(true);
    status->addWidget(SourceLabel, 1);
    CheckProgress = new QProgressBar(this);
    CheckProgress->setObjectName("CheckProgress");
    CheckProgress->setRange(0, 0);  // busy: the check cannot say how far it is from its end
    CheckProgress->setTextVisible(false);
    CheckProgress->setMaximumWidth(160);
    CheckProgress->hide();
    status->addWidget(CheckProgress);
    layout->addLayout(status);

    // Starts with no rows; Recompute sets the row count each time.
    Table = new QTableWidget(0, ColCount, this);
    Table->setObjectName("StrengthTable");
    Table->setHorizontalHeaderLabels({QStringLiteral("Зона, критерий"), QStringLiteral("Градиент"),
                                      QStringLiteral("Критический"), QStringLiteral("Допустимый"),
                                      QStringLiteral("Запас"), QStringLiteral("Прочность")});
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->verticalHeader()->hide();
    // The name column takes the spare width; the number columns fit their contents.
    Table->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    for (int c = ColGradient; c < ColCount; ++c)
        Table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Stretch 1 gives the table all spare height, which is what lets FitTheTable grow the window
    // for it.
    layout->addWidget(Table, 1);

    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName("StrengthSummary");
    SummaryLabel->setWordWrap(true);
    QFont bold = SummaryLabel->font();
    bold.setBold(true);
    SummaryLabel->setFont(bold);
    layout->addWidget(SummaryLabel);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setObjectName("CloseButton");
    // Keeps Enter in a field from pressing Close.
    CloseButton->setAutoDefault(false);
    // Close ends in done, which also stops a running check.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
}

std::optional<double> StrengthWindow::ReadCritical(const QLineEdit *edit) {
    // Surrounding spaces are ignored. An empty field gives 0.0, which the options read as "use the
    // table's value".
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return 0.0;
    QString dotted = text;
    // A comma is taken as the decimal point whatever the locale, so "1,5" reads as 1.5.
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> value = numtext::StrToFloatC(dotted.toStdString());
    // The negated form also rejects NaN, whose comparisons are all false. Zero, negatives and
    // values above kMaxCriticalGradient are unreadable too: typing "0" marks the field rather than
    // meaning "the table's".
    if (!value || !(*value > 0 && *value <= kMaxCriticalGradient)) return std::nullopt;
    return value;
}

// An unreadable critical value is marked and left out, the table's value standing in for it:
// a half-typed number must not make the table jump.
void StrengthWindow::ChoicesChanged() {
    StrengthOptions &options = memory_.options;
    // Paints an unreadable field pink and clears the mark otherwise. It stores 0 for an unreadable
    // value, so the table's value stands in until the text reads.
    auto readInto = [](QLineEdit *edit, double &into) {
        const std::optional<double> value = ReadCritical(edit);
        edit->setStyleSheet(value ? QString() : QStringLiteral("QLineEdit { background: #ffd7d7; }"));
        into = value.value_or(0.0);
    };
    // Every zone is reread on any change, so the options always match all the fields.
    for (const auto &[zone, box] : SoilBoxes) {
        const int z = static_cast<int>(zone);
        options.soil[z] = static_cast<SoilClass>(box->currentData().toInt());
        readInto(CriticalEdits.at(zone), options.criticalAverage[z]);
    }
    readInto(CriticalHeaveEdit, options.criticalHeave);
    Recompute();
}

void StrengthWindow::Recompute() {
    // The table's values stand grey in the empty fields: what the user's value would replace.
    for (const auto &[zone, box] : SoilBoxes)
        CriticalEdits.at(zone)->setPlaceholderText(
            Number(SoilClassOf(memory_.options.soil[static_cast<int>(zone)]).criticalAverage));
    // Only a successful check supplies gradients; a failed or absent one falls back to the
    // formulas.
    const bool fromCheck = memory_.check && memory_.check->ok;
    const SeepageGradients gradients = fromCheck ? memory_.check->gradients : FormulaGradients(dam_);
    // The heave placeholder uses the soil of the zone where the flow leaves, which depends on the
    // gradients just chosen.
    CriticalHeaveEdit->setPlaceholderText(
        Number(HeaveCritical(memory_.options.soil[static_cast<int>(ExitSoilZone(dam_, gradients))])));
    // Kept in shown_ so that Shown() returns exactly what the table displays.
    shown_ = CheckStrength(dam_, gradients, memory_.options);

    // Every cell gets a new item below; setItem deletes the item it replaces.
    Table->setRowCount(static_cast<int>(shown_.rows.size()));
    for (int r = 0; r < Table->rowCount(); ++r) {
        const StrengthRow &row = shown_.rows[std::size_t(r)];
        const QString cells[ColCount] = {QString::fromStdString(row.name), Number(row.gradient),
                                         Number(row.critical),             Number(row.allowable),
                                         Margin(row.margin),
                                         !row.known ? QStringLiteral("не проверена")
                                         : row.ok   ? QStringLiteral("обеспечена")
                                                    : QStringLiteral("не обеспечена")};
        for (int c = 0; c < ColCount; ++c) {
            auto *item = new QTableWidgetItem(c == ColName ? Caption(row.name.c_str()) + Where(row) : cells[c]);
            if (c != ColName) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A row that is not ok is painted as failing first. The grey colour and the note
            // tooltip reach only rows that are ok but not known.
            if (!row.ok) {
                item->setBackground(kFailingRow);
                if (c == ColVerdict) item->setForeground(kFailingText);
            } else if (!row.known) {
                item->setForeground(kUncheckedText);
                item->setToolTip(QString::fromStdString(row.note));
            }
            // On the critical column, this tooltip replaces the note set above for an unchecked
            // row.
            if (c == ColCritical && row.userCritical) item->setToolTip(QStringLiteral("задан пользователем"));
            Table->setItem(r, c, item);
        }
    }
    SummaryLabel->setText(QString::fromStdString(StrengthSummary(shown_, numtext::DecimalSeparator())));
    QPalette palette = SummaryLabel->palette();
    // Green only for a check with nothing left unchecked: "not checked" must not read as a pass.
    palette.setColor(QPalette::WindowText, !shown_.ok        ? kFailingText
                                           : shown_.complete ? kPassingText
                                                             : palette.color(QPalette::WindowText));
    SummaryLabel->setPalette(palette);
}

// Priority: a running check first, then no check, then a failed one, then a successful one. While
// a check runs, the progress timer calls this every kProgressMs.
void StrengthWindow::ShowSource() {
    if (run_) {
        SourceLabel->setText(QStringLiteral("Градиенты по формулам; идет проверка МКЭ: ") +
                             FemStageText(run_->Progress(), state_.DecimalComma));
        return;
    }
    if (!memory_.check) {
        SourceLabel->setText(QStringLiteral("Градиенты по формулам (проверка МКЭ не выполнялась)."));
        return;
    }
    if (!memory_.check->ok) {
        SourceLabel->setText(QStringLiteral("Проверка МКЭ не выполнена: %1 Градиенты по формулам.")
                                 .arg(memory_.check->error));
        return;
    }
    SourceLabel->setText(QStringLiteral("Градиенты по проверке МКЭ."));
}

void StrengthWindow::StartCheck() {
    // Nothing starts while a run is going or while any outcome, even a failed one, is remembered
    // for this dam. Only a change of dam, through Follow, allows a new run.
    if (run_ || memory_.check) return;
    run_ = std::make_unique<FemRun>(dam_);
    // The outcome arrives through CheckDone; the timer below keeps the stage text current
    // meanwhile.
    connect(run_.get(), &FemRun::Finished, this, &StrengthWindow::CheckDone);
    CheckProgress->show();
    setCursor(Qt::BusyCursor);
    ProgressTimer->start();
    ShowSource();
}

void StrengthWindow::CheckDone(const FemRun::Outcome &outcome) {
    // Called from within the run's own signal: it goes once that has returned.
    run_.release()->deleteLater();
    StopCheck();
    // Stored even when the check failed, so StartCheck will not repeat it for this dam.
    memory_.check = outcome;
    ShowSource();
    // Redraws the table with the check's gradients when it succeeded.
    Recompute();
}

// Used both after a run ends and when the window closes. The ShowSource call at its end then
// reports what memory holds.
void StrengthWindow::StopCheck() {
    // The pool thread sees the flag at its next step; its outcome is dropped, never waited for.
    run_.reset();
    ProgressTimer->stop();
    CheckProgress->hide();
    unsetCursor();
    ShowSource();
}

void StrengthWindow::done(int result) {
    // Any way of closing (Close, Escape, the close box) abandons a running check here, so its
    // outcome is never stored.
    if (run_) StopCheck();
    QDialog::done(result);
}
