// FemRun: one finite element check of a dam in the thread pool, its outcome back on the window's thread.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

#include "fem/FemProgress.h"
#include "render/FemOverlay.h"
#include "seepage/DamParams.h"
#include "seepage/Seepage.h"
#include "seepage/SeepageGradients.h"

// The stage a running check has reached, as the windows show it ("построение сетки…").
QString FemStageText(const fem::FemProgress &progress, bool decimalComma);

class FemRun : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        bool ok = false;
        FemOverlay overlay;
        SeepageGradients gradients;  // the check's, for the seepage strength table
        QString error;  // Russian, when !ok
    };

    // Starts at once on a copy of the dam, so that the window may change or go meanwhile.
    FemRun(const DamParams &dam, QObject *parent = nullptr);
    // Abandons the check without waiting for it: it stops at its next look at the flag, and
    // its outcome is dropped.
    ~FemRun() override;

    // How far the check has got; the window reads it while the check runs.
    const fem::FemProgress &Progress() const { return *progress_; }

signals:
    void Finished(const FemRun::Outcome &outcome);

private:
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    // Shared with the pool thread, which may still write to it after the run is abandoned.
    std::shared_ptr<fem::FemProgress> progress_ = std::make_shared<fem::FemProgress>();
    QFutureWatcher<Outcome> watcher_;
};
