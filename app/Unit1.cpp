// The main window: start values of the flags, the pause, input, computation, picture, about.
#include "Unit1.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/Unit4.h"
#include "input/Vvod.h"
#include "picture/Unit3.h"
#include "widgets/Controls.h"
#include "widgets/MsgBox.h"
#include "platform/NumText.h"
#include "platform/Ticks.h"
#include "widgets/WindowCentring.h"
#include "text/Captions.h"

DamParams Dam;
SeepageResults Results;
AppState State;

namespace {

// Rows of Edit1..Edit5 top to bottom, and the names of their labels, numbered out of order.
const int kResultRowY[5] = {280, 304, 328, 352, 376};
const char *const kResultLabelNames[5] = {"Label1", "Label5", "Label2", "Label3", "Label4"};

}  // namespace

TForm1::TForm1(DamParams &dam, SeepageResults &res, AppState &state, unsigned pauseSeconds, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      dam_(dam), state_(state), res_(res) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("  Фильтрационные процессы в грунтовых плотинах"));
    setFixedSize(582, 452);
    WindowCentring::Install(this);

    Panel1 = NewPanel(this, "Panel1", 3);
    Panel1->setGeometry(0, 0, 583, 205);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setGeometry(3, 3, 577, 199);
    Image1->setPixmap(QPixmap(":/assets/flownet.png"));

    SpeedButton2 = MakeButton("SpeedButton2", QStringLiteral("Ввод исходных данных"), ":/assets/input.png",
                              {58, 58}, {7, 210, 290, 63}, Qt::ToolButtonTextBesideIcon);
    SpeedButton4 = MakeButton("SpeedButton4", QStringLiteral("График"), ":/assets/dam.png", {67, 48},
                              {304, 210, 273, 63}, Qt::ToolButtonTextBesideIcon);
    SpeedButton3 = MakeButton("SpeedButton3", QStringLiteral("О программе"), ":/assets/about.png", {32, 32},
                              {456, 280, 121, 113}, Qt::ToolButtonTextUnderIcon);
    SpeedButton1 = MakeButton("SpeedButton1", QStringLiteral("Выход из программы"), ":/assets/exit.png",
                              {32, 32}, {6, 401, 571, 48}, Qt::ToolButtonTextBesideIcon);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm1::SpeedButton4Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);

    for (int i = 0; i < 5; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setReadOnly(true);
        edit->setGeometry(389, kResultRowY[i], 57, 21);
        Edits[i] = edit;
        auto *label = new QLabel(QString::fromUtf8(kShownResults[i].caption), this);
        label->setObjectName(QString::fromLatin1(kResultLabelNames[i]));
        label->setGeometry(8, kResultRowY[i] + 3, 378, 13);
        Labels[i] = label;
    }
    for (int i = 0; i + 1 < 5; ++i) setTabOrder(Edits[i], Edits[i + 1]);
    Edits[0]->setFocus();
    FormCreate(pauseSeconds);
}

QToolButton *TForm1::MakeButton(const char *name, const QString &caption, const char *icon, QSize iconSize,
                                QRect geometry, Qt::ToolButtonStyle style) {
    QToolButton *button = NewSpeedButton(this, name, caption, icon, iconSize, geometry, style);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

void TForm1::FormCreate(unsigned pauseSeconds) {
    const std::string sample = numtext::FloatToStrG(2.3);
    state_.DecimalComma = sample.size() > 1 && sample[1] == ',';
    dam_.DamType = DamType::None;
    state_.CalcDone = false;
    state_.PictureDrawn = true;
    if (pauseSeconds > 0) ticks::PauseWholeSeconds(pauseSeconds);
}

void TForm1::SpeedButton2Click() {
    if (Form2) Form2->exec();
    state_.CalcDone = false;
    Compute();
}

void TForm1::SpeedButton4Click() {
    if (state_.CalcDone) {
        if (Form3) Form3->Open();
    } else {
        ShowWarning(this, QStringLiteral("Расчет не выполнен!"));
    }
}

void TForm1::SpeedButton3Click() {
    if (Form4) Form4->exec();
}

void TForm1::SpeedButton1Click() { close(); }

// An arithmetic fault ends the computation here as the general error handler would: the
// fields keep their texts, CalcDone stays false, and the program goes on.
void TForm1::Compute() {
    try {
        ::Compute(dam_, res_, [this](const SeepageResults &r) {
            for (int i = 0; i < 5; ++i)
                SetFittedText(Edits[i], QString::fromStdString(numtext::FormatFixed(r.*kShownResults[i].member, 10, 3)));
        });
        state_.CalcDone = true;
    } catch (const SeepageError &e) {
        ShowError(this, QString::fromUtf8(e.what()));
    }
}
