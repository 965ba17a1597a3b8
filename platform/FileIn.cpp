// Stream reading and file identity over the C library and std::filesystem.
#include "FileIn.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "SysFile.h"

namespace fs = std::filesystem;

FileIn::~FileIn() {
    if (file_) std::fclose(file_);
}

bool FileIn::Open(const std::string &path) {
    const fs::path p = PathFromUtf8(path);
    std::error_code ec;
    const fs::file_status status = fs::status(p, ec);
    if (fs::is_directory(status)) {
        error_ = SystemErrorText(EISDIR);
        return false;
    }
    errno = 0;
    file_ = OpenPath(p, "rb");
    if (!file_) {
        error_ = SystemErrorText(errno ? errno : ENOENT);
        return false;
    }
    regular_ = fs::is_regular_file(status);
    return true;
}

std::size_t FileIn::Read(char *buffer, std::size_t size) {
    if (!file_ || Failed()) return 0;
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, size, file_);
    if (got == 0 && std::ferror(file_)) error_ = SystemErrorText(errno ? errno : EIO);
    return got;
}

bool FileIn::Rewind() {
    if (!file_ || Failed()) return false;
    errno = 0;
    if (std::fseek(file_, 0, SEEK_SET) != 0) error_ = SystemErrorText(errno ? errno : EIO);
    std::clearerr(file_);
    return !Failed();
}

bool SameFile(const std::string &a, const std::string &b) {
    const fs::path pa = PathFromUtf8(a), pb = PathFromUtf8(b);
    const int da = OwnDescriptor(a);
    if (da >= 0 && da == OwnDescriptor(b)) return true;
    std::error_code ec;
    if (fs::is_character_file(pa, ec)) return false;
    if (fs::equivalent(pa, pb, ec) && !ec) return true;
    // Files not made yet: the same name however it is spelled (relative, with ./ or ..).
    std::error_code ea, eb;
    const fs::path ca = fs::weakly_canonical(fs::absolute(pa, ea), ea);
    const fs::path cb = fs::weakly_canonical(fs::absolute(pb, eb), eb);
    return !ea && !eb && ca == cb;
}

namespace {

#ifndef _WIN32
// Whether the path leads to the very node the descriptor is open on, when that node is of a kind
// `counts` takes.
bool SameNode(const std::string &path, int fd, bool (*counts)(mode_t)) {
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) != 0 || !counts(open.st_mode)) return false;
    if (::stat(PathFromUtf8(path).c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
#endif

}  // namespace

bool SameFileAsDescriptor(const std::string &path, int fd) {
#ifndef _WIN32
    return SameNode(path, fd, [](mode_t mode) { return S_ISREG(mode); });
#else
    (void)path;
    (void)fd;
    return false;
#endif
}

bool SameOutputAsDescriptor(const std::string &path, int fd) {
    if (OwnDescriptor(path) == fd) return true;
#ifndef _WIN32
    return SameNode(path, fd, [](mode_t mode) { return !S_ISCHR(mode); });
#else
    return false;
#endif
}

bool SpecialFile(const std::string &path) {
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromUtf8(path), ec);
    return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}
