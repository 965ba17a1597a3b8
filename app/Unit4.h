// TForm4: the about window with the program's title, version and sources.
#pragma once

#include <QDialog>

class QFrame;
class QPlainTextEdit;
class QToolButton;

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    QPlainTextEdit *Memo1 = nullptr;
    QFrame *Panel1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    void SpeedButton1Click();

    static QString AboutText();
};
