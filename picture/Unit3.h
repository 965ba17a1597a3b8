// TForm3: the picture window that shows the cross-section, checks it by finite elements and saves it.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "seepage/DamParams.h"
#include "widgets/AppState.h"
#include "seepage/Seepage.h"
#include "picture/FemRun.h"
#include "render/FemOverlay.h"
#include "render/PictureFile.h"

class QAction;

class QFileDialog;
class QFrame;
class QPushButton;
class QTimer;
class QToolButton;
class TGrFunction;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(const DamParams &dam, const SeepageResults &res, AppState &state, QWidget *parent = nullptr);
    ~TForm3() override;  // abandons a running check

    TGrFunction *GrFunction1 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QTimer *Timer1 = nullptr;
    QFileDialog *SavePictureDialog1 = nullptr;
    // Shows and hides the finite element check over the section; checked while it is shown.
    QPushButton *FemButton = nullptr;
    QAction *CopyAction = nullptr;  // Ctrl+C: the picture to the clipboard
    QAction *FemAction = nullptr;   // F5: as FemButton
    // Shows the running check's stage in the caption.
    QTimer *FemProgressTimer = nullptr;

    void FormActivate();
    void Timer1Timer();
    void FormClose();
    void SpeedButton1Click();
    void BitBtn1Click();
    void FemButtonClick();
    bool FemBusy() const { return femRun_ != nullptr; }
    bool FemShown() const { return femShown_; }
    // The picture to a file in the format its extension names (BMP for another); false with the
    // message the user is shown.
    bool SavePicture(const QString &path, QString *message);
    PictureFormat SelectedPictureFormat() const;
    // The whole picture, the section drawn first when its timer has not come yet.
    void CopyPicture();
    // The component took a new size while the window is shown.
    void GrFunction1Resize();

    // Opens modally, maximised.
    int Open();

    // The smallest window in which the buttons and the section's three lines of text are whole.
    QSize MinimumWindowSize() const;

    // What is drawn over the section besides the check (other variants' curves), in the window
    // and in saved pictures alike; it must outlive the window's showings.
    void SetOverlay(const SectionLayers &overlay) { overlay_ = overlay; }

    // A check of this dam already done (the main window keeps it for the strength window and the
    // report): the next opening's button shows it without solving again.
    void KeepCheck(const FemOverlay &overlay) { femOverlay_ = overlay; }

signals:
    // A check of this opening came to its end, done or refused; not for an abandoned one.
    void FemChecked(const FemRun::Outcome &outcome);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const DamParams &dam_;
    const SeepageResults &res_;
    AppState &state_;
    // From the showing to the close; a resize while hidden waits for the next opening's frame.
    bool shown_ = false;

    // The check: running, its outcome kept for this opening, and whether it is drawn.
    void FemDone(bool ok, const FemOverlay &overlay, const QString &error);
    void RedrawSection();
    // The section now if the timer has not drawn it for this frame yet.
    void DrawSectionNow();
    // Back to no check running: the run abandoned, the button and the caption as when idle.
    void StopFem();
    void ShowFemProgress();
    std::unique_ptr<FemRun> femRun_;
    std::optional<FemOverlay> femOverlay_;
    bool femShown_ = false;
    SectionLayers overlay_;
    // The check's layers, if shown, with the overlay over them.
    SectionLayers Layers() const;
};
