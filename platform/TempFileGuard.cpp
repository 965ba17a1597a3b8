// The table of temporary file names and the signal handler that unlinks them, async-signal-safe.
#include "TempFileGuard.h"

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tempguard {
namespace {

// A run keeps at most a handful of temporaries open (one per output file); the table leaves room.
constexpr int kSlots = 32;
constexpr std::size_t kNameBytes = 4096;

enum SlotState : int { kFree, kFilling, kInUse };

struct Slot {
    std::atomic<int> state{kFree};
    char name[kNameBytes];
};

Slot slots[kSlots];

#ifndef _WIN32
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM};

extern "C" void RemoveAndDie(int signal) {
    // Only unlink, sigaction and raise: all async-signal-safe.
    for (Slot &slot : slots)
        if (slot.state.load(std::memory_order_acquire) == kInUse) ::unlink(slot.name);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // The signal is blocked while its handler runs: it is delivered, now with its default
    // action, as soon as the handler returns.
    ::raise(signal);
}
#endif

}  // namespace

void Remember(const std::string &path) {
    if (path.empty() || path.size() >= kNameBytes) return;
    for (Slot &slot : slots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel)) continue;
        std::memcpy(slot.name, path.c_str(), path.size() + 1);
        slot.state.store(kInUse, std::memory_order_release);
        return;
    }
}

void Forget(const std::string &path) {
    for (Slot &slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kInUse || path != slot.name) continue;
        slot.state.store(kFree, std::memory_order_release);
        return;
    }
}

void RemoveOnSignals() {
#ifndef _WIN32
    for (const int signal : kSignals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveAndDie;
        sigemptyset(&action.sa_mask);
        // Other guarded signals wait while the table is being emptied.
        for (const int other : kSignals) sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
#endif
}

}  // namespace tempguard

namespace tempguard {

SignalsHeld::SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &kept_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &kept_, nullptr); }

}  // namespace tempguard
