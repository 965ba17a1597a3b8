// Opening a shared library with dlopen, and the executable's folder from /proc/self/exe.
#include "SharedModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

bool SharedModule::Open(const std::string &path) {
    if (handle_) return true;
    // Every symbol bound now: a library that cannot run is refused here, not in the middle of a run.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char *why = ::dlerror();
        error_ = why ? why : "dlopen";
        return false;
    }
    return true;
}

void *SharedModule::Symbol(const char *name) {
    if (!handle_) return nullptr;
    ::dlerror();
    void *address = ::dlsym(handle_, name);
    if (!address) {
        const char *why = ::dlerror();
        error_ = why ? why : std::string("no symbol ") + name;
    }
    return address;
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
    std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
