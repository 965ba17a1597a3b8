// The check on a pool thread: the flag shared with it outlives the window that asked.
#include "FemRun.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <new>

#include "fem/FemCheck.h"

namespace {

FemRun::Outcome Check(DamParams dam, double plotXmax, const std::shared_ptr<std::atomic<bool>> &cancel,
                      const std::shared_ptr<fem::FemProgress> &progress) {
    FemRun::Outcome out;
    try {
        fem::FemOptions options;
        options.plotXmax = plotXmax;
        options.cancel = cancel.get();
        options.progress = progress.get();
        out.overlay = FemOverlayOf(fem::CheckSection(dam, options));
        out.ok = true;
    } catch (const fem::FemError &e) {
        out.error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc &) {
        out.error = QStringLiteral("Не хватило памяти для расчета МКЭ!");
    } catch (const std::exception &) {
        // The mesher's own failures speak English; the user gets ours.
        out.error = QStringLiteral("Не удалось построить сетку конечных элементов для этого сечения!");
    }
    return out;
}

}  // namespace

FemRun::FemRun(const DamParams &dam, const SeepageResults &res, QObject *parent) : QObject(parent) {
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { emit Finished(watcher_.result()); });
    watcher_.setFuture(QtConcurrent::run(Check, dam, res.PlotXmax, cancel_, progress_));
}

FemRun::~FemRun() {
    cancel_->store(true);
    watcher_.disconnect();
}
