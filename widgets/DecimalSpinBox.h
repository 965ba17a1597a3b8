// DecimalSpinBox: a number box that takes a decimal comma and a decimal point alike.
#pragma once

#include <QDoubleSpinBox>

// Shows the program's chosen decimal separator; the other one, typed or pasted, stands for it,
// as it does in the program's line edits. A plain QDoubleSpinBox would read it as a group
// separator or reject it, and silently drop the fraction.
class DecimalSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit DecimalSpinBox(bool decimalComma, QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    double valueFromText(const QString &text) const override;

private:
    // `text` with the other separator turned into the shown one; the length stays.
    QString Normalised(QString text) const;
};
