// Whole-or-nothing file writing over POSIX descriptors: temporaries, renames, in-place copies.
#include "FileOut.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "SysFile.h"
#include "TempFileGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// As the system counts hops through symbolic links before it gives up with ELOOP.
constexpr int kMostLinks = 40;

// Whether the process, by its effective user and groups, is denied writing an existing file.
// A privileged user passes, as the system would let it open the file. Other failures of the
// question (a read-only file system) are left to the write itself, which reports them.
bool WriteDenied(const std::string &file) {
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

bool InGroup(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    return false;
}

// Where the last part of `path` leads through symbolic links: the path itself when it is no
// link, the target a dangling link names (to be made, as a shell redirection makes it), or the
// first of the process's own descriptor names met on the way (`descriptor` then set). 0, or
// ELOOP for a loop, or the errno of a failed look.
int FollowLinks(std::string path, std::string &resolved, int &descriptor) {
    descriptor = -1;
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        if ((descriptor = OwnDescriptor(path)) >= 0) {
            resolved = path;
            return 0;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            resolved = path;
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = path;
            return 0;
        }
        std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
        const ssize_t got = ::readlink(path.c_str(), text.data(), text.size() - 1);
        if (got < 0) return errno;
        const fs::path next(std::string(text.data(), static_cast<std::size_t>(got)));
        path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    }
    return ELOOP;
}

// The folder for the temporaries of in-place writes: where the system keeps them.
std::string SystemTempFolder() {
    const char *env = std::getenv("TMPDIR");
    return env && *env ? env : "/tmp";
}

}  // namespace

namespace {

// The mode a new file gets from open(…, 0666): what the process's umask lets through. The umask
// can only be read by setting it; it is put back at once.
mode_t NewFileMode() {
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileOut::~FileOut() { Cancel(); }

void FileOut::Fail(int error) {
    if (error_.empty()) error_ = SystemErrorText(error ? error : EIO);
}

bool FileOut::OpenTemporary(const std::string &folder) {
    // A short name of its own, whatever the target's length: any name the folder takes can be
    // replaced, up to the system's longest.
    auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                (static_cast<unsigned long long>(::getpid()) << 32) ^ reinterpret_cast<std::uintptr_t>(this);
    int fd = -1;
    errno = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        char name[32];
        std::snprintf(name, sizeof name, ".tervin-%08llx.tmp", (seed >> 32) & 0xffffffffULL);
        const std::string temp = (fs::path(folder.empty() ? "." : folder) / name).string();
        // Never an existing file; read back when copied in place. The user's alone until Commit
        // gives it its mode: it may stand in a shared folder and hold what a private file holds.
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temp_ = temp;
            tempguard::Remember(temp_);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp_.c_str());
        tempguard::Forget(temp_);
        temp_.clear();
        errno = error;
        return false;
    }
    return true;
}

bool FileOut::OpenInPlace() {
    errno = 0;
    inPlace_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (inPlace_ < 0) {
        noWriteRight_ = errno == EACCES || errno == EPERM;
        Fail(errno);
        return false;
    }
    keepPerms_.reset();
    keepOwner_ = keepGroup_ = -1;
    if (!OpenTemporary(SystemTempFolder())) {
        Fail(errno);
        ::close(inPlace_);
        inPlace_ = -1;
        return false;
    }
    return true;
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
    std::string target;
    int descriptor = -1;
    if (const int error = FollowLinks(PathFromUtf8(path).string(), target, descriptor)) {
        Fail(error);
        return false;
    }
    if (descriptor >= 0) {
        // Written where the descriptor stands, as `>/dev/stdout` is in a shell: opening the name
        // anew would truncate a file that other output is appended to.
        const int access = ::fcntl(descriptor, F_GETFL) & O_ACCMODE;
        const int copy = access == O_RDONLY ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
        if (copy < 0 || !(file_ = ::fdopen(copy, "wb"))) {
            if (copy >= 0) ::close(copy);
            Fail(access == O_RDONLY ? EBADF : errno);
            return false;
        }
        target_ = path;
        return true;
    }
    struct stat st {};
    errno = 0;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        Fail(errno);
        return false;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        Fail(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe: written in place, as `>` would, never replaced by a regular file.
        errno = 0;
        file_ = OpenPath(PathFromUtf8(path), "wb");
        if (!file_) {
            noWriteRight_ = errno == EACCES;
            Fail(errno);
        }
        target_ = path;
        return file_ != nullptr;
    }
    target_ = target;
    if (exists) {
        // The rename would replace a file that the user may not write, only because the folder
        // may be written.
        if (WriteDenied(target_)) {
            noWriteRight_ = true;
            Fail(EACCES);
            return false;
        }
        keepPerms_ = static_cast<unsigned>(st.st_mode & 07777);
        keepOwner_ = st.st_uid;
        keepGroup_ = st.st_gid;
        // Only a privileged process may give a new file away; for anyone else a replacement
        // would change the owner (or a group it is no member of), and any replacement would
        // leave the file's other names with the old content.
        const bool privileged = ::geteuid() == 0;
        if (st.st_nlink > 1 || (!privileged && (st.st_uid != ::geteuid() || !InGroup(st.st_gid)))) return OpenInPlace();
    }
    if (OpenTemporary(fs::path(target_).parent_path().string())) return true;
    const int error = errno;
    // A folder closed to this user still lets a writable file be written in place; a file
    // that cannot be is refused for its own reason.
    if (exists && (error == EACCES || error == EPERM || error == EROFS)) return OpenInPlace();
    // An existing file in a folder that takes no names at all (/proc, /sys) is the system's:
    // its "file" is no place for a document, whatever the open would let through.
    if (exists && error == ENOENT) {
        noWriteRight_ = true;
        error_ = SystemErrorText(EACCES);
        return false;
    }
    Fail(error);
    return false;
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
    if (!temp_.empty() && !Failed() && ::fsync(::fileno(file_)) != 0) Fail(errno);
    return !Failed();
}

bool FileOut::CopyInPlace() {
    const int from = ::fileno(file_);
    const off_t size = ::lseek(from, 0, SEEK_END);
    if (size < 0) {
        Fail(errno);
        return false;
    }
    // The room is taken, the old file's length kept, before a byte of it changes: a full disk
    // leaves it whole. A file system that cannot reserve room is written as it is.
    if (size > 0 && ::fallocate(inPlace_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL) {
        Fail(errno);
        return false;
    }
    // A signal now would remove the temporary, the one whole copy of the new content, from under
    // a half-written file: the signals that remove temporaries wait until the copy is done.
    const tempguard::SignalsHeld held;
    std::vector<char> buffer(1 << 16);
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got <= 0) {
            Fail(got < 0 ? errno : EIO);
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::pwrite(inPlace_, buffer.data() + done, static_cast<std::size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                Fail(put < 0 ? errno : EIO);
                return false;
            }
            done += put;
        }
        at += got;
    }
    if (::ftruncate(inPlace_, size) != 0 || ::fsync(inPlace_) != 0) {
        Fail(errno);
        return false;
    }
    return true;
}

bool FileOut::Commit() {
    if (!file_ || Failed()) {
        Cancel();
        return false;
    }
    errno = 0;
    if (std::fflush(file_) != 0) Fail(errno);
    const bool inPlace = inPlace_ >= 0;
    if (!temp_.empty() && !Failed()) {
        // The new file must be on the disk before it takes the old one's name or content.
        if (::fsync(::fileno(file_)) != 0) Fail(errno);
        if (inPlace_ >= 0) {
            if (!Failed()) CopyInPlace();
            if (::close(inPlace_) != 0) Fail(errno);
            inPlace_ = -1;
        } else {
            // Only a privileged process may give a file away; for anyone else the owner is
            // already theirs. The owner goes first, since changing it clears the set-user-ID bits.
            if (keepOwner_ >= 0)
                (void)!::fchown(::fileno(file_), static_cast<uid_t>(keepOwner_), static_cast<gid_t>(keepGroup_));
            const mode_t mode = keepPerms_ ? static_cast<mode_t>(*keepPerms_) : NewFileMode();
            if (::fchmod(::fileno(file_), mode) != 0) Fail(errno);
        }
    }
    errno = 0;
    if (std::fclose(file_) != 0) Fail(errno);
    file_ = nullptr;
    if (temp_.empty()) return !Failed();
    if (!Failed()) {
        if (inPlace) {
            Cancel();  // the copy is in place: only the temporary goes
        } else if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            Fail(errno);
        } else {
            tempguard::Forget(temp_);
            temp_.clear();
        }
    }
    if (Failed()) Cancel();
    return !Failed();
}

void FileOut::Cancel() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (inPlace_ >= 0) ::close(inPlace_);
    inPlace_ = -1;
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        tempguard::Forget(temp_);
        temp_.clear();
    }
}
