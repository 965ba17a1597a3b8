// A checked standard stream for tervin-calc.
#include "TextSink.h"

#include <cerrno>

#include "platform/SysFile.h"

// Only the first failure is kept and later writes are dropped; errno is cleared so a short write
// that sets none reports EIO.
void StreamSink::Write(std::string_view text) {
    if (!failure_.empty()) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size())
        failure_ = SystemErrorText(errno ? errno : EIO);
}

std::string StreamSink::Finish() {
    errno = 0;
    // Buffered bytes may fail only at the flush, so it is checked even after good writes.
    if (failure_.empty() && (std::fflush(stream_) != 0 || std::ferror(stream_)))
        failure_ = SystemErrorText(errno ? errno : EIO);
    return failure_;
}
