// TForm1: the main window with its four buttons and five result fields; the program-wide state.
#pragma once

#include <QWidget>
#include <array>

#include "seepage/DamParams.h"
#include "widgets/AppState.h"
#include "seepage/Seepage.h"

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class TForm2;
class TForm3;
class TForm4;

// The one instance of the dam parameters and of the results for the whole run.
extern DamParams Dam;
extern AppState State;
extern SeepageResults Results;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // pauseSeconds is the start-up pause of FormCreate; tests pass 0.
    TForm1(DamParams &dam, SeepageResults &res, AppState &state, unsigned pauseSeconds = 3, QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    std::array<QLineEdit *, 5> Edits{};
    std::array<QLabel *, 5> Labels{};

    TForm2 *Form2 = nullptr;
    TForm3 *Form3 = nullptr;
    TForm4 *Form4 = nullptr;

    void FormCreate(unsigned pauseSeconds);
    void SpeedButton2Click();
    void SpeedButton4Click();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void Compute();

private:
    QToolButton *MakeButton(const char *name, const QString &caption, const char *icon, QSize iconSize,
                            QRect geometry, Qt::ToolButtonStyle style);
    DamParams &dam_;
    AppState &state_;
    SeepageResults &res_;
};
