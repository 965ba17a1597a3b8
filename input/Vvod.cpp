// The input form: layout, defaults, field visibility, key filter and the accept handler.
#include "Vvod.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <stdexcept>

#include "seepage/DamInput.h"
#include "widgets/Controls.h"
#include "widgets/MsgBox.h"
#include "platform/NumText.h"
#include "widgets/FixedSize.h"
#include "widgets/WindowCentring.h"
#include "text/Captions.h"
#include "text/InputCaptions.h"

namespace {

// These are the top edges of the nineteen captions. The steps between them are 23 or 24 pixels, so
// they are tabulated, unlike the edits' rows.
const int kLabelRows[kInputCount] = {12,  36,  60,  84,  108, 132, 155, 179, 203, 227,
                                     251, 275, 299, 323, 347, 371, 395, 419, 443};
// These are the top and the width of each dam type's radio button, in type order.
const int kRadioRows[kDamTypeCount] = {23, 39, 55, 71, 87, 103, 120};
const int kRadioWidths[kDamTypeCount] = {265, 321, 257, 283, 296, 350, 349};

// Keys that move or delete in a field and never produce a typed character.
bool IsEditingKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta: return true;
    default: return false;
    }
}

// Keys with which Qt's dialog would close (Escape) or press a default button (Enter); the form
// swallows them wherever the focus is.
bool IsDialogKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// BuildControls must come first, because FormCreate reads the radio buttons and the edits it
// creates.
TForm2::TForm2(DamParams &dam, const AppState &state, QWidget *parent)
    : QDialog(parent, kDialogBorder), dam_(dam), state_(state) {
    setObjectName("Form2");
    setWindowTitle(QStringLiteral("  Ввод исходных данных"));
    FixWindowSize(this, {749, 467});
    WindowCentring::Install(this);
    BuildControls();
    FormCreate();
}

void TForm2::BuildControls() {
    RadioGroup1 = NewGroupFrame(this, "RadioGroup1", QStringLiteral("Тип плотины: "));
    RadioGroup1->setGeometry(376, 9, 368, 133);
    for (int i = 0; i < kDamTypeCount; ++i) {
        QString caption = QString::fromUtf8(kDamTypeCaptions[i]);
        if (i == 6) caption += QStringLiteral("  ");
        auto *button = new QRadioButton(caption, this);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // The first five buttons sit at x 387 and the last two at x 388.
        button->setGeometry(i < 5 ? 387 : 388, kRadioRows[i], kRadioWidths[i], 17);
        button->installEventFilter(this);
        RadioButtons[i] = button;
    }
    // The first button is checked before the handlers are connected, so this check does not call
    // RadioButtonClick. FormCreate sets the starting field visibility instead.
    RadioButtons[0]->setChecked(true);
    for (int i = 0; i < kDamTypeCount; ++i) {
        // Only the button that turns on reacts. The one turning off also emits toggled(false),
        // which is ignored.
        connect(RadioButtons[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) RadioButtonClick(i + 1);
        });
    }
    for (int n = 0; n < kInputCount; ++n) {
        auto *label = new QLabel(QString::fromUtf8(kInputCaptions[n]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(n + 1));
        label->setGeometry(8, kLabelRows[n], 301, 13);
        Labels[n] = label;
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(n + 1));
        // Edit n sits at 8 + 24n: the first at 8, the nineteenth at 440.
        edit->setGeometry(312, 8 + 24 * n, 49, 21);
        edit->installEventFilter(this);
        Edits[n] = edit;
    }
    Panel1 = NewPanel(this, "Panel1", 3);
    Panel1->setGeometry(376, 147, 369, 265);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setGeometry(3, 3, 363, 259);
    Image1->setPixmap(QPixmap(":/assets/sketch.png"));
    SpeedButton1 = NewSpeedButton(this, "SpeedButton1", QStringLiteral("Выход"), ":/assets/exit.png", {32, 32},
                                  {376, 417, 369, 44});
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);

    // The tab order runs through radio buttons 1 to 6, then all nineteen edits, with radio button
    // 7 last.
    QWidget *previous = RadioButtons[0];
    auto chain = [&previous](QWidget *next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 1; i < 6; ++i) chain(RadioButtons[i]);
    for (QLineEdit *edit : Edits) chain(edit);
    chain(RadioButtons[6]);
}

void TForm2::FormCreate() {
    dam_.DamType = DamTypeFromNumber(SelectedType());
    // Edits 8 to 19 start hidden, and only the edits: their captions stay shown.
    for (int n = 8; n <= kInputCount; ++n) Edits[n - 1]->setVisible(false);
}

void TForm2::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only showings made by the program refill the fields. A spontaneous show from the window
    // system, such as restoring the window, keeps what was typed.
    if (!event->spontaneous()) FormActivate();
}

void TForm2::FormActivate() {
    refused_ = false;
    for (int n = 0; n < kInputCount; ++n) {
        const double DamParams::*member = kInputFields[n].member;
        // The source is chosen in order: values to edit, written in full; then offered values;
        // then the fixed defaults. Both of the latter are written with FloatToStrG.
        Edits[n]->setText(QString::fromStdString(
            edited_ ? numtext::FullText((*edited_).*member)
                    : numtext::FloatToStrG(offered_ ? (*offered_).*member : kInputFields[n].defaultValue)));
    }
    // Values to edit serve a single showing, while offered values stay until replaced.
    edited_.reset();
    Edits[0]->setFocus();
}

int TForm2::SelectedType() const {
    for (int i = 0; i < kDamTypeCount; ++i)
        if (RadioButtons[i]->isChecked()) return i + 1;
    // With no button checked, type 1 is assumed.
    return 1;
}

void TForm2::OfferValues(const DamParams &dam) {
    offered_ = dam;
    const int type = DamTypeNumber(dam.DamType);
    // Checking a button that was off emits toggled and so updates the field visibility. An
    // out-of-range type changes no button, but the values are still offered.
    if (type >= 1 && type <= kDamTypeCount) RadioButtons[type - 1]->setChecked(true);
}

void TForm2::EditValues(const DamParams &dam) {
    edited_ = dam;
    const int type = DamTypeNumber(dam.DamType);
    if (type >= 1 && type <= kDamTypeCount) RadioButtons[type - 1]->setChecked(true);
}

void TForm2::RadioButtonClick(int type) {
    // This guard also ignores direct calls for a type that is not the selected one.
    if (!RadioButtons[type - 1]->isChecked()) return;
    // Fields 1 to 7 are always shown. Each field from 8 to 19 is shown or hidden by
    // FieldVisibleForType for the chosen type.
    for (int n = 8; n <= kInputCount; ++n) Edits[n - 1]->setVisible(FieldVisibleForType(n, DamTypeFromNumber(type)));
}

QChar TForm2::FormKeyPress(QChar key) const {
    const char16_t c = key.unicode();
    // Only backspace (8), the signs, the two separators and the digits are allowed. Every other
    // character gets the marker 27.
    const bool allowed = c == 8 || c == u'+' || c == u',' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9');
    if (!allowed) return QChar(27);
    // Either separator becomes the one the state uses: with the decimal comma, typing "1.5" gives
    // "1,5".
    if (state_.DecimalComma && c == u'.') return QChar(u',');
    if (!state_.DecimalComma && c == u',') return QChar(u'.');
    return key;
}

void TForm2::keyPressEvent(QKeyEvent *event) {
    // Accepting Escape and Enter here keeps QDialog from closing or from pressing a default
    // button.
    if (IsDialogKey(event->key()))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // The filter sees the key before the child widget does, so Escape and Enter are swallowed in
    // the edits and the radio buttons alike.
    if (IsDialogKey(key->key())) return true;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Radio buttons get their other keys as usual; only edits have typed characters filtered.
    return edit && FilterKey(edit, key);
}

// Returns true when the key is swallowed or handled here.
bool TForm2::FilterKey(QLineEdit *edit, QKeyEvent *key) {
    const int k = key->key();
    // Backspace passes before the Ctrl test, so Ctrl+Backspace still reaches the edit.
    if (k == Qt::Key_Backspace) return false;
    const bool control = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Editing keys pass even with Ctrl held, as in Ctrl+Left.
    if (IsEditingKey(k)) return false;
    // Ctrl with a character key types a control character, which the filter turns away.
    if (control) return true;
    const QString text = key->text();
    // Keys without text, such as function keys, go on to the edit unfiltered.
    if (text.isEmpty()) return false;
    // The delete character passes to the edit as it is.
    if (text == QStringLiteral("\x7f")) return false;
    // Text of more than one character is swallowed whole rather than filtered character by
    // character.
    if (text.size() != 1) return true;
    const QChar passed = FormKeyPress(text.at(0));
    if (passed.unicode() == 27) return true;
    // An unchanged character is left for the edit to type. A replaced one is inserted here, and
    // the original key is swallowed.
    if (passed == text.at(0)) return false;
    edit->insert(QString(passed));
    return true;
}

// The values are converted, completed and checked on a copy: only an accepted input reaches the
// stored dam parameters. A refusal leaves them as they were, so that closing the form after it
// can change nothing that the main window shows, draws or saves.
void TForm2::SpeedButton1Click() {
    try {
        DamParams staged = dam_;
        staged.DamType = DamTypeFromNumber(SelectedType());
        for (QLineEdit *edit : Edits)
            if (edit->text().isEmpty()) edit->setText(QStringLiteral("0"));
        for (int n = 0; n < kInputCount; ++n) {
            // Hidden fields are parsed and stored as well. A text that is no number throws, and
            // the catch below turns it into the general warning.
            const auto value = numtext::StrToFloat(Edits[n]->text().toStdString());
            if (!value) throw std::invalid_argument("not a number");
            staged.*kInputFields[n].member = *value;
        }
        // The values are copied as typed, before CompleteAndValidate may change `staged`.
        const DamParams entered = staged;
        const InputCheck check = CompleteAndValidate(staged);
        if (check != InputCheck::Ok) {
            refused_ = true;
            ShowWarning(this, QString::fromUtf8(InputCheckMessage(check)));
            return;
        }
        // The dam parameters and Entered() change only here, once the check is Ok.
        dam_ = staged;
        entered_ = entered;
        refused_ = false;
        accept();
    } catch (...) {
        refused_ = true;
        ShowWarning(this, QString::fromUtf8(kInputErrorMessage));
    }
}
