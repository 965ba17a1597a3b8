// Temporary files that a signal must not leave behind: their names, and the handlers that remove them.
#pragma once

#include <signal.h>

#include <string>

namespace tempguard {

// A temporary file that exists until Forget(); a signal that ends the process removes it first.
// The names are kept in a fixed table, readable from a signal handler; a name that does not fit
// (too long, or the table full) is simply not guarded.
void Remember(const std::string &path);
void Forget(const std::string &path);

// From now on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2 and SIGALRM remove the
// remembered files and then end the process as the signal itself would, so that the shell sees
// 128 + the signal. A signal that the process was started with ignored (nohup, a background
// job) stays ignored.
void RemoveOnSignals();

// Holds those signals back on this thread for its lifetime (they are delivered after): for work
// that a removed temporary would leave half done.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    sigset_t kept_;  // the thread's signal mask as it was
};

}  // namespace tempguard
