// The about window: a fixed, read-only text and a close button.
#include "Unit4.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QToolButton>

#include "widgets/Controls.h"
#include "widgets/FixedSize.h"
#include "widgets/WindowCentring.h"

// Fixed at 370×411 and centred. The text fills the top 347 pixels and the panel with the close
// button the remaining 64 (347 + 64 = 411).
TForm4::TForm4(QWidget *parent) : QDialog(parent, kDialogBorder) {
    setObjectName("Form4");
    setWindowTitle(QStringLiteral("  О программе и авторе"));
    FixWindowSize(this, {370, 411});
    WindowCentring::Install(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(0, 0, 370, 347);
    // Read-only, but selectable by mouse and keyboard so the text can be copied. Lines wrap at the
    // field's width, and both scroll bars are off.
    Memo1->setReadOnly(true);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(AboutText());
    Panel1 = NewPanel(this, "Panel1", 1);
    Panel1->setGeometry(0, 347, 370, 64);
    SpeedButton1 = NewSpeedButton(Panel1, "SpeedButton1", QStringLiteral("Закрыть"), ":/assets/close.png", {32, 32},
                                  {16, 8, 337, 49});
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm4::SpeedButton1Click);
    // The focus starts on the text, so keyboard selection works at once.
    Memo1->setFocus();
}

// The button closes the dialog just as the window's own close does.
void TForm4::SpeedButton1Click() { close(); }

QString TForm4::AboutText() {
    // The lines are joined with single newlines and no trailing one. The third line is pushed
    // right by 40 spaces.
    const QStringList lines = {
        "",
        "Программа \"Tervin\"",
        QString(40, QLatin1Char(' ')) + "Windows версия  01.1  от  02.04.04",
        "",
        "В программе использованы известные расчетные зависимости",
        "Н. Н. Павловского и П. Я. Полубариновой-Кочиной.",
        "",
        "Расчетные формулы приведены в следующих источниках:",
        "1. Гидротехнические сооружения. Справочник проектировщика.",
        "   М.: Стройиздат, 1983.",
        "2. Справочное руководство гидрогеолога.",
        "   Л.: Недра, 1979.",
        "3. Гольдберг В. М., Газда С. Гидрогеологические основы охраны",
        "   подземных вод от загрязнения. М.: Недра, 1984.",
        "4. Полубаринова-Кочина П. Я. Теория движения грунтовых вод.",
        "   М.: Наука, 1977.",
        "5. Шестаков В. М. Динамика подземных вод.",
        "   М.: Изд-во МГУ, 1979.",
        "",
        "Замечания и предложения по совершенствованию программы",
        "просим направлять разработчикам программы \"Tervin\".",
        "Адрес: система учета замечаний (трекер задач)",
        "проекта \"Tervin\".",
        "Адресат: разработчики программы \"Tervin\".",
        "Благодарим за отзывы!",
    };
    return lines.join('\n');
}
