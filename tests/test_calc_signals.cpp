// tervin-calc ended by a signal in the middle of a run: no temporary file stays, the old file stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "CalcTestRun.h"

namespace {

namespace fs = std::filesystem;
using calctest::ReadAll;

// A name FileOut gives its temporaries (and the names it gave them before).
bool IsTemporary(const std::string &name) { return name.find(".tmp") != std::string::npos; }

bool HasTemporary(const std::string &folder) {
    for (const auto &entry : fs::directory_iterator(folder))
        if (IsTemporary(entry.path().filename().string())) return true;
    return false;
}

void WriteFile(const std::string &path, const std::string &text) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A batch long enough to be still running when the signal comes.
std::string LongBatch() {
    std::string text = "type,BodyK\n";
    for (int row = 0; row < 400000; ++row) text += "3," + std::to_string(1 + row % 97) + "\n";
    return text;
}

// The executable with the default actions of every signal, its output files in `folder`.
pid_t Start(const std::vector<std::string> &args) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGUSR1, SIGQUIT}) std::signal(signal, SIG_DFL);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char *> argv{const_cast<char *>(TERVIN_CALC_EXE)};
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(TERVIN_CALC_EXE, argv.data());
    ::_exit(127);
}

}  // namespace

// Each signal that ends a process removes the temporary file of --out before it ends it; the
// shell sees 128 + the signal, and the old file is as it was.
TEST(CalcSignals, ASignalLeavesNoTemporary) {
    QTemporaryDir dir;
    const std::string batch = dir.filePath("big.csv").toStdString(), out = dir.filePath("sig.csv").toStdString();
    WriteFile(batch, LongBatch());
    const std::string old = "старые результаты\n";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGUSR1}) {
        SCOPED_TRACE(strsignal(signal));
        WriteFile(out, old);
        const pid_t child = Start({"--batch", batch, "--out", out});
        ASSERT_GT(child, 0);
        // The temporary is made before the first row is computed.
        for (int wait = 0; wait < 500 && !HasTemporary(dir.path().toStdString()); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(HasTemporary(dir.path().toStdString())) << "the run made no temporary file";
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended with status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(HasTemporary(dir.path().toStdString()));
        EXPECT_EQ(ReadAll(out), old);
    }
}

// Standard output closed by its reader (`| head -1`) ends the run by SIGPIPE, status 141 as the
// shell reports it, and leaves neither a temporary nor a changed file.
TEST(CalcSignals, AClosedPipeLeavesNoTemporary) {
    QTemporaryDir dir;
    const std::string plot = dir.filePath("sw.png").toStdString();
    WriteFile(plot, "old");
    const std::string command = "bash -c 'trap - PIPE; " + std::string(TERVIN_CALC_EXE) +
                                " --type 3 --sweep BodyK=1:10000:0.1 --out /dev/stdout --plot " + plot +
                                " 2>/dev/null | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}'";
    // A shell started with SIGPIPE ignored cannot undo it with trap: the shell gets it by default.
    const auto kept = std::signal(SIGPIPE, SIG_DFL);
    const int rc = std::system(command.c_str());
    std::signal(SIGPIPE, kept);
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 128 + SIGPIPE);
    EXPECT_FALSE(HasTemporary(dir.path().toStdString()));
    EXPECT_EQ(ReadAll(plot), "old");
}
