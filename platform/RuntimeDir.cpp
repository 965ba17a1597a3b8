// A private runtime folder under the temporary folder when the session gives none (POSIX).
#include "RuntimeDir.h"

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace runtimedir {

#ifndef _WIN32
namespace {

// A real folder (no link), the user's own, that no one else may enter.
bool Private(const std::string &path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

}  // namespace

void Prepare() {
    const char *given = std::getenv("XDG_RUNTIME_DIR");
    if (given && *given) return;
    const char *tmp = std::getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    // The name the toolkit itself would fall back on, so that its files are where it looks.
    std::string path = base + "/runtime-" + std::to_string(::geteuid());
    if (!Private(path) && ::mkdir(path.c_str(), 0700) != 0 && !Private(path)) {
        std::string unique = base + "/tervin-runtime-XXXXXX";
        if (!::mkdtemp(unique.data())) return;  // the toolkit then warns, as it always did
        path = unique;
    }
    if (!Private(path)) return;
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}
#else
void Prepare() {}
#endif

}  // namespace runtimedir
