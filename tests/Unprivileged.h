// The rights of an ordinary user for the tests of files that user may not write.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace rightstest {

// The user "nobody", whom the tests become when they run as root (as they do in CI).
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

// For the rest of a scope the process acts, towards files, as an ordinary user: nobody when it
// runs as root (only the effective ids change, so that root's are taken back at the end),
// itself otherwise. Ready() is false when root cannot give its rights up.
class UnprivilegedScope {
public:
    UnprivilegedScope() {
        if (::geteuid() != 0) return;
        savedGroup_ = ::getegid();
        if (::setegid(kNobodyGroup) != 0) {
            ready_ = false;
            return;
        }
        if (::seteuid(kNobody) != 0) {
            (void)!::setegid(savedGroup_);
            ready_ = false;
            return;
        }
        switched_ = true;
    }
    ~UnprivilegedScope() {
        if (!switched_) return;
        (void)!::seteuid(0);
        (void)!::setegid(savedGroup_);
    }
    UnprivilegedScope(const UnprivilegedScope &) = delete;
    UnprivilegedScope &operator=(const UnprivilegedScope &) = delete;

    bool Ready() const { return ready_; }
    bool Switched() const { return switched_; }

private:
    gid_t savedGroup_ = 0;
    bool switched_ = false;
    bool ready_ = true;
};

// A file of `mode` with `text`, owned by the user the scope above acts as, so that its mode
// alone decides whether that user may write it.
inline void OwnFile(const std::string &path, const std::string &text, mode_t mode) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobodyGroup), 0) << path;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A folder that the user of the scope may write: a temporary file beside a target is possible.
inline void OpenFolder(const std::string &path) { ASSERT_EQ(::chmod(path.c_str(), 0777), 0) << path; }

}  // namespace rightstest
