// The number box that reads both decimal separators.
#include "DecimalSpinBox.h"

#include <QLocale>

DecimalSpinBox::DecimalSpinBox(bool decimalComma, QWidget *parent) : QDoubleSpinBox(parent) {
    QLocale locale = decimalComma ? QLocale(QLocale::Russian) : QLocale::c();
    // Neither separator may ever be read as a group separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setLocale(locale);
}

QString DecimalSpinBox::Normalised(QString text) const {
    const QString point = locale().decimalPoint();
    if (point.size() == 1) {
        const QChar other = point[0] == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        text.replace(other, point[0]);
    }
    return text;
}

QValidator::State DecimalSpinBox::validate(QString &input, int &pos) const {
    // The replaced text is what the box then shows: the user sees the separator it reads.
    input = Normalised(input);
    return QDoubleSpinBox::validate(input, pos);
}

double DecimalSpinBox::valueFromText(const QString &text) const {
    return QDoubleSpinBox::valueFromText(Normalised(text));
}
