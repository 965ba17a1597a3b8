// A shared library opened while the program runs, and where the program's own files lie.
#pragma once

#include <string>

// One shared library, opened on request and kept open until the process ends: code from it may
// still be on the stack or registered with other libraries (a toolkit's exit handlers) then.
class SharedModule {
public:
    // Opens the library at `path`; false with Error() set when it cannot be (missing, or its own
    // libraries missing).
    bool Open(const std::string &path);
    bool IsOpen() const { return handle_ != nullptr; }
    // The address of an exported symbol, or nullptr with Error() set.
    void *Symbol(const char *name);
    // The system's reason of the last failure (English, for the log; callers say what failed).
    const std::string &Error() const { return error_; }

private:
    void *handle_ = nullptr;
    std::string error_;
};

// The folder of the running executable, without the trailing slash; empty when the system does not say.
std::string ExecutableFolder();
