// Files the user may not write: refused by FileOut and by tervin-calc, written by root as before.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <filesystem>

#include "CalcTestRun.h"
#include "Unprivileged.h"
#include "platform/FileOut.h"

namespace {

namespace fs = std::filesystem;
using calctest::Exe;
using calctest::ReadAll;
using rightstest::OpenFolder;
using rightstest::OwnFile;
using rightstest::UnprivilegedScope;

std::size_t EntryCount(const std::string &folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder)) ++n;
    return n;
}

bool Save(const std::string &path, const std::string &text, FileOut &out) {
    return out.Open(path) && out.Write(text) && out.Commit();
}

// An ordinary user's saves: a file the user may not write is refused before anything is written
// (although the folder would let a temporary replace it), whether named directly or through a
// link, and stays as it was; a writable file is still replaced without a question.
TEST(WriteRights, FileOutRefusesWhatTheUserMayNotWrite) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    OpenFolder(folder);
    auto in = [&](const char *name) { return folder + "/" + name; };
    OwnFile(in("ro.csv"), "old", 0444);
    OwnFile(in("rw.csv"), "old", 0644);
    fs::create_symlink(in("ro.csv"), in("link.csv"));
    ASSERT_EQ(::mkfifo(in("fifo").c_str(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(in("fifo").c_str(), rightstest::kNobody, rightstest::kNobodyGroup), 0);
    }
    // Another user's file that only its owner may write: a folder shared with others.
    const bool root = ::geteuid() == 0;
    if (root) {
        std::FILE *f = std::fopen(in("root.csv").c_str(), "wb");
        std::fputs("old", f);
        std::fclose(f);
        ::chmod(in("root.csv").c_str(), 0644);
    }

    UnprivilegedScope user;
    if (!user.Ready()) GTEST_SKIP() << "root cannot act as the user nobody here";
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        GTEST_SKIP() << "the temporary folder " << folder << " is closed to an ordinary user";
    struct Case {
        const char *name;
        bool written;
    };
    std::vector<Case> cases{
        {"ro.csv", false}, {"link.csv", false}, {"fifo", false}, {"rw.csv", true}, {"new.csv", true}};
    if (root) cases.push_back({"root.csv", false});
    const std::size_t entries = EntryCount(folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FileOut out;
        EXPECT_EQ(Save(in(c.name), "new", out), c.written) << out.Error();
        EXPECT_EQ(out.NoWriteRight(), !c.written);
        if (c.written) {
            EXPECT_EQ(ReadAll(in(c.name)), "new");
            continue;
        }
        EXPECT_EQ(out.Error(), "Нет прав доступа");
        if (std::string(c.name) != "fifo") {
            EXPECT_EQ(ReadAll(in(c.name)), "old");
        }
    }
    EXPECT_EQ(EntryCount(folder), entries + 1);  // new.csv, and no temporary file left behind
    EXPECT_TRUE(fs::is_symlink(in("link.csv")));

    // The next Open of the same FileOut starts clean.
    FileOut again;
    EXPECT_FALSE(again.Open(in("ro.csv")));
    EXPECT_TRUE(again.Open(in("rw.csv")));
    EXPECT_FALSE(again.NoWriteRight());
    again.Cancel();
}

// Root may write any file, and a read-only one is replaced as it always was, mode kept.
TEST(WriteRights, RootStillReplacesAReadOnlyFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may write a read-only file";
    QTemporaryDir dir;
    const std::string path = dir.filePath("ro.csv").toStdString();
    OwnFile(path, "old", 0444);
    FileOut out;
    EXPECT_TRUE(Save(path, "new", out)) << out.Error();
    EXPECT_FALSE(out.NoWriteRight());
    EXPECT_EQ(ReadAll(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// tervin-calc run by an ordinary user: each of its output files, when the user may not write it,
// stops the run with status 4 and the refusal, on standard error and in JSON alike.
TEST(WriteRights, CalcRefusesAFileTheUserMayNotWrite) {
    std::string as;
    if (::geteuid() == 0) {
        if (std::system("setpriv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "setpriv is needed to run as nobody";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    OpenFolder(folder);
    if (!as.empty() && std::system((as + " test -w " + folder).c_str()) != 0)
        GTEST_SKIP() << "the temporary folder " << folder << " is closed to an ordinary user";
    const std::string ro = folder + "/ro", rw = folder + "/rw.csv";
    const std::pair<const char *, const char *> outputs[] = {
        {"--type 6 --out", ""},
        {"--type 6 --picture", ".bmp"},
        {"--type 6 --report", ".pdf"},
        {"--type 3 --monte-carlo 20 --vary BodyK=uniform:5:15 --samples", ".csv"},
    };
    for (const auto &[option, extension] : outputs) {
        SCOPED_TRACE(option);
        const std::string path = ro + extension;
        OwnFile(path, "old", 0444);
        const std::string refusal = "Нет прав на запись в файл «" + path + "»!";
        const CalcRun run = Exe(std::string(option) + " " + path, as);
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, refusal + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadAll(path), "old");
        const CalcRun json = Exe(std::string(option) + " " + path + " --json", as);
        EXPECT_EQ(json.status, 4);
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
        EXPECT_EQ(o.value("error").toString().toStdString(), refusal) << json.out;
    }
    OwnFile(rw, "old", 0644);
    const CalcRun written = Exe("--type 6 --json --out " + rw, as);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(ReadAll(rw).substr(0, 13), "{\"ExitHeight\"");
    EXPECT_EQ(EntryCount(folder), 5u);  // no temporary file left behind
}

}  // namespace
