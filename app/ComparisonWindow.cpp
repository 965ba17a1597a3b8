// The comparison of variants: a line per input and result, a column per variant and its difference.
#include "ComparisonWindow.h"

#include <QHBoxLayout>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/VariantComparison.h"
#include "picture/Unit3.h"
#include "platform/NumText.h"
#include "seepage/SeepageError.h"
#include "text/Captions.h"
#include "text/InputCaptions.h"

namespace {

// Passed with 3 to numtext::FixedOrSignificant for result lines only; input lines go through
// FullText instead.
constexpr int kSmallValueDigits = 4;
// Background of a later variant's value and percent cells when its value is not bit-for-bit the
// first variant's.
const QColor kDifferent(255, 244, 206);

QString VariantName(const Variant &v) { return QStringLiteral("№%1").arg(v.number); }

// An input line joins the input's name and unit with ", ", leaving out the separator when the unit
// is empty. A result line indexes kShownResults by line.index, so that index must be in range.
QString LineCaption(const ComparisonLine &line) {
    switch (line.kind) {
    case ComparisonLine::Kind::Type: return QStringLiteral("Тип плотины");
    case ComparisonLine::Kind::Input: {
        const std::string unit = InputUnit(line.index);
        return QString::fromStdString(InputName(line.index)) +
               (unit.empty() ? QString() : QStringLiteral(", ") + QString::fromStdString(unit));
    }
    case ComparisonLine::Kind::Result: return QString::fromUtf8(kShownResults[std::size_t(line.index)].caption);
    }
    // Reached only for a kind outside the three cases, which gives an empty caption.
    return {};
}

QString ValueText(const ComparisonLine &line, double v) {
    // The dam type is carried as a double; int() truncates it to its number.
    if (line.kind == ComparisonLine::Kind::Type) return QString::number(int(v));
    if (line.kind == ComparisonLine::Kind::Input) return QString::fromStdString(numtext::FullText(v));
    return QString::fromStdString(numtext::FixedOrSignificant(v, 3, kSmallValueDigits));
}

// The type line is blank when it equals the first variant's type and "другой" otherwise. A numeric
// line shows "—" when PercentOfFirst has no value, exactly "0" for zero, and a leading "+" only
// for positive values, to one decimal.
QString PercentText(const ComparisonLine &line, double first, double v) {
    if (line.kind == ComparisonLine::Kind::Type) return v == first ? QString() : QStringLiteral("другой");
    const std::optional<double> percent = PercentOfFirst(first, v);
    if (!percent) return QStringLiteral("—");
    if (*percent == 0) return QStringLiteral("0");
    return (*percent > 0 ? QStringLiteral("+") : QString()) +
           QString::fromStdString(numtext::FormatFixed(*percent, 0, 1));
}

// Cells are selectable but carry no editable flag, so the table is read-only even apart from its
// NoEditTriggers. They are right-aligned unless the caller asks otherwise.
QTableWidgetItem *Cell(const QString &text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(align);
    return item;
}

}  // namespace

ComparisonWindow::ComparisonWindow(const std::vector<Variant> &variants, const AppState &state, QWidget *parent)
    : QDialog(parent), variants_(variants), state_(state) {
    setObjectName("ComparisonWindow");
    QStringList names;
    for (const Variant &v : variants_) names << VariantName(v);
    setWindowTitle(QStringLiteral("Сравнение вариантов ") + names.join(QStringLiteral(", ")));
    auto *layout = new QVBoxLayout(this);
    Table = new QTableWidget(this);
    Table->setObjectName("ComparisonTable");
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    layout->addWidget(Table, 1);
    auto *buttons = new QHBoxLayout;
    CurvesButton = new QPushButton(QStringLiteral("Кривые депрессии…"), this);
    CurvesButton->setObjectName("CurvesButton");
    CurvesButton->setToolTip(QStringLiteral("Кривые депрессии всех вариантов на рисунке первого"));
    CloseButton = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseButton->setObjectName("CloseButton");
    for (QPushButton *b : {CurvesButton, CloseButton}) b->setAutoDefault(false);
    buttons->addWidget(CurvesButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CurvesButton, &QPushButton::clicked, this, &ComparisonWindow::CurvesClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    // The picture draws each variant as the main window's picture would: as computed, with the
    // zero guards the computation wrote into it. The same computation cannot fail twice.
    for (const Variant &v : variants_) {
        // Each variant is recomputed from its stored parameters, so that the curve carries the
        // guards the computation writes into the dam copy.
        CurveVariant curve{v.stored, v.results, VariantName(v)};
        try {
            ::Compute(curve.dam, curve.results);
        } catch (const SeepageError &) {
            // On SeepageError the variant's saved results stand in for the recomputed ones, and
            // its dam keeps whatever the failed computation left in it.
            curve.results = v.results;
        }
        curves_.push_back(curve);
    }
    // With no variants dam_ and res_ keep their defaults; CurvesClick returns early in that case.
    if (!curves_.empty()) {
        dam_ = curves_.front().dam;
        res_ = curves_.front().results;
    }
    // state_ is the window's own copy of the state, so this leaves the caller's AppState
    // untouched.
    state_.PictureDrawn = false;
    Fill();
    // As large as the table, so that every line and column is in view without scrolling.
    int width = 2 * Table->frameWidth(),
        height = 2 * Table->frameWidth() + Table->horizontalHeader()->sizeHint().height();
    for (int c = 0; c < Table->columnCount(); ++c) width += Table->columnWidth(c);
    for (int r = 0; r < Table->rowCount(); ++r) height += Table->rowHeight(r);
    // The table grows to its full content size, capped at 1200×700 pixels; the 2 extra pixels keep
    // the last row from needing a scroll bar.
    Table->setMinimumSize(std::min(width, 1200), std::min(height + 2, 700));
    // Clearing the current cell opens the table with no cell highlighted.
    Table->setCurrentCell(-1, -1);
    adjustSize();
}

// The picture draws from the members: it goes before them.
ComparisonWindow::~ComparisonWindow() { delete Picture; }

void ComparisonWindow::Fill() {
    const std::vector<ComparisonLine> lines = ComparisonLines(variants_);
    const int n = int(variants_.size());
    // Column 0 holds the captions and column 1 the first variant. Each later variant k takes
    // column 2k for its value and 2k+1 for its percent. For example, 3 variants give columns 0–5,
    // which is 2·3. With no variants only the caption column remains.
    Table->setColumnCount(n > 0 ? 2 * n : 1);
    QStringList headers{QStringLiteral("Величина")};
    if (n > 0) headers << VariantName(variants_[0]);
    for (int k = 1; k < n; ++k)
        headers << VariantName(variants_[std::size_t(k)])
                << QStringLiteral("%1 к %2, %").arg(VariantName(variants_[std::size_t(k)]), VariantName(variants_[0]));
    Table->setHorizontalHeaderLabels(headers);
    Table->setRowCount(int(lines.size()));
    for (int row = 0; row < int(lines.size()); ++row) {
        const ComparisonLine &line = lines[std::size_t(row)];
        Table->setItem(row, 0, Cell(LineCaption(line), Qt::AlignLeft | Qt::AlignVCenter));
        for (int k = 0; k < n; ++k) {
            const double v = line.values[std::size_t(k)];
            QTableWidgetItem *value = Cell(ValueText(line, v));
            // Only a type number within 1..kDamTypeCount gets its caption as the tooltip, indexed
            // from 0 by v−1; every other value shows its full text.
            if (line.kind == ComparisonLine::Kind::Type && v >= 1 && v <= kDamTypeCount)
                value->setToolTip(QString::fromUtf8(kDamTypeCaptions[std::size_t(v) - 1]));
            else
                value->setToolTip(QString::fromStdString(numtext::FullText(v)));
            Table->setItem(row, k == 0 ? 1 : 2 * k, value);
            if (k == 0) continue;
            QTableWidgetItem *diff = Cell(PercentText(line, line.values[0], v));
            // Comparing bits marks +0 and −0 as different, while a NaN stored with the same bits
            // counts as equal.
            const bool differs = std::bit_cast<std::uint64_t>(v) != std::bit_cast<std::uint64_t>(line.values[0]);
            if (differs) {
                value->setBackground(kDifferent);
                diff->setBackground(kDifferent);
            }
            Table->setItem(row, 2 * k + 1, diff);
        }
        // Every column of the row was just filled, so item(row, c) is never null here.
        if (line.kind == ComparisonLine::Kind::Result)
            for (int c = 0; c < Table->columnCount(); ++c) {
                QFont bold = Table->item(row, c)->font();
                bold.setBold(true);
                Table->item(row, c)->setFont(bold);
            }
    }
    Table->resizeColumnsToContents();
}

// The picture window is built on the first click only and reused afterwards. It draws every curve
// over the first variant's dam, and its title gains the variants' names.
void ComparisonWindow::CurvesClick() {
    if (curves_.empty()) return;
    if (!Picture) {
        Picture = new TForm3(dam_, res_, state_, this);
        Picture->SetOverlay(VariantCurveLayers(curves_));
        QStringList names;
        for (const CurveVariant &c : curves_) names << c.name;
        Picture->setWindowTitle(Picture->windowTitle() + QStringLiteral(" — варианты ") +
                                names.join(QStringLiteral(", ")));
    }
    Picture->Open();
}
