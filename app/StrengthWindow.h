// StrengthWindow: the seepage strength of the computed dam, with the soils and classes the user picks.
#pragma once

#include <QDialog>
#include <map>
#include <memory>
#include <optional>

#include "picture/FemRun.h"
#include "safety/SeepageStrength.h"
#include "seepage/DamParams.h"
#include "widgets/AppState.h"

class DecimalSpinBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

// What the window and the report keep between openings while the dam stays the same: the user's
// choices and the check's outcome (a failed one too, so that it is not run again for nothing).
struct StrengthMemory {
    std::optional<DamParams> dam;  // the dam the rest is for
    StrengthOptions options;
    std::optional<FemRun::Outcome> check;

    // Forgets everything when `current` is another dam, and starts from its defaults.
    void Follow(const DamParams &current);
};

class StrengthWindow : public QDialog {
    Q_OBJECT
public:
    StrengthWindow(const DamParams &dam, const AppState &state, StrengthMemory &memory, QWidget *parent = nullptr);
    ~StrengthWindow() override;  // abandons a running check

    // One soil box and one critical value of the user's per zone the type has.
    std::map<SoilZone, QComboBox *> SoilBoxes;
    std::map<SoilZone, QLineEdit *> CriticalEdits;
    QComboBox *StructureClassBox = nullptr;
    DecimalSpinBox *SafetyFactorBox = nullptr;
    QLineEdit *CriticalHeaveEdit = nullptr;
    // Where the gradients come from, and the running check's stage.
    QLabel *SourceLabel = nullptr;
    QProgressBar *CheckProgress = nullptr;
    QTableWidget *Table = nullptr;
    QLabel *SummaryLabel = nullptr;
    QPushButton *CloseButton = nullptr;
    QTimer *ProgressTimer = nullptr;

    bool CheckBusy() const { return run_ != nullptr; }
    // The table as shown now.
    const StrengthCheck &Shown() const { return shown_; }

    // Starts the check unless its outcome for this dam is known.
    void StartCheck();

protected:
    void done(int result) override;

private:
    void BuildChoices();
    void BuildResult();
    // Sizes the window to show every row of the table, within the screen.
    void FitTheTable();
    void ChoicesChanged();
    void Recompute();
    void ShowSource();
    void CheckDone(const FemRun::Outcome &outcome);
    void StopCheck();
    // A critical value typed by the user: 0 (the table's) when empty, nullopt when unreadable.
    static std::optional<double> ReadCritical(const QLineEdit *edit);

    const DamParams &dam_;
    const AppState &state_;
    StrengthMemory &memory_;
    std::unique_ptr<FemRun> run_;
    StrengthCheck shown_;
};
