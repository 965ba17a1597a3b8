// Runs a command many times as whole processes and reports what they cost: CPU time per run
// (user + system, from the kernel's own accounting of each child), the largest peak resident
// memory and the wall time per run. For bench/startup.sh, which compares two builds with it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: process-cost RUNS COMMAND [ARG…]\n");
        return 2;
    }
    const long runs = std::strtol(argv[1], nullptr, 10);
    double cpu = 0;
    long peakKiB = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < runs; ++i) {
        const pid_t child = ::fork();
        if (child < 0) return 3;
        if (child == 0) {
            // The command's output is not what is measured; writing it to a terminal would be.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::execv(argv[2], argv + 2);
            _exit(127);
        }
        int status = 0;
        struct rusage usage {};
        if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 8)) {
            std::fprintf(stderr, "process-cost: %s failed (status %d)\n", argv[2], status);
            return 4;
        }
        cpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        if (usage.ru_maxrss > peakKiB) peakKiB = usage.ru_maxrss;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %ld %.6f\n", cpu / static_cast<double>(runs), peakKiB, wall / static_cast<double>(runs));
    return 0;
}
