// Files named by UTF-8 paths on any system, and the reasons of failed system calls in Russian.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

std::filesystem::path PathFromUtf8(const std::string &utf8);
std::string Utf8FromPath(const std::filesystem::path &path);
// std::fopen for a path of any system; nullptr with errno set.
std::FILE *OpenPath(const std::filesystem::path &path, const char *mode);

// The descriptor of this process that a path names as a name of its own (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/<this process>/fd/N), when that descriptor is
// open; -1 otherwise. Opening such a name would open the file behind it anew; a shell writes
// through the descriptor instead.
int OwnDescriptor(const std::string &utf8);

// The reason of a failed system call as a Russian phrase ("Нет места на диске").
std::string SystemErrorText(int error);
