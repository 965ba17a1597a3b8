// Laying out the report's pages with Qt's PDF writer.
#include "DamReport.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <cmath>
#include <vector>

#include "platform/NumText.h"
#include "seepage/Plausibility.h"
#include "imaging/Canvas.h"
#include "render/FlowNet.h"
#include "render/Section.h"
#include "text/Captions.h"
#include "text/InputCaptions.h"
#include "text/Version.h"

namespace {

// The section is drawn as the picture window draws it for this size, then scaled to the page's
// width: its texts (height / 75 + 3 points of the window, 12 pixels) then print at 7.2 points,
// and its lines of text are whole at this width.
const QSize kReportPictureSize(800, 450);
// The first page's texts, points: small enough that the tables of every type and the section fit
// on it, none under the report's smallest.
constexpr double kTitlePoints = 14, kHeadingPoints = 11, kTablePoints = 8;
// The flow net's texts on the second page, points.
constexpr double kNetTextPoints = 7.5;
// The flow net takes at most this share of the second page's height.
constexpr double kNetPageShare = 0.5;
constexpr int kDpi = 600;
constexpr double kMarginMm = 20;
constexpr int kReportSignificantDigits = 4;

double Points(double pt) { return pt * kDpi / 72.0; }

QFont PageFont(double pt, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(Points(pt)));
    font.setBold(bold);
    return font;
}

// A name as the page writes it: on one line, with no control characters.
QString OneLine(const QString &text) {
    QString s = text;
    for (QChar &ch : s)
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            ch = QLatin1Char(' ');
    return s.simplified();
}

QString Version(const ReportOptions &options) {
    return options.version.isEmpty() ? QString::fromUtf8(kProgramVersion) : OneLine(options.version);
}

// A cell of a report's table: its text between two x edges, aligned and coloured.
struct TableCell {
    QString text;
    double left, right;
    Qt::Alignment align;
    QColor colour = Qt::black;
};

// A table's row at `y`, its text `points` high and the row `spacing` font heights high, with a rule
// under it across `width`, heavy under a bold heading row; returns the y under the rule's top.
double TableRow(QPainter &p, double y, double width, const std::vector<TableCell> &cells, double points, bool bold,
                double spacing) {
    const QFont font = PageFont(points, bold);
    const double h = QFontMetricsF(font).height() * spacing;
    p.setFont(font);
    for (const TableCell &cell : cells) {
        p.setPen(cell.colour);
        p.drawText(QRectF(cell.left, y, cell.right - cell.left, h), cell.align | Qt::AlignVCenter, cell.text);
    }
    p.setPen(Qt::black);
    y += h;
    p.fillRect(QRectF(0, y, width, Points(bold ? 0.8 : 0.3)), bold ? Qt::black : Qt::gray);
    return y;
}

QString Figure(double v, int decimals) { return QString::fromStdString(numtext::FixedOrSignificant(v, decimals, 3)); }
QString General(double v) { return QString::fromStdString(numtext::FloatToStrG(v)); }

// What the strength table rests on, so that a reader can check it: the structure's class with its
// reliability factor, the safety factor against heave, where the gradients come from, and the soil
// taken for each row.
QString StrengthConditions(const StrengthCheck &s) {
    QString text = QStringLiteral("Класс сооружения %1 (коэффициент надежности γn = %2), коэффициент запаса "
                                  "против выпора на выходе %3; градиенты %4.")
                       .arg(QString::fromUtf8(StructureClassOf(s.structureClass).roman), General(s.reliability),
                            General(s.safetyFactor),
                            s.fromCheck ? QStringLiteral("по проверке МКЭ") : QStringLiteral("по формулам"));
    QString soils;
    for (const StrengthRow &r : s.rows) {
        if (!soils.isEmpty()) soils += QStringLiteral("; ");
        soils += QString::fromStdString(r.name) + QStringLiteral(" — ") + QString::fromUtf8(SoilClassOf(r.soil).name);
    }
    if (!soils.isEmpty()) text += QStringLiteral(" Грунты: ") + soils + QStringLiteral(".");
    return text;
}

// Under the table: which critical values are the user's, and where the local gradients peak.
QString StrengthNotes(const StrengthCheck &s, bool userCritical) {
    QStringList notes;
    if (userCritical) notes << QStringLiteral("* Критическое значение задано пользователем.");
    QStringList places;
    for (const StrengthRow &r : s.rows)
        if (r.known && r.placed)
            places << QString::fromStdString(r.name) + QStringLiteral(" — при x = ") + Figure(r.at, 2) +
                          QStringLiteral(" м");
    if (!places.isEmpty())
        notes << QStringLiteral("Наибольший градиент: ") + places.join(QStringLiteral("; ")) +
                     QStringLiteral(" (x — от верховой подошвы тела плотины).");
    return notes.join(QLatin1Char(' '));
}

// What a large difference between the check and the formulas means, by the dam's kind.
QString DifferenceMeaning(DamType type) {
    if (type == DamType::Impervious)
        return QStringLiteral(
            "Для однородной плотины на водоупоре формулы точны; разница больше нескольких процентов говорит "
            "о крупной сетке МКЭ (уменьшите размер элемента) или о сечении вне области применения формул.");
    if (type == DamType::ImperviousScreen)
        return QStringLiteral(
            "Формулы заменяют экран эквивалентной длиной тела, L = √(m² + 1)·(Kт/Kэ − 1)·δэ; большая разница "
            "означает, что для этого экрана замена груба, и расход по МКЭ ближе к действительному.");
    if (IsScreened(type))
        return QStringLiteral(
            "Формулы заменяют экран (и понур, зуб) эквивалентной длиной, а поток в основании — схемой "
            "напорной фильтрации; большая разница показывает, что эти допущения грубы для данного сечения.");
    return QStringLiteral(
        "Формулы считают поток под плотиной по упрощенной схеме напорной фильтрации в слоях основания; "
        "большая разница означает, что схема не отражает глубокое или неоднородное основание.");
}

}  // namespace

QString ReportInputText(double value) { return QString::fromStdString(numtext::FloatToStrG(value)); }
// Three decimals as the main window shows them; a value that would read 0.000 without being zero
// keeps its first significant digits, so that a clay dam's discharge is not reported as none.
QString ReportResultText(double value) {
    return QString::fromStdString(numtext::FixedOrSignificant(value, 3, kReportSignificantDigits));
}

QByteArray DamReportPdf(const DamParams &dam, const SeepageResults &res, const QDate &date, const ReportOptions &options) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("Расчет фильтрации через грунтовую плотину"));
    pdf.setCreator(QStringLiteral("Tervin"));
    QPainter p;
    if (!p.begin(&pdf)) return {};
    const double width = pdf.width();
    int page = 1;
    double y = 0;
    auto line = [&](const QString &text, const QFont &font, Qt::Alignment align = Qt::AlignLeft, double x = 0,
                    double w = -1) {
        p.setFont(font);
        const QFontMetricsF m(font);
        p.drawText(QRectF(x, y, w < 0 ? width - x : w, m.height()), align | Qt::AlignVCenter, text);
        return m.height();
    };
    // A text that may run longer than the page is wide, wrapped at words.
    auto paragraph = [&](const QString &text, const QFont &font, double x = 0) {
        p.setFont(font);
        const QRectF box = p.boundingRect(QRectF(x, y, width - x, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        p.drawText(QRectF(x, y, width - x, box.height()), Qt::TextWordWrap | Qt::AlignLeft, text);
        return box.height();
    };
    auto rule = [&](double thickness) { p.fillRect(QRectF(0, y, width, Points(thickness)), Qt::black); };
    auto pageNumber = [&](int page) {
        const double kept = y;
        y = pdf.height() - QFontMetricsF(PageFont(8)).height();
        line(QStringLiteral("Tervin %1 · страница %2").arg(Version(options), QString::number(page)),
             PageFont(8), Qt::AlignRight);
        y = kept;
    };

    y += line(QStringLiteral("Расчет фильтрации через грунтовую плотину"), PageFont(kTitlePoints, true),
              Qt::AlignHCenter);
    y += Points(6);
    // When, who computed what, and with which program, as a signed report says it.
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("Дата расчета:"), date.toString(QStringLiteral("dd.MM.yyyy"))},
        {QStringLiteral("Объект:"), OneLine(options.object)},
        {QStringLiteral("Исполнитель:"), OneLine(options.author)},
        {QStringLiteral("Файл исходных данных:"), OneLine(options.fileName)},
        {QStringLiteral("Программа:"), QStringLiteral("Tervin, версия ") + Version(options)},
    };
    const double nameX = width * 0.30;
    for (const auto &[label, value] : names) {
        if (value.isEmpty()) continue;
        line(label, PageFont(kTablePoints, true), Qt::AlignLeft, 0, nameX);
        y += paragraph(value, PageFont(kTablePoints), nameX) + Points(1);
    }
    y += Points(4);
    rule(1);
    y += Points(5);
    const int type = DamTypeNumber(dam.DamType);
    const QString typeName = IsKnownType(dam.DamType) ? QString::fromUtf8(kDamTypeCaptions[std::size_t(type - 1)])
                                                      : QStringLiteral("неизвестный тип %1").arg(type);
    y += line(QStringLiteral("Тип плотины %1: %2").arg(type).arg(typeName), PageFont(10, true));
    y += Points(6);

    // A table of label, value and unit, with thin rules between the rows.
    const double valueX = width * 0.70, unitX = width * 0.84;
    auto tableRow = [&](const QString &label, const QString &value, const QString &unit, bool bold) {
        y = TableRow(p, y, width,
                     {{label, Points(4), valueX - Points(4), Qt::AlignLeft},
                      {value, valueX, unitX - Points(8), Qt::AlignRight},
                      {unit, unitX, width, Qt::AlignLeft}},
                     kTablePoints, bold, 1.2);
    };
    y += line(QStringLiteral("Исходные данные"), PageFont(kHeadingPoints, true));
    y += Points(2);
    tableRow(QStringLiteral("Параметр"), QStringLiteral("Значение"), QStringLiteral("Ед. изм."), true);
    for (int n = 0; n < kInputCount; ++n) {
        if (n >= 7 && !FieldVisibleForType(n + 1, dam.DamType)) continue;
        tableRow(QString::fromStdString(InputName(n)), ReportInputText(dam.*kInputFields[std::size_t(n)].member),
                 QString::fromStdString(InputUnit(n)), false);
    }
    y += Points(6);
    y += line(QStringLiteral("Результаты расчета"), PageFont(kHeadingPoints, true));
    y += Points(2);
    // The plausibility warning in a box of its own above the results it is about.
    if (const QString warning = QString::fromStdString(PlausibilityWarning(dam, &res)); !warning.isEmpty()) {
        const QFont font = PageFont(10, true);
        p.setFont(font);
        const double pad = Points(5);
        const QRectF text = p.boundingRect(QRectF(pad, 0, width - 2 * pad, 1e6), Qt::TextWordWrap | Qt::AlignLeft,
                                           QStringLiteral("Внимание! ") + warning);
        const QRectF box(0, y, width, text.height() + 2 * pad);
        p.setPen(QPen(QColor(0xd9, 0x82, 0x2b), Points(1.2)));
        p.setBrush(QColor(0xff, 0xf4, 0xce));
        p.drawRect(box);
        p.setPen(QColor(0x8a, 0x1c, 0x00));
        p.drawText(box.adjusted(pad, pad, -pad, -pad), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Внимание! ") + warning);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        y += box.height() + Points(6);
    }
    for (const ShownResult &r : kShownResults) {
        QString caption = QString::fromUtf8(r.caption);
        const int comma = int(caption.lastIndexOf(QLatin1Char(',')));
        const QString unit = comma < 0 ? QString() : caption.mid(comma + 1).trimmed();
        if (comma >= 0) caption.truncate(comma);
        tableRow(caption, ReportResultText(res.*r.member), unit, false);
    }
    y += Points(6);
    y += line(QStringLiteral("Поперечное сечение плотины"), PageFont(kHeadingPoints, true));
    y += Points(3);

    // The section across the page's width; on a page of its own when the tables leave too little
    // room, since a smaller drawing would print its texts under the page's smallest.
    const double scale = width / kReportPictureSize.width();
    const double pictureHeight = kReportPictureSize.height() * scale;
    const double footer = 2 * QFontMetricsF(PageFont(8)).height();
    if (y + pictureHeight > pdf.height() - footer) {
        pageNumber(page);
        if (!pdf.newPage()) return {};
        ++page;
        y = 0;
        y += line(QStringLiteral("Поперечное сечение плотины"), PageFont(12, true));
        y += Points(6);
    }
    p.save();
    p.translate(0, y);
    p.scale(scale, scale);
    p.setClipRect(QRect(QPoint(0, 0), kReportPictureSize));
    if (!DrawSectionVectors(p, dam, res, kReportPictureSize)) return {};
    p.restore();
    p.setPen(QPen(Qt::black, Points(0.5)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0, y, width, pictureHeight));
    pageNumber(page);

    if (options.fem) {
        const FemOverlay &o = *options.fem;
        if (!pdf.newPage()) return {};
        ++page;
        y = 0;
        y += line(QStringLiteral("Проверка методом конечных элементов"), PageFont(14, true), Qt::AlignHCenter);
        y += Points(8);
        y += line(QStringLiteral("Сетка фильтрации в истинном масштабе"), PageFont(12, true));
        y += Points(4);
        const std::optional<FlowNetFrame> net = DrawFlowNet(p, QRectF(0, y, width, pdf.height() * kNetPageShare), dam, o, kNetTextPoints);
        if (!net) return {};
        p.setPen(QPen(Qt::black, Points(0.5)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, y, width, net->bottom - y));
        y = net->bottom + Points(12);

        // The check's figures beside the formulas'.
        y += line(QStringLiteral("Расходы и выход кривой депрессии: формулы и МКЭ"), PageFont(12, true));
        y += Points(4);
        const double c1 = width * 0.50, c2 = width * 0.66, c3 = width * 0.82;
        auto compareRow = [&](const QString &label, const QString &a, const QString &b, const QString &d, bool bold) {
            y = TableRow(p, y, width,
                         {{label, Points(4), c1 - Points(4), Qt::AlignLeft},
                          {a, c1, c2 - Points(8), Qt::AlignRight},
                          {b, c2, c3 - Points(8), Qt::AlignRight},
                          {d, c3, width - Points(4), Qt::AlignRight}},
                         10, bold, 1.35);
        };
        auto percent = [](double check, double formula) {
            if (formula == 0 || !std::isfinite(check) || !std::isfinite(formula)) return QStringLiteral("—");
            const double d = (check - formula) / std::fabs(formula) * 100;
            return (d > 0 ? QStringLiteral("+") : QString()) + QString::fromStdString(numtext::FormatFixed(d, 1, 1));
        };
        compareRow(QStringLiteral("Величина"), QStringLiteral("Формулы"), QStringLiteral("МКЭ"),
                   QStringLiteral("Разница, %"), true);
        const struct {
            const char *name;
            double formula, check;
        } rows[] = {{"Общий расход Qo, м3/сут.", res.QTotal, o.QTotal},
                    {"Расход через тело Qт, м3/сут.", res.QBody, o.QBody},
                    {"Расход под телом Qосн, м3/сут.", res.QFound, o.QFound},
                    {"Выход на низовой откос Yo, м", res.ExitHeight, o.ExitHeight}};
        for (const auto &r : rows) {
            QString check = ReportResultText(r.check);
            if (&r == &rows[3] && o.ExitHeightResolution > 0)
                check += QStringLiteral(" ± ") + QString::fromStdString(numtext::FixedOrSignificant(o.ExitHeightResolution, 3, 2));
            compareRow(QString::fromUtf8(r.name), ReportResultText(r.formula), check, percent(r.check, r.formula), false);
        }
        y += Points(4);
        y += paragraph(DifferenceMeaning(dam.DamType), PageFont(9));
        y += Points(12);

        if (options.strength && !options.strength->rows.empty()) {
            const StrengthCheck &s = *options.strength;
            y += line(QStringLiteral("Фильтрационная прочность"), PageFont(12, true));
            y += Points(4);
            y += paragraph(StrengthConditions(s), PageFont(9));
            y += Points(4);
            const double g1 = width * 0.34, g2 = width * 0.46, g3 = width * 0.59, g4 = width * 0.72, g5 = width * 0.84;
            auto strengthRow = [&](const QString &name, const QString &i, const QString &cr, const QString &al,
                                   const QString &margin, const QString &verdict, bool bold, QColor colour) {
                y = TableRow(p, y, width,
                             {{name, Points(4), g1 - Points(4), Qt::AlignLeft},
                              {i, g1, g2 - Points(6), Qt::AlignRight},
                              {cr, g2, g3 - Points(6), Qt::AlignRight},
                              {al, g3, g4 - Points(6), Qt::AlignRight},
                              {margin, g4, g5 - Points(6), Qt::AlignRight},
                              {verdict, g5, width, Qt::AlignLeft, colour}},
                             9, bold, 1.35);
            };
            auto number = [](double v) { return QString::fromStdString(numtext::FixedOrSignificant(v, 3, 3)); };
            strengthRow(QStringLiteral("Зона, критерий"), QStringLiteral("Градиент"), QStringLiteral("Критический"),
                        QStringLiteral("Допустимый"), QStringLiteral("Запас, %"), QStringLiteral("Прочность"), true,
                        Qt::black);
            bool userCritical = false;
            for (const StrengthRow &r : s.rows) {
                userCritical = userCritical || r.userCritical;
                const QString critical = number(r.critical) + (r.userCritical ? QStringLiteral("*") : QString());
                if (!r.known) {
                    strengthRow(QString::fromStdString(r.name), QStringLiteral("—"), critical, number(r.allowable),
                                QStringLiteral("—"), QStringLiteral("не проверена"), false, Qt::darkGray);
                    continue;
                }
                strengthRow(QString::fromStdString(r.name), number(r.gradient), critical, number(r.allowable),
                            QString::fromStdString(numtext::FormatFixed(r.margin * 100, 1, 0)),
                            r.ok ? QStringLiteral("обеспечена") : QStringLiteral("не обеспечена"), false,
                            r.ok ? QColor(0, 110, 0) : QColor(180, 0, 0));
            }
            y += Points(3);
            const QString notes = StrengthNotes(s, userCritical);
            if (!notes.isEmpty()) y += paragraph(notes, PageFont(8));
            y += Points(6);
            // Green only when every criterion was compared and holds; an unchecked one is no pass.
            p.setPen(s.Ensured() ? QColor(0, 110, 0) : s.ok ? QColor(Qt::black) : QColor(180, 0, 0));
            y += paragraph(QString::fromStdString(StrengthSummary(s, numtext::DecimalSeparator())), PageFont(11, true));
            p.setPen(Qt::black);
        }
        pageNumber(page);
    }
    if (!p.end()) return {};
    return bytes;
}
