// Reading a file as a stream of bytes, with the reasons of failures in Russian.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class FileIn {
public:
    FileIn() = default;
    FileIn(const FileIn &) = delete;
    FileIn &operator=(const FileIn &) = delete;
    ~FileIn();

    // Opens a UTF-8 path; a directory is refused. False with Error().
    bool Open(const std::string &path);
    // Up to `size` bytes; 0 at the end or after a failure (then Error() is set).
    std::size_t Read(char *buffer, std::size_t size);
    // A regular file can be read again from its start; a pipe or a device cannot.
    bool Regular() const { return regular_; }
    bool Rewind();
    bool Failed() const { return !error_.empty(); }
    const std::string &Error() const { return error_; }

private:
    std::FILE *file_ = nullptr;
    bool regular_ = false;
    std::string error_;
};

// Whether two UTF-8 paths lead to the same file, through links or otherwise, or name the same
// place where no file is yet, or name the same open descriptor of the process (/dev/stdout and
// /proc/self/fd/1, even on a terminal). A character device (such as /dev/null) counts as no file: it may
// take any number of readers and writers.
bool SameFile(const std::string &a, const std::string &b);

// Whether the UTF-8 path leads to the regular file that the process's descriptor `fd` is open on
// (standard output redirected onto it, say). False where the system has no such descriptors.
bool SameFileAsDescriptor(const std::string &path, int fd);

// Whether the UTF-8 path leads to what the process's descriptor `fd` is open on, whatever it is
// (a file, a pipe), or names that very descriptor (/dev/stdout for 1). A character device
// reached by another name counts as no file, as in SameFile.
bool SameOutputAsDescriptor(const std::string &path, int fd);

// Whether the UTF-8 path leads (through links) to an existing file that is neither a regular file
// nor a directory: a pipe, a device, a socket. The desktop opens and saves documents only, and a
// pipe would hold its window for as long as no one is at its other end.
bool SpecialFile(const std::string &path);
