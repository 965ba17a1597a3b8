// The check on a pool thread: the flag shared with it outlives the window that asked.
#include "FemRun.h"

#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <new>

#include "fem/FemCheck.h"

namespace {

FemRun::Outcome Check(DamParams dam, const std::shared_ptr<std::atomic<bool>> &cancel,
                      const std::shared_ptr<fem::FemProgress> &progress) {
    FemRun::Outcome out;
    try {
        fem::FemOptions options;
        options.cancel = cancel.get();
        options.progress = progress.get();
        out.overlay = FemOverlayOf(fem::CheckSection(dam, options));
        out.ok = true;
    } catch (const fem::FemError &e) {
        out.error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc &) {
        out.error = QStringLiteral("Не хватило памяти для расчета МКЭ!");
    }
    return out;
}

}  // namespace

FemRun::FemRun(const DamParams &dam, QObject *parent) : QObject(parent) {
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { emit Finished(watcher_.result()); });
    watcher_.setFuture(QtConcurrent::run(Check, dam, cancel_, progress_));
}

FemRun::~FemRun() {
    cancel_->store(true);
    watcher_.disconnect();
}
