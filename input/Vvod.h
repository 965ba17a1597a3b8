// TForm2: the input form for the dam type and the nineteen dam parameters.
#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "seepage/DamParams.h"
#include "widgets/AppState.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(DamParams &dam, const AppState &state, QWidget *parent = nullptr);

    std::array<QLabel *, kInputCount> Labels{};
    std::array<QLineEdit *, kInputCount> Edits{};
    std::array<QRadioButton *, kDamTypeCount> RadioButtons{};
    QGroupBox *RadioGroup1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;

    void FormCreate();
    void FormActivate();
    // Filters one typed character; returns the character to pass on, or 27 to swallow it.
    QChar FormKeyPress(QChar key) const;
    void RadioButtonClick(int type);
    void SpeedButton1Click();

    int SelectedType() const;
    // The last press of "Выход" in this showing was refused with a warning: what the form holds
    // was not stored, and closing it now must leave everything as it was before the showing.
    bool Refused() const { return refused_; }
    // The values (and type) the form offers from now on instead of its fixed defaults.
    void OfferValues(const DamParams &dam);
    // For the next showing only: the type and the values to edit, written in full so that they
    // read back to the same bits ("Изменить данные…").
    void EditValues(const DamParams &dam);
    // The type and the values of the last accepted "Выход" as typed, before their completion.
    const DamParams &Entered() const { return entered_; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    bool FilterKey(QLineEdit *edit, QKeyEvent *key);
    DamParams &dam_;
    const AppState &state_;
    std::optional<DamParams> offered_;
    std::optional<DamParams> edited_;
    DamParams entered_;
    bool refused_ = false;
};
