// Temporary files that a signal must not leave behind: their names, and the handlers that remove them.
#pragma once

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

}  // namespace tempguard
