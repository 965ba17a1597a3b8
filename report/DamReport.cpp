// Laying out the report page with Qt's PDF writer.
#include "DamReport.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/NumText.h"
#include "seepage/Plausibility.h"
#include "render/Section.h"
#include "text/Captions.h"
#include "text/InputCaptions.h"

namespace {

// The section is drawn as the picture window draws it for this size, then scaled to the page.
const QSize kReportPictureSize(1280, 800);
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
    double y = 0;
    auto line = [&](const QString &text, const QFont &font, Qt::Alignment align = Qt::AlignLeft, double x = 0,
                    double w = -1) {
        p.setFont(font);
        const QFontMetricsF m(font);
        p.drawText(QRectF(x, y, w < 0 ? width - x : w, m.height()), align | Qt::AlignVCenter, text);
        return m.height();
    };
    auto rule = [&](double thickness) { p.fillRect(QRectF(0, y, width, Points(thickness)), Qt::black); };

    y += line(QStringLiteral("Расчет фильтрации через грунтовую плотину"), PageFont(16, true), Qt::AlignHCenter);
    y += Points(4);
    y += line(QStringLiteral("Дата расчета: %1").arg(date.toString(QStringLiteral("dd.MM.yyyy"))), PageFont(10),
              Qt::AlignHCenter);
    y += Points(8);
    rule(1);
    y += Points(8);
    const int type = DamTypeNumber(dam.DamType);
    const QString typeName = IsKnownType(dam.DamType) ? QString::fromUtf8(kDamTypeCaptions[std::size_t(type - 1)])
                                                      : QStringLiteral("неизвестный тип %1").arg(type);
    y += line(QStringLiteral("Тип плотины %1: %2").arg(type).arg(typeName), PageFont(11, true));
    y += Points(10);

    // A table of label, value and unit, with thin rules between the rows.
    const double valueX = width * 0.70, unitX = width * 0.84;
    auto tableRow = [&](const QString &label, const QString &value, const QString &unit, bool bold) {
        const QFont font = PageFont(10, bold);
        const double h = QFontMetricsF(font).height() * 1.35;
        p.setFont(font);
        p.drawText(QRectF(Points(4), y, valueX - Points(8), h), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.drawText(QRectF(valueX, y, unitX - valueX - Points(8), h), Qt::AlignRight | Qt::AlignVCenter, value);
        p.drawText(QRectF(unitX, y, width - unitX, h), Qt::AlignLeft | Qt::AlignVCenter, unit);
        y += h;
        p.fillRect(QRectF(0, y, width, Points(bold ? 0.8 : 0.3)), bold ? Qt::black : Qt::gray);
    };
    y += line(QStringLiteral("Исходные данные"), PageFont(12, true));
    y += Points(4);
    tableRow(QStringLiteral("Параметр"), QStringLiteral("Значение"), QStringLiteral("Ед. изм."), true);
    for (int n = 0; n < kInputCount; ++n) {
        if (n >= 7 && !FieldVisibleForType(n + 1, dam.DamType)) continue;
        tableRow(QString::fromStdString(InputName(n)), ReportInputText(dam.*kInputFields[std::size_t(n)].member),
                 QString::fromStdString(InputUnit(n)), false);
    }
    y += Points(12);
    y += line(QStringLiteral("Результаты расчета"), PageFont(12, true));
    y += Points(4);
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
    y += Points(14);
    y += line(QStringLiteral("Поперечное сечение плотины"), PageFont(12, true));
    y += Points(6);

    // The section fills the page's width, or the height that is left, in its own proportions.
    const double left = pdf.height() - y;
    double scale = width / kReportPictureSize.width();
    if (kReportPictureSize.height() * scale > left) scale = left / kReportPictureSize.height();
    const double x = (width - kReportPictureSize.width() * scale) / 2;
    p.save();
    p.translate(x, y);
    p.scale(scale, scale);
    p.setClipRect(QRect(QPoint(0, 0), kReportPictureSize));
    if (!DrawSectionVectors(p, dam, res, kReportPictureSize)) return {};
    p.restore();
    p.setPen(QPen(Qt::black, Points(0.5)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(x, y, kReportPictureSize.width() * scale, kReportPictureSize.height() * scale));
    if (!p.end()) return {};
    return bytes;
}
