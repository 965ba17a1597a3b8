// The check on a pool thread: the flag shared with it outlives the window that asked.
#include "FemRun.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <new>

#include "fem/FemCheck.h"

namespace {

// The dam comes by value, so the pool thread reads its own copy. QtConcurrent::run holds copies of
// the shared pointers for the whole run, so the flag and the progress stay alive after the FemRun
// that started the check is destroyed.
FemRun::Outcome Check(DamParams dam, const std::shared_ptr<std::atomic<bool>> &cancel,
                      const std::shared_ptr<fem::FemProgress> &progress) {
    FemRun::Outcome out;
    try {
        fem::FemOptions options;
        // Raw pointers are enough here because the shared pointers held for this call outlive
        // CheckSection.
        options.cancel = cancel.get();
        options.progress = progress.get();
        const fem::FemResult result = fem::CheckSection(dam, options);
        out.overlay = FemOverlayOf(result);
        out.gradients = fem::SeepageGradientsOf(result);
        out.ok = true;
    } catch (const fem::FemError &e) {
        out.error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc &) {
        out.error = QStringLiteral("Не хватило памяти для расчета МКЭ!");
    }
    return out;
}

}  // namespace

QString FemStageText(const fem::FemProgress &progress, bool decimalComma) {
    // Each atomic is read once when the text is built. The stage and the numbers may therefore
    // come from slightly different moments of the run.
    switch (progress.stage.load()) {
    case fem::FemProgress::NotStarted:
    case fem::FemProgress::Model: return QStringLiteral("подготовка сечения…");
    case fem::FemProgress::Meshing: return QStringLiteral("построение сетки…");
    case fem::FemProgress::Assembling: return QStringLiteral("сборка системы уравнений…");
    case fem::FemProgress::Iterating: {
        // Three significant digits are used: 12.345 becomes "12.3", or "12,3" with the decimal
        // comma.
        QString width = QString::number(progress.transition.load(), 'g', 3);
        if (decimalComma) width.replace(QLatin1Char('.'), QLatin1Char(','));
        return QStringLiteral("итерация %1, переходная зона %2 м").arg(progress.iteration.load()).arg(width);
    }
    default: return QStringLiteral("обработка результатов…");
    }
}

FemRun::FemRun(const DamParams &dam, QObject *parent) : QObject(parent) {
    // The watcher lives on the window's thread, so `finished`, and with it `Finished`, arrives
    // there and not on the pool thread.
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { emit Finished(watcher_.result()); });
    watcher_.setFuture(QtConcurrent::run(Check, dam, cancel_, progress_));
}

FemRun::~FemRun() {
    // The cancel flag is raised first so that the thread can stop early. Disconnecting then keeps
    // a later `finished` from emitting an outcome for a run already abandoned.
    cancel_->store(true);
    watcher_.disconnect();
}
