// The sent-alerts state: what one watcher wrote, the next one reads; old days go; the folder and
// the file are private and no symbolic link is followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/atomic_file.h"
#include "shell/sent_alerts.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::TempDir;

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(SentAlerts, KeepsTheKeysForTheNextRunAndDropsOldDays) {
    TempDir dir;
    const std::string folder = dir.file("state/kestal");
    {
        SentAlerts first(folder);
        EXPECT_TRUE(first.read().empty());
        ASSERT_TRUE(first.add({"2026-12-24 23:50 Late", "2026-12-25 09:00 Stand-up"}, {24, 12, 2026}));
    }
    SentAlerts next(folder);
    EXPECT_EQ(next.read(), (std::set<std::string>{"2026-12-24 23:50 Late", "2026-12-25 09:00 Stand-up"}));

    ASSERT_TRUE(next.add({"2026-12-26 10:00 Boxing Day"}, {25, 12, 2026}));
    EXPECT_EQ(next.read(), (std::set<std::string>{"2026-12-25 09:00 Stand-up", "2026-12-26 10:00 Boxing Day"}));

    // Nothing new: the file is not written.
    const FileIdentity before = fileIdentity(next.path());
    ::usleep(10000);
    ASSERT_TRUE(next.add({"2026-12-25 09:00 Stand-up"}, {25, 12, 2026}));
    EXPECT_EQ(fileIdentity(next.path()), before);
}

TEST(SentAlerts, MakesThePlacePrivate) {
    TempDir dir;
    const mode_t mask = ::umask(022);
    const std::string folder = dir.file("kestal");
    // As earlier versions made the state folder: others could read it, not write in it.
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    SentAlerts sent(folder);
    const WriteResult written = sent.add({"2026-12-25 09:00 Stand-up"}, {25, 12, 2026});
    ::umask(mask);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(sent.path()), 0600u);
}

TEST(SentAlerts, FollowsNoSymbolicLink) {
    struct Case {
        std::string_view name;
        bool folderIsLink;
    };
    for (const Case c : {Case{"the folder", true}, Case{"the file", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string elsewhere = dir.file("elsewhere");
        std::filesystem::create_directory(elsewhere);
        std::ofstream(elsewhere + "/sent-alerts") << "2026-12-25 09:00 Someone else's\n";
        const std::string folder = dir.file("kestal");
        if (c.folderIsLink) {
            std::filesystem::create_directory_symlink(elsewhere, folder);
        } else {
            std::filesystem::create_directory(folder);
            std::filesystem::create_symlink(elsewhere + "/sent-alerts", folder + "/sent-alerts");
        }
        SentAlerts sent(folder);
        if (!c.folderIsLink) {
            EXPECT_TRUE(sent.read().empty());
        }
        // A linked folder is refused; a link at the file's name is replaced by a file of our
        // own, never written through.
        EXPECT_EQ(bool(sent.add({"2026-12-25 10:00 Mine"}, {25, 12, 2026})), !c.folderIsLink);
        if (!c.folderIsLink) {
            EXPECT_FALSE(std::filesystem::is_symlink(folder + "/sent-alerts"));
            EXPECT_EQ(sent.read().size(), 1u);
        }
        std::ifstream in(elsewhere + "/sent-alerts");
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, "2026-12-25 09:00 Someone else's");
        EXPECT_FALSE(std::getline(in, line));
    }
}

}  // namespace
}  // namespace kestal
