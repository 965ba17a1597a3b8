// tervin-calc's output files: a full disk, devices and pipes, the input as the output, permissions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CalcTestRun.h"
#include "calc/FemColumns.h"

namespace {

namespace fs = std::filesystem;
using calctest::Calc;
using calctest::Exe;
using calctest::ReadAll;

void WriteFile(const std::string &path, const std::string &text) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t Mode(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// A 64 KiB disk of its own, for as long as the test runs.
class SmallDisk {
public:
    SmallDisk() : path_(dir_.filePath("disk").toStdString()) {
        fs::create_directory(path_);
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k") != 0) problem_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (problem_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
    }
    const std::string &Problem() const { return problem_; }
    std::string Path(const char *name) const { return path_ + "/" + name; }
    const std::string &Folder() const { return path_; }

private:
    QTemporaryDir dir_;
    std::string path_, problem_;
};

// A disk that fills part-way: the output file takes a short write, the old file survives byte
// for byte, nothing is left behind, and the message says why.
TEST(CalcFiles, AFullDiskKeepsTheOldFile) {
    SmallDisk disk;
    if (!disk.Problem().empty()) GTEST_SKIP() << "a 64 KiB tmpfs cannot be mounted here (" << disk.Problem() << ")";
    const std::string old = "old,file\r\n1,2\r\n";
    QTemporaryDir inputs;
    const std::string batch = inputs.filePath("batch.csv").toStdString();
    std::string rows = "type,DownLevel\n";
    for (int i = 0; i < 400; ++i) rows += std::to_string(i % 7 + 1) + ",0.5\n";
    WriteFile(batch, rows);
    for (const std::string &mode :
         std::vector<std::string>{"--sweep BodyK=1:400:1", "--batch " + batch, "--curve --points 20000"}) {
        SCOPED_TRACE(mode);
        WriteFile(disk.Path("out.csv"), old);
        const CalcRun run = Calc(calctest::Args(mode + " --json --out " + disk.Path("out.csv")));
        EXPECT_EQ(run.status, kCalcFileError);
        EXPECT_NE(run.err.find("Не удалось записать файл «" + disk.Path("out.csv") + "»: Нет места на диске"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(run.out))
                          .object()
                          .value("error")
                          .toString()
                          .toStdString() +
                      "\n",
                  run.err);
        EXPECT_EQ(ReadAll(disk.Path("out.csv")), old);
        EXPECT_EQ(Names(disk.Folder()), std::vector<std::string>{"out.csv"});
    }
    WriteFile(disk.Path("ris.bmp"), old);
    const CalcRun picture = Exe("--type 6 --picture " + disk.Path("ris.bmp"));
    EXPECT_EQ(picture.status, kCalcFileError);
    EXPECT_NE(picture.err.find("Не удалось записать рисунок в файл «" + disk.Path("ris.bmp") + "»: Нет места на диске"),
              std::string::npos)
        << picture.err;
    EXPECT_EQ(picture.out, "");  // no results without the picture that was asked for
    EXPECT_EQ(ReadAll(disk.Path("ris.bmp")), old);
    // Standard output redirected to the full disk.
    std::remove(disk.Path("ris.bmp").c_str());
    const CalcRun redirected = Exe("--sweep BodyK=1:400:1 --json", "", disk.Path("stdout.csv"));
    EXPECT_EQ(redirected.status, kCalcFileError);
    EXPECT_NE(redirected.err.find("Не удалось записать стандартный вывод: Нет места на диске"), std::string::npos)
        << redirected.err;
}

// The same short write, made by a file-size limit, where no disk can be mounted.
TEST(CalcFiles, AShortWriteIsAFailure) {
    QTemporaryDir dir;
    const std::string out = dir.filePath("out.csv").toStdString();
    WriteFile(out, "old\n");
    const CalcRun run = Exe("--sweep BodyK=1:400:1 --json --out " + out, "trap '' XFSZ; ulimit -f 100;");
    EXPECT_EQ(run.status, kCalcFileError);
    EXPECT_NE(run.err.find("Файл слишком велик"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(out), "old\n");
    EXPECT_EQ(Names(dir.path().toStdString()), std::vector<std::string>{"out.csv"});
}

// A device or a pipe is written in place, never replaced by a regular file; a folder is refused.
TEST(CalcFiles, DevicesAndPipesAreWrittenDirectly) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reader is open before the run and reads after it: the pipe holds the few bytes.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const CalcRun run = Calc({"--type", "6", "--json", "--out", fifo});
    EXPECT_EQ(run.status, kCalcOk) << run.err;
    char buffer[4096];
    const ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    ASSERT_GT(got, 0);
    EXPECT_EQ(std::string(buffer, 13), "{\"ExitHeight\"");
    EXPECT_TRUE(S_ISFIFO(Mode(fifo)));
    EXPECT_EQ(Names(dir.path().toStdString()), std::vector<std::string>{"pipe"});

    const std::string null = dir.filePath("null").toStdString(), full = dir.filePath("full").toStdString();
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here (" << std::strerror(errno) << ")";
    EXPECT_EQ(Calc({"--sweep", "BodyK=1:50:1", "--out", null}).status, kCalcOk);
    EXPECT_EQ(Exe("--type 6 --picture " + null).status, kCalcOk);
    EXPECT_TRUE(S_ISCHR(Mode(null)));
    const CalcRun fullRun = Calc({"--sweep", "BodyK=1:50:1", "--out", full});
    EXPECT_EQ(fullRun.status, kCalcFileError);
    EXPECT_NE(fullRun.err.find("Нет места на диске"), std::string::npos) << fullRun.err;
    EXPECT_TRUE(S_ISCHR(Mode(full)));
    EXPECT_EQ(Names(dir.path().toStdString()), (std::vector<std::string>{"full", "null", "pipe"}));

    const CalcRun folder = Calc({"--type", "6", "--out", dir.path().toStdString()});
    EXPECT_EQ(folder.status, kCalcFileError);
    EXPECT_NE(folder.err.find("Это папка"), std::string::npos) << folder.err;
}

// The output never overwrites the input: the same file by name, by another path or by a link.
TEST(CalcFiles, TheInputIsNeverTheOutput) {
    QTemporaryDir dir;
    const std::string in = dir.filePath("in.csv").toStdString(), link = dir.filePath("link.csv").toStdString();
    const std::string text = "type\n1\n6\n";
    WriteFile(in, text);
    fs::create_symlink(in, link);
    const std::string other = dir.path().toStdString() + "/./sub/../in.csv";
    fs::create_directory(dir.filePath("sub").toStdString());
    for (const std::string &out : {in, link, other}) {
        const CalcRun run = Calc({"--batch", in, "--out", out, "--json"});
        EXPECT_EQ(run.status, kCalcUsage) << out;
        EXPECT_NE(run.err.find("--out и --batch указывают на один и тот же файл"), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(in), text);
    }
    const std::string bmp = dir.filePath("p.bmp").toStdString();
    const CalcRun picture = Calc({"--picture", bmp, "--out", bmp});
    EXPECT_EQ(picture.status, kCalcUsage);
    EXPECT_NE(picture.err.find("--out и --picture указывают на один и тот же файл"), std::string::npos) << picture.err;
    EXPECT_FALSE(fs::exists(bmp));
    const CalcRun report = Calc({"--report", bmp, "--picture", bmp});
    EXPECT_EQ(report.status, kCalcUsage);
    EXPECT_NE(report.err.find("--report и --picture указывают на один и тот же файл"), std::string::npos) << report.err;
    EXPECT_FALSE(fs::exists(bmp));
    // A file not made yet, named once relative to the working folder and once not.
    const fs::path here = fs::current_path();
    fs::current_path(dir.path().toStdString());
    const CalcRun spelled =
        Calc({"--sweep", "UpLevel=1:3:1", "--plot", "n.png", "--out", dir.filePath("n.png").toStdString()});
    const CalcRun dotted = Calc({"--report", "r.pdf", "--picture", "./r.pdf"});
    fs::current_path(here);
    EXPECT_EQ(spelled.status, kCalcUsage) << spelled.err;
    EXPECT_EQ(dotted.status, kCalcUsage) << dotted.err;
    EXPECT_FALSE(fs::exists(dir.filePath("n.png").toStdString()));
    EXPECT_FALSE(fs::exists(dir.filePath("r.pdf").toStdString()));
}

// A replaced file keeps its permissions and stays behind its link; a new one gets the umask's.
// A read-only file is replaced only by root, who may write any file.
TEST(CalcFiles, AReplacedFileKeepsItsMode) {
    QTemporaryDir dir;
    const std::string out = dir.filePath("out.csv").toStdString();
    for (const mode_t mode : {mode_t{0444}, mode_t{0600}, mode_t{0640}}) {
        SCOPED_TRACE(mode);
        fs::remove(out);
        WriteFile(out, "old");
        ::chmod(out.c_str(), mode);
        const bool mayWrite = (mode & 0200) != 0 || ::geteuid() == 0;
        EXPECT_EQ(Calc({"--sweep", "BodyK=1:3:1", "--out", out}).status, mayWrite ? kCalcOk : kCalcFileError);
        EXPECT_EQ(Mode(out) & 07777, mode);
        EXPECT_EQ(ReadAll(out) != "old", mayWrite);
    }
    const std::string link = dir.filePath("link.csv").toStdString();
    fs::create_symlink(out, link);
    EXPECT_EQ(Calc({"--type", "6", "--json", "--out", link}).status, kCalcOk);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(out).substr(0, 13), "{\"ExitHeight\"");

    const mode_t old = ::umask(027);
    const std::string fresh = dir.filePath("new.csv").toStdString();
    EXPECT_EQ(Calc({"--type", "6", "--out", fresh}).status, kCalcOk);
    ::umask(old);
    EXPECT_EQ(Mode(fresh) & 07777, 0640u);
}

}  // namespace

namespace {

// The whole of standard output is one JSON value.
bool ValidJson(const std::string &text) {
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    return error.error == QJsonParseError::NoError;
}

}  // namespace

// A file beside standard output that fails late (a full device) leaves every old file, and the
// output is the failure alone: no summary or rows before it.
TEST(CalcFiles, ALateFileFailurePrintsOnlyTheFailure) {
    if (!std::ifstream("/dev/full").good()) GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir, devices;
    const std::string keep = dir.filePath("keep.csv").toStdString();
    // The full device under the names a plot and a report must have.
    const std::string png = devices.filePath("full.png").toStdString(),
                      pdf = devices.filePath("full.pdf").toStdString();
    ASSERT_EQ(::symlink("/dev/full", png.c_str()), 0);
    ASSERT_EQ(::symlink("/dev/full", pdf.c_str()), 0);
    struct Case {
        std::string args;
        const char *message;
    };
    const Case cases[] = {
        {"--type 3 --monte-carlo 100 --vary BodyK=lognormal:10:2 --plot " + png, "Не удалось записать график"},
        {"--type 3 --sweep BodyK=1:50:1 --plot " + png, "Не удалось записать график"},
        {"--type 3 --monte-carlo 100 --vary BodyK=lognormal:10:2 --samples /dev/full",
         "Не удалось записать файл испытаний"},
        {"--type 3 --monte-carlo 100 --vary BodyK=lognormal:10:2 --samples " + keep + " --out /dev/full",
         "Не удалось записать файл"},
        {"--type 6 --picture " + keep + " --report " + pdf, "Не удалось записать отчет"},
    };
    for (const Case &c : cases) {
        for (const bool json : {true, false}) {
            SCOPED_TRACE(c.args + (json ? " --json" : ""));
            WriteFile(keep, "old\n");
            const CalcRun run = Exe(c.args + (json ? " --json" : ""));
            EXPECT_EQ(run.status, kCalcFileError) << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            if (json) {
                EXPECT_TRUE(ValidJson(run.out)) << run.out;
                EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object().contains("error"))
                    << run.out;
            } else {
                EXPECT_EQ(run.out, "");
            }
            EXPECT_EQ(ReadAll(keep), "old\n");
            EXPECT_EQ(Names(dir.path().toStdString()), std::vector<std::string>{"keep.csv"});
        }
    }
}

// A batch read from a pipe finds its bad row only after the rows before it are out: the JSON
// array is closed with the failure as its last element.
TEST(CalcFiles, APipedBatchWithABadRowStaysValidJson) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe").toStdString(), file = dir.filePath("rows.csv").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    WriteFile(file, "type,BodyK\n1,5\n2,6\n3,7,8\n4,1\n");
    const std::string feed = "cat " + file + " >" + fifo + " &";
    const CalcRun run = Exe("--batch " + fifo + " --json", feed);
    EXPECT_EQ(run.status, 6) << run.err;
    ASSERT_TRUE(ValidJson(run.out)) << run.out;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toObject().value("type").toInt(), 1);
    EXPECT_TRUE(rows[2].toObject().value("error").toString().contains(QStringLiteral("строка 4"))) << run.out;
    // Without JSON the rows stand as they are and the failure goes to standard error.
    const CalcRun csv = Exe("--batch " + fifo, feed);
    EXPECT_EQ(csv.status, 6);
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 3);
    EXPECT_NE(csv.err.find("строка 4"), std::string::npos) << csv.err;
}

// A row whose check runs out of memory says so in its status; the rows after it go on.
TEST(CalcFiles, ARowsCheckOutOfMemoryIsThatRowsStatus) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#else
    // A 2 m dam's check fits in the limit, a 12 m dam's at the same element size does not.
    const CalcRun run = Exe("--type 1 --UpLevel 1.5 --sweep DamHeight=2:12:10 --fem --fem-size 0.1 --threads 1 --json",
                            "ulimit -v 230000;");
    ASSERT_TRUE(ValidJson(run.out)) << run.out.substr(0, 300) << "\n" << run.err;
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).array();
    ASSERT_EQ(rows.size(), 2) << run.err;
    EXPECT_GT(rows[0].toObject().value("fem").toObject().value("QTotal").toDouble(), 0);
    if (!rows[1].toObject().value("fem").toObject().contains("error"))
        GTEST_SKIP() << "the larger check fitted in the limit here";
    EXPECT_EQ(rows[1].toObject().value("status").toString(), QString::fromUtf8(kFemNoMemory));
    EXPECT_GT(rows[1].toObject().value("QTotal").toDouble(), 0);  // the closed form's row stays
    EXPECT_EQ(run.status, kCalcSomeFailed) << run.err;
#endif
}

// A user allowed a handful of processes asks for more threads than that: the study runs on the
// threads the system gives (the same numbers on any count), or ends with status 9; never an abort.
TEST(CalcFiles, ARefusedThreadIsNoCrash) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user, whose process limit holds";
    QTemporaryDir dir;
    ::chmod(dir.path().toLocal8Bit().constData(), 0777);
    const std::string out = dir.filePath("out.json").toStdString(), err = dir.filePath("err.txt").toStdString();
    const std::string file = dir.filePath("res.csv").toStdString();
    for (const rlim_t limit : {rlim_t(5), rlim_t(1)}) {
        SCOPED_TRACE(limit);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666),
                      e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(120);
            const rlimit few{limit, limit};
            if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::setrlimit(RLIMIT_NPROC, &few) != 0) ::_exit(121);
            ::execl(TERVIN_CALC_EXE, TERVIN_CALC_EXE, "--type", "3", "--monte-carlo", "3000", "--vary",
                    "BodyK=lognormal:10:2", "--threads", "8", "--json", "--out", file.c_str(),
                    static_cast<char *>(nullptr));
            ::_exit(122);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << ": " << ReadAll(err);
        ASSERT_LT(WEXITSTATUS(status), 120) << "the child could not be set up";
        EXPECT_TRUE(WEXITSTATUS(status) == kCalcOk || WEXITSTATUS(status) == kCalcNoMemory) << ReadAll(err);
        if (WEXITSTATUS(status) == kCalcOk) {
            EXPECT_EQ(ReadAll(file),
                      Calc(calctest::Args("--type 3 --monte-carlo 3000 --vary BodyK=lognormal:10:2 --json")).out);
        }
        for (const std::string &name : Names(dir.path().toStdString()))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        std::remove(file.c_str());
    }
}

// Standard output appended onto the batch file itself is refused before a row is read, as cat
// refuses it; onto another file it is written as ever.
TEST(CalcFiles, StandardOutputOntoTheBatchFileIsRefused) {
    QTemporaryDir dir;
    const std::string batch = dir.filePath("cases.csv").toStdString();
    const std::string rows = "type,BodyK\n1,5\n2,6\n";
    WriteFile(batch, rows);
    const CalcRun appended = Exe("--batch " + batch, "", ">" + batch);  // the shell's ">>"
    EXPECT_EQ(appended.status, kCalcUsage) << appended.err;
    EXPECT_NE(appended.err.find("стандартный вывод направлен в файл --batch"), std::string::npos) << appended.err;
    EXPECT_EQ(ReadAll(batch), rows);
    const std::string other = dir.filePath("other.csv").toStdString();
    EXPECT_EQ(Exe("--batch " + batch, "", other).status, kCalcOk);
    const std::string written = ReadAll(other);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3) << written;
}

// A name for one of the process's own descriptors is written through it, where it stands:
// standard output appended to a log keeps the log's earlier lines. Two outputs that meet on one
// descriptor or file are refused before anything is written.
TEST(CalcFiles, DescriptorNamesAreWrittenInPlace) {
    QTemporaryDir dir;
    const std::string batch = dir.filePath("one.csv").toStdString(), log = dir.filePath("runs.log").toStdString();
    WriteFile(batch, "type,BodyK\n1,5\n");
    const std::string rows = Calc({"--batch", batch}).out;
    ASSERT_FALSE(rows.empty());
    for (const char *name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
        SCOPED_TRACE(name);
        WriteFile(log, "earlier run\n");
        const CalcRun run = Exe("--batch " + batch + " --out " + name, "", ">" + log);  // the shell's ">>"
        EXPECT_EQ(run.status, kCalcOk) << run.err;
        EXPECT_EQ(ReadAll(log), "earlier run\n" + rows);
    }
    struct Pair {
        const char *args;
        const char *message;
    };
    const Pair pairs[] = {
        {"--type 6 --report /proc/self/fd/1 --json", "стандартный вывод и --report"},
        {"--type 6 --picture /dev/stdout", "стандартный вывод и --picture"},
        {"--type 6 --out /dev/stdout --report /proc/self/fd/1", "--report и --out"},
        {"--type 6 --out /dev/stderr --picture /dev/fd/2", "--out и --picture"},
    };
    for (const Pair &pair : pairs) {
        SCOPED_TRACE(pair.args);
        WriteFile(log, "earlier run\n");
        const CalcRun run = Exe(pair.args, "", ">" + log);
        EXPECT_EQ(run.status, kCalcUsage) << run.err;
        EXPECT_NE(run.err.find(std::string(pair.message) + " указывают на один и тот же файл"), std::string::npos)
            << run.err;
        // Only the refusal itself (a JSON object with --json) follows the earlier lines.
        const std::string written = ReadAll(log);
        EXPECT_EQ(written.rfind("earlier run\n", 0), 0u) << written;
        EXPECT_EQ(written.find("%PDF"), std::string::npos);
        EXPECT_EQ(written.find("BM"), std::string::npos);
    }
}

// A file of the system that no one may write is refused as such, not as a missing file.
TEST(CalcFiles, ASystemFileIsRefusedAsUnwritable) {
    if (!fs::exists("/proc/version")) GTEST_SKIP() << "no /proc here";
    const CalcRun run = Calc({"--type", "6", "--report", "/proc/version"});
    EXPECT_EQ(run.status, kCalcFileError);
    EXPECT_NE(run.err.find("Нет прав на запись в файл «/proc/version»!"), std::string::npos) << run.err;
}
