// FileOut on the edges of the file system: links, long names, files written in place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "CalcTestRun.h"
#include "Unprivileged.h"
#include "platform/FileOut.h"

namespace {

namespace fs = std::filesystem;
using calctest::ReadAll;
using rightstest::UnprivilegedScope;

void WriteFile(const std::string &path, const std::string &text) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Writes `text` whole; the failure's text otherwise.
std::string Save(const std::string &path, const std::string &text) {
    FileOut out;
    if (out.Open(path) && out.Write(text) && out.Commit()) return "";
    return out.Error().empty() ? "failed without a reason" : out.Error();
}

std::vector<std::string> Names(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool HasTemporary(const std::string &folder) {
    for (const std::string &name : Names(folder))
        if (name.find(".tmp") != std::string::npos) return true;
    return false;
}

struct stat Stat(const std::string &path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

}  // namespace

// A link is followed to its file, made if it is not there yet, as a shell redirection would;
// a loop of links is refused. The links themselves stay links, through FileOut and tervin-calc.
TEST(FileOutLinks, LinksAreFollowedAndLoopsRefused) {
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, const char *>> links;  // name → what it names
        const char *existing;                                      // a file there before, or null
        const char *written;                                       // the file that takes the text, or null
        const char *error;                                         // or the failure
    };
    const Case cases[] = {
        {"a link to a file", {{"out", "file"}}, "file", "file", nullptr},
        {"a dangling link", {{"out", "made"}}, nullptr, "made", nullptr},
        {"a dangling chain", {{"out", "next"}, {"next", "sub/made"}}, nullptr, "sub/made", nullptr},
        {"a dangling absolute link", {{"out", "@abs"}}, nullptr, "abs", nullptr},
        {"a link into a missing folder", {{"out", "none/made"}}, nullptr, nullptr, "Нет такого файла или папки"},
        {"a link to itself", {{"out", "out"}}, nullptr, nullptr, "Слишком много символических ссылок"},
        {"a loop of two", {{"out", "back"}, {"back", "out"}}, nullptr, nullptr, "Слишком много символических ссылок"},
    };
    for (const bool command : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (command ? " (tervin-calc)" : " (FileOut)"));
            QTemporaryDir dir;
            const std::string folder = dir.path().toStdString();
            fs::create_directory(folder + "/sub");
            for (const auto &[name, to] : c.links)
                fs::create_symlink(to[0] == '@' ? folder + "/" + (to + 1) : std::string(to), folder + "/" + name);
            if (c.existing) WriteFile(folder + "/" + c.existing, "old");
            std::string error, text = "new\n";
            if (command) {
                const CalcRun run = calctest::Calc({"--type", "6", "--json", "--out", folder + "/out"});
                text = calctest::Calc({"--type", "6", "--json"}).out;
                error = run.status == kCalcOk ? "" : run.err;
            } else {
                error = Save(folder + "/out", text);
            }
            if (c.error) {
                EXPECT_NE(error.find(c.error), std::string::npos) << error;
            } else {
                EXPECT_EQ(error, "");
                EXPECT_EQ(ReadAll(folder + "/" + c.written), text);
            }
            for (const auto &[name, to] : c.links) EXPECT_TRUE(fs::is_symlink(folder + "/" + name)) << name;
            EXPECT_FALSE(HasTemporary(folder));
            EXPECT_FALSE(HasTemporary(folder + "/sub"));
        }
    }
}

// Any name the file system takes can be written and replaced, however little room it leaves
// for a temporary's name; a longer one is refused with the system's reason.
TEST(FileOutNames, TheLongestNamesAreWritten) {
    QTemporaryDir dir;
    for (const std::size_t length : {std::size_t(200), std::size_t(250), std::size_t(255), std::size_t(256)}) {
        SCOPED_TRACE(length);
        const std::string path = dir.path().toStdString() + "/" + std::string(length - 4, 'x') + ".csv";
        for (const char *text : {"first", "second"}) {
            const std::string error = Save(path, text);
            if (length > 255) {
                EXPECT_EQ(error, "Слишком длинное имя файла");
                continue;
            }
            EXPECT_EQ(error, "");
            EXPECT_EQ(ReadAll(path), text);
        }
        EXPECT_FALSE(HasTemporary(dir.path().toStdString()));
    }
}

// Where a replacement would give the file another owner or group, part it from its other
// names, or cannot be made in the folder, the file is written in place: owner, group, mode and
// links stay, and nothing is left in the folder or in the system's temporary folder.
TEST(FileOutInPlace, OwnerGroupLinksAndFolderStay) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    ::chmod(folder.c_str(), 0755);
    const std::string linked = folder + "/linked.csv", other = folder + "/other-name.csv";
    WriteFile(linked, "old and longer than the new text");
    ASSERT_EQ(::link(linked.c_str(), other.c_str()), 0);
    EXPECT_EQ(Save(linked, "new"), "");
    EXPECT_EQ(Stat(linked).st_nlink, 2u);
    EXPECT_EQ(ReadAll(other), "new");

    if (::geteuid() != 0) GTEST_SKIP() << "the owner and folder cases need root, to make files of root's for nobody";
    const std::string shared = folder + "/shared.csv", own = folder + "/own.csv";
    WriteFile(shared, "old");
    ASSERT_EQ(::chown(shared.c_str(), 0, rightstest::kNobodyGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    WriteFile(own, "old");
    ASSERT_EQ(::chown(own.c_str(), rightstest::kNobody, rightstest::kNobodyGroup), 0);
    ASSERT_EQ(::chmod(own.c_str(), 0644), 0);
    const std::vector<std::string> before = Names(folder);
    {
        UnprivilegedScope user;
        if (!user.Ready()) GTEST_SKIP() << "root cannot act as the user nobody here";
        // The folder (root's, 0755) takes no temporary of nobody's: both are written in place.
        EXPECT_EQ(Save(shared, "shared, new"), "");
        EXPECT_EQ(Save(own, "own, new"), "");
        EXPECT_NE(Save(folder + "/fresh.csv", "x"), "");  // a new name needs the folder
    }
    EXPECT_EQ(ReadAll(shared), "shared, new");
    EXPECT_EQ(Stat(shared).st_uid, 0u);
    EXPECT_EQ(Stat(shared).st_gid, rightstest::kNobodyGroup);
    EXPECT_EQ(Stat(shared).st_mode & 07777, 0664u);
    EXPECT_EQ(ReadAll(own), "own, new");
    EXPECT_EQ(Stat(own).st_uid, rightstest::kNobody);
    EXPECT_EQ(Names(folder), before);

    // In a sticky folder that nobody may write, root's group-writable file keeps its owner too.
    ::chmod(folder.c_str(), 01777);
    {
        UnprivilegedScope user;
        EXPECT_EQ(Save(shared, "sticky"), "");
    }
    EXPECT_EQ(ReadAll(shared), "sticky");
    EXPECT_EQ(Stat(shared).st_uid, 0u);
    EXPECT_EQ(Names(folder), before);
}

namespace {

// While it is written, the temporary is the user's alone; the file it becomes has the mode a new
// file gets from the umask, or the old file's.
TEST(FileOutModes, TheTemporaryIsPrivateUntilItTakesItsMode) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString(), path = folder + "/new.csv";
    const mode_t mask = ::umask(022);
    FileOut out;
    ASSERT_TRUE(out.Open(path));
    ASSERT_TRUE(out.Write("secret"));
    ASSERT_TRUE(out.Flush());
    int temporaries = 0;
    for (const auto &entry : fs::directory_iterator(folder)) {
        struct stat st {};
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
        ++temporaries;
    }
    EXPECT_EQ(temporaries, 1);
    ASSERT_TRUE(out.Commit());
    struct stat made {};
    ASSERT_EQ(::stat(path.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0644u);
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(out.Open(path));
    ASSERT_TRUE(out.Write("again"));
    ASSERT_TRUE(out.Commit());
    ASSERT_EQ(::stat(path.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0640u);
    ::umask(mask);
}

}  // namespace
