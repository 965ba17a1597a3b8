// Whole-or-nothing file writing over the C library and std::filesystem; owners and syncing on POSIX.
#include "FileOut.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "SysFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The errno value behind an error code of std::filesystem, whatever system reported it.
int ErrnoOf(const std::error_code &ec) { return ec.default_error_condition().value(); }

// Whether the process, by its effective user and groups, is denied writing an existing file.
// A privileged user passes, as the system would let it open the file. Other failures of the
// question (a read-only file system) are left to the write itself, which reports them.
bool WriteDenied(const fs::path &file, fs::perms perms) {
#ifdef _WIN32
    return (perms & fs::perms::owner_write) == fs::perms::none;
#else
    (void)perms;
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
#endif
}

}  // namespace

FileOut::~FileOut() { Cancel(); }

void FileOut::Fail(int error) {
    if (error_.empty()) error_ = SystemErrorText(error ? error : EIO);
}

bool FileOut::Open(const std::string &path) {
    Cancel();
    error_.clear();
    noWriteRight_ = false;
    keepPerms_.reset();
    keepOwner_ = keepGroup_ = -1;
    if (path.empty()) {
        Fail(ENOENT);
        return false;
    }
    const fs::path given = PathFromUtf8(path);
    std::error_code ec;
    const fs::file_status status = fs::status(given, ec);  // follows links
    if (fs::is_directory(status)) {
        Fail(EISDIR);
        return false;
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A device or a pipe: written in place, as `>` would, never replaced by a regular file.
        errno = 0;
        file_ = OpenPath(given, "wb");
        if (!file_) {
            noWriteRight_ = errno == EACCES;
            Fail(errno);
        }
        target_ = path;
        return file_ != nullptr;
    }
    fs::path target = given;
    if (fs::exists(status)) {
        const fs::path resolved = fs::canonical(given, ec);
        if (!ec) target = resolved;
        // The rename would replace a file that the user may not write, only because the folder
        // may be written.
        if (WriteDenied(target, status.permissions())) {
            noWriteRight_ = true;
            Fail(EACCES);
            return false;
        }
        keepPerms_ = static_cast<unsigned>(status.permissions());
#ifndef _WIN32
        struct stat st {};
        if (::stat(target.c_str(), &st) == 0) {
            keepOwner_ = st.st_uid;
            keepGroup_ = st.st_gid;
        }
#endif
    }
    const fs::path folder = target.parent_path();
    const std::string base = "." + Utf8FromPath(target.filename()) + ".tmp-";
    auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%08llx", (seed >> 32) & 0xffffffffULL);
        const fs::path temp = folder / PathFromUtf8(base + suffix);
        errno = 0;
        file_ = OpenPath(temp, "wbx");  // never an existing file
        if (file_) {
            temp_ = Utf8FromPath(temp);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (!file_) {
        Fail(errno);
        return false;
    }
    target_ = Utf8FromPath(target);
    return true;
}

bool FileOut::Write(std::string_view bytes) {
    if (!file_ || Failed()) return false;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
    return !Failed();
}

bool FileOut::Flush() {
    if (!file_ || Failed()) return false;
    errno = 0;
    if (std::fflush(file_) != 0) Fail(errno);
#ifndef _WIN32
    if (!temp_.empty() && !Failed() && ::fsync(::fileno(file_)) != 0) Fail(errno);
#endif
    return !Failed();
}

bool FileOut::Commit() {
    if (!file_ || Failed()) {
        Cancel();
        return false;
    }
    errno = 0;
    if (std::fflush(file_) != 0) Fail(errno);
#ifndef _WIN32
    if (!temp_.empty() && !Failed()) {
        // The new file must be on the disk before it takes the old one's name.
        if (::fsync(::fileno(file_)) != 0) Fail(errno);
        // Only a privileged process may give a file away; for anyone else the owner is already
        // theirs. The owner goes first, since changing it clears the set-user-ID bits.
        if (keepOwner_ >= 0)
            (void)!::fchown(::fileno(file_), static_cast<uid_t>(keepOwner_), static_cast<gid_t>(keepGroup_));
        if (keepPerms_ && ::fchmod(::fileno(file_), static_cast<mode_t>(*keepPerms_)) != 0) Fail(errno);
    }
#endif
    errno = 0;
    if (std::fclose(file_) != 0) Fail(errno);
    file_ = nullptr;
    if (temp_.empty()) return !Failed();
#ifdef _WIN32
    if (keepPerms_ && !Failed()) {
        std::error_code ec;
        fs::permissions(PathFromUtf8(temp_), static_cast<fs::perms>(*keepPerms_), ec);
        if (ec) Fail(ErrnoOf(ec));
    }
#endif
    if (!Failed()) {
        std::error_code ec;
        fs::rename(PathFromUtf8(temp_), PathFromUtf8(target_), ec);
        if (ec) Fail(ErrnoOf(ec));
        else temp_.clear();
    }
    if (Failed()) Cancel();
    return !Failed();
}

void FileOut::Cancel() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) {
        std::error_code ec;
        fs::remove(PathFromUtf8(temp_), ec);
        temp_.clear();
    }
}
