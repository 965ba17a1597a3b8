// Files named by UTF-8 paths on any system, and the reasons of failed system calls in Russian.
#include "SysFile.h"

#include <cerrno>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/NumText.h"

std::filesystem::path PathFromUtf8(const std::string &utf8) {
#ifdef _WIN32
    // On Windows, the bytes are marked as UTF-8 through u8string so the path converts them to
    // UTF-16. Elsewhere the bytes pass through unchanged.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

std::string Utf8FromPath(const std::filesystem::path &path) {
    // u8string yields UTF-8 on every system, and the copy turns each char8_t into a char with the
    // same byte.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::FILE *OpenPath(const std::filesystem::path &path, const char *mode) {
#ifdef _WIN32
    // The mode is widened byte by byte, which is enough for ASCII mode letters such as "wb".
    const std::wstring wide(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

namespace {

// N of a whole "N" without sign or spaces; -1 otherwise. The system names descriptors in digits
// alone, so the number grammar reads only what has that shape.
int DescriptorNumber(const std::string &text) {
    // At most nine digits keeps every accepted number below 10^9, so it fits an int and is exact
    // in a double. A sign, blank or point fails the digit test before the number grammar sees it.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    const std::optional<double> number = numtext::StrToFloatC(text);
    return number ? static_cast<int>(*number) : -1;
}

}  // namespace

int OwnDescriptor(const std::string &utf8) {
#ifdef _WIN32
    (void)utf8;
    return -1;
#else
    std::error_code ec;
    // absolute and lexically_normal resolve "." and ".." and a relative name without following
    // links. So "/dev/./stdout" matches, while a symbolic link pointing at /dev/stdout does not.
    const std::string path = std::filesystem::absolute(PathFromUtf8(utf8), ec).lexically_normal().string();
    if (ec) return -1;
    int fd = -1;
    if (path == "/dev/stdin")
        fd = 0;
    else if (path == "/dev/stdout")
        fd = 1;
    else if (path == "/dev/stderr")
        fd = 2;
    else {
        // Besides the "self" forms, the process's own numeric /proc folder is checked. The
        // prefixes never overlap, so at most one of them sets fd.
        const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
        for (const std::string &folder :
             {std::string("/dev/fd/"), std::string("/proc/self/fd/"), std::string("/proc/thread-self/fd/"), self})
            if (path.compare(0, folder.size(), folder) == 0) fd = DescriptorNumber(path.substr(folder.size()));
    }
    // fcntl with F_GETFD fails on a descriptor that is not open, so a name for a closed descriptor
    // gives -1.
    return fd >= 0 && ::fcntl(fd, F_GETFD) != -1 ? fd : -1;
#endif
}

std::string SystemErrorText(int error) {
    switch (error) {
    case ENOSPC: return "Нет места на диске";
#ifdef EDQUOT
    // EDQUOT is guarded because not every system defines it. Pairs of codes share one phrase, and
    // any code without a phrase of its own falls to the default, which gives its number.
    case EDQUOT: return "Превышена дисковая квота";
#endif
    case EFBIG: return "Файл слишком велик";
    case EACCES:
    case EPERM: return "Нет прав доступа";
    case EROFS: return "Файловая система доступна только для чтения";
    case ENOENT: return "Нет такого файла или папки";
    case ENOTDIR: return "Часть пути не является папкой";
    case EISDIR: return "Это папка";
    case ENAMETOOLONG: return "Слишком длинное имя файла";
    case ELOOP: return "Слишком много символических ссылок";
    case EIO: return "Ошибка ввода-вывода";
    case EMFILE:
    case ENFILE: return "Открыто слишком много файлов";
    case ENOMEM: return "Не хватает памяти";
    case EPIPE: return "Читающая сторона канала закрыта";
    case EBUSY:
    case ETXTBSY: return "Файл занят";
    case EXDEV: return "Файл на другом устройстве";
    case EAGAIN: return "Устройство временно недоступно";
    case EINTR: return "Запись прервана сигналом";
    case EINVAL: return "Недопустимая операция для этого файла";
    case EBADF: return "Поток закрыт";
    case ENXIO:
    case ENODEV: return "Нет такого устройства";
    default: return "Системная ошибка № " + std::to_string(error);
    }
}
