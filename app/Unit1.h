// TForm1: the main window with its four buttons and five result fields; the program-wide state.
#pragma once

#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/RecentFiles.h"
#include "app/StrengthWindow.h"
#include "report/DamReport.h"
#include "seepage/DamParams.h"
#include "widgets/AppState.h"
#include "seepage/Seepage.h"
#include "app/VariantHistory.h"

class QAction;
class QKeyEvent;
class QMenu;
class QFrame;
class QLabel;
class QMenuBar;
class QLineEdit;
class QMenu;
class QToolButton;
class TForm2;
class TForm3;
class TForm4;
class GuideWindow;
class VariantsWindow;
struct DamFileRow;

// The one instance of the dam parameters and of the results for the whole run.
extern DamParams Dam;
extern AppState State;
extern SeepageResults Results;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // pauseSeconds is the start-up pause of FormCreate; tests pass 0.
    TForm1(DamParams &dam, SeepageResults &res, AppState &state, unsigned pauseSeconds = 3, QWidget *parent = nullptr);

    // The menu bar above the design's client area, which holds every control of the design.
    QMenuBar *MenuBar = nullptr;
    QWidget *Client = nullptr;
    QAction *OpenAction = nullptr;
    QAction *SaveAction = nullptr;
    QAction *ReportAction = nullptr;
    QAction *CopyAction = nullptr;
    QAction *InputAction = nullptr;    // Расчет → Ввод исходных данных… (Ctrl+I)
    QAction *PictureAction = nullptr;  // Расчет → График… (Ctrl+G)
    QAction *StrengthAction = nullptr;  // Расчет → Фильтрационная прочность… (Ctrl+F)
    // Файл → Последние файлы: the files newest first, Ctrl+1…Ctrl+8.
    QMenu *RecentMenu = nullptr;
    QAction *GuideAction = nullptr;     // Справка → Руководство пользователя (F1)
    GuideWindow *Guide = nullptr;       // made when first asked for
    QAction *EditAction = nullptr;      // Расчет → Изменить данные… (Ctrl+E)
    QAction *VariantsAction = nullptr;  // Расчет → Варианты… (Ctrl+H)
    QAction *UndoAction = nullptr;      // Ctrl+Z: back to the variant the shown one was made from
    QAction *RedoAction = nullptr;      // Ctrl+Shift+Z: forward to the newest variant made from it
    // The plausibility warning of the results shown, over the illustration's foot; hidden when none.
    QLabel *PlausibilityBanner = nullptr;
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

    // Dam files: false with a message shown when nothing was opened or saved.
    bool OpenDamFile(const QString &path);
    // The same for a name given as the system's bytes (the command line's), shown as `path`.
    bool OpenDamFile(const QString &path, const std::string &systemPath);
    bool SaveDamFile(const QString &path);
    bool WriteDamText(const QString &path, const std::string &text, const QString &failure);
    void OpenDamFileClick();
    // Opens a file of the recent list as "Открыть данные…" does; a file that is gone is dropped
    // from the list with a message.
    bool OpenRecentFile(const QString &path);
    void GuideClick();
    void SaveDamFileClick();
    // The five results with their captions, a tab between them, a line each.
    QString ResultsText() const;
    void CopyResults();
    // The plausibility warning the window shows now; empty when none.
    QString PlausibilityText() const;
    // The PDF report of the computed dam; false with a message shown when nothing was written.
    bool SaveReport(const QString &path);
    void ReportClick();
    // What the report dialog asks besides the file, kept for the next report of the run.
    struct ReportChoice {
        bool withCheck = false;  // the second page with the finite element check
        QString object, author;
    };
    ReportChoice ReportChoices;
    // The report's names as the next report would print them; without the check.
    ReportOptions ReportHeader() const;

    // The seepage strength window of the computed dam, modal.
    void StrengthClick();
    StrengthWindow *Strength() const { return strength_; }

    // Variants (Unit1Variants.cpp). The input form with the last accepted input instead of the defaults.
    void EditDataClick();
    void VariantsClick();
    const VariantHistory &Variants() const { return history_; }
    VariantsWindow *VariantsView() const { return variantsView_; }
    // Stores, computes and shows a variant of the history; false when its computation failed.
    bool RestoreVariant(int index);
    void UndoVariant();
    void RedoVariant();
    // The chosen variants (all when none are chosen) as a batch file of their inputs as entered.
    bool ExportVariants(const QString &path, const std::vector<int> &rows);
    // The save dialog and the export; false when nothing was written.
    bool ExportVariantsClick(const std::vector<int> &rows);
    // The comparison window of two or more variants.
    void CompareVariants(const std::vector<int> &rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // With more than one variant, asks whether to save them first.
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildPlausibilityBanner();
    void ShowPlausibility(const QString &warning);
    QToolButton *MakeButton(const char *name, const QString &caption, const char *icon, QSize iconSize, QRect geometry,
                            Qt::ToolButtonStyle style);
    void BuildMenu();
    void RememberFile(const QString &path, const std::string &systemPath);
    void BuildRecentMenu();
    RecentFiles recent_;
    DamParams &dam_;
    AppState &state_;
    SeepageResults &res_;
    bool inputAccepted_ = false;  // an input was accepted or a dam file opened
    // Variants (Unit1Variants.cpp).
    void BuildVariantActions(QMenu *calc);
    // Computes the stored input as the form or a file gave it and adds it to the history.
    void ComputeInput(const DamParams &entered);
    bool OpenDamFileRows(const QString &path, const std::string &systemPath, const std::vector<DamFileRow> &rows);
    void ShowVariants();
    // A field takes Ctrl+E (end of line) and Ctrl+H (a backspace) for itself under X11's key
    // scheme; the variants' keys must reach the window whatever field has the focus.
    bool IsVariantKey(const QKeyEvent &key) const;
    VariantHistory history_;
    VariantsWindow *variantsView_ = nullptr;
    std::optional<DamParams> lastEntered_;  // the last accepted input as typed or read
    QString damFolder_;
    // The dam file the shown data came from; empty when they were typed.
    QString damFile_;
    std::optional<DamParams> damFileDam_;  // what it held
    // The strength window's choices and the check's outcome for the current dam.
    StrengthMemory strengthMemory_;
    StrengthWindow *strength_ = nullptr;  // while open
    // The check for the report's second page: the one already made for this dam, or a new one
    // run under a progress dialog; nullopt when the user cancelled it.
    std::optional<FemRun::Outcome> ReportCheck();
};
