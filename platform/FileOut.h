// Writing a file whole or not at all; a device or a pipe is written as a shell redirection would.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

class FileOut {
public:
    FileOut() = default;
    FileOut(const FileOut &) = delete;
    FileOut &operator=(const FileOut &) = delete;
    ~FileOut();  // cancels what was not committed

    // Prepares the target, a UTF-8 path. A directory is refused, and so is a loop of symbolic
    // links; a dangling link is followed to the file it names, which is made.
    // - A name for one of the process's own open descriptors (/dev/stdout, /dev/fd/N,
    //   /proc/self/fd/N) is written through that descriptor where it stands, appending if it
    //   was opened so, as a shell would; nothing is replaced.
    // - Any other existing target that is not a regular file (a device, a pipe) is opened and
    //   written directly, never replaced.
    // - A regular file, or a name not yet taken, is written through a new temporary file
    //   with a short name in the same folder, renamed over the target once complete.
    // - Where that rename would change the file's owner or group, break its hard links, or
    //   is impossible because of the folder, the new content is completed in a temporary file
    //   in the system's temporary folder first and then copied over the old file in place,
    //   after room for it has been taken on the disk. The copy itself is not atomic, and on a
    //   file system that cannot reserve room (some network file systems) a disk that fills
    //   during the copy leaves the old file cut; the signals that remove temporaries wait
    //   until the copy is done.
    // An existing file that this user may not write is refused, as a shell redirection refuses
    // it, although the folder would let a temporary take its place; a privileged user may
    // write any file. False with Error().
    bool Open(const std::string &path);
    // False once anything has failed; nothing more is written then.
    bool Write(std::string_view bytes);
    // Puts everything written so far on the disk, in the temporary file, without touching the
    // target: several files can so be made sure of before any old one is replaced. False with
    // Error() on a shortfall (a full disk); Commit() then fails too.
    bool Flush();
    // Flushes and closes, gives a replacement the old file's permissions (and owner, where the
    // system has owners), and puts it in place of the target. False with Error() on any
    // shortfall: the temporary file is removed and the old file stays byte for byte.
    bool Commit();
    // Drops what was written to the temporary file.
    void Cancel();

    bool Failed() const { return !error_.empty(); }
    const std::string &Error() const { return error_; }
    // Open refused an existing target that this user has no right to write: the windows and
    // the command line then say so in words of their own rather than as a failed write.
    bool NoWriteRight() const { return noWriteRight_; }

private:
    void Fail(int error);
    bool OpenTemporary(const std::string &folder);
    bool OpenInPlace();
    bool CopyInPlace();

    std::FILE *file_ = nullptr;  // the temporary, or the target itself when written directly
    std::string target_;         // the file that is replaced, links resolved
    std::string temp_;           // empty when the target is written directly
    int inPlace_ = -1;           // the old file, open for writing, when it is overwritten in place
    std::optional<unsigned> keepPerms_;
    long long keepOwner_ = -1, keepGroup_ = -1;
    std::string error_;
    bool noWriteRight_ = false;
};
