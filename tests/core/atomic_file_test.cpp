// What a whole-file save replaces and what it keeps: only regular files, through symbolic links
// to their targets, the mode, owner and group, and the temporary files killed saves left.
#include "core/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::TempDir;

const std::vector<uint8_t> kNewBytes{'n', 'e', 'w'};

std::string text(const std::string& path) {
    const auto bytes = test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(AtomicFile, RefusesToReplaceWhatIsNotARegularFile) {
    const TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    std::vector<std::string> nodes{dir.file("fifo"), dir.file("folder")};
    if (::geteuid() == 0) {
        ASSERT_EQ(::mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        nodes.push_back(dir.file("null"));
    } else {
        std::cout << "not root: the character device case is not tried\n";
    }
    for (const std::string& node : nodes) {
        SCOPED_TRACE(node);
        struct stat before {};
        ASSERT_EQ(::stat(node.c_str(), &before), 0);
        const WriteResult result = writeFileAtomically(node, kNewBytes);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("not a regular file"), std::string::npos);
        struct stat after {};
        ASSERT_EQ(::stat(node.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

TEST(AtomicFile, ReplacesTheTargetOfASymbolicLinkAndKeepsTheLink) {
    const TempDir dir;
    std::filesystem::create_directories(dir.file("real/deeper"));
    test::writeBytes(dir.file("real/deeper/target.CAL"), {'o', 'l', 'd'});
    // A relative link to a relative link: each is read from its own folder.
    std::filesystem::create_symlink("deeper/target.CAL", dir.file("real/hop.CAL"));
    std::filesystem::create_symlink("real/hop.CAL", dir.file("link.CAL"));
    ASSERT_TRUE(writeFileAtomically(dir.file("link.CAL"), kNewBytes));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.CAL")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("real/hop.CAL")));
    EXPECT_EQ(text(dir.file("real/deeper/target.CAL")), "new");
    // A link whose target does not exist yet makes the target.
    std::filesystem::create_symlink("real/new.CAL", dir.file("dangling.CAL"));
    ASSERT_TRUE(writeFileAtomically(dir.file("dangling.CAL"), kNewBytes));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.CAL")));
    EXPECT_EQ(text(dir.file("real/new.CAL")), "new");
    // A loop of links is not followed for ever; the save fails or replaces the link, never hangs.
    std::filesystem::create_symlink("loop2", dir.file("loop1"));
    std::filesystem::create_symlink("loop1", dir.file("loop2"));
    writeFileAtomically(dir.file("loop1"), kNewBytes);
}

TEST(AtomicFile, KeepsModeOwnerAndGroup) {
    const TempDir dir;
    const std::string path = dir.file("shared.CAL");
    test::writeBytes(path, {'o', 'l', 'd'});
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not root: a file of another owner cannot be made";
    }
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(writeFileAtomically(path, kNewBytes));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(text(path), "new");
}

TEST(AtomicFile, ALaterSaveRemovesOnlyItsOwnStaleTemporaryFiles) {
    const TempDir dir;
    const std::string path = dir.file("t.CAL");
    const auto make = [&](const std::string& name, int minutesOld) {
        test::writeBytes(dir.file(name), {'x'});
        const timeval then[2] = {{::time(nullptr) - minutesOld * 60, 0}, {::time(nullptr) - minutesOld * 60, 0}};
        ::utimes(dir.file(name).c_str(), then);
    };
    make(".t.CAL.kestal-aB3dE9", 30);   // a killed save's: removed
    make(".t.CAL.kestal-Zz9yY8", 0);    // a save running now: kept
    make(".u.CAL.kestal-aB3dE9", 30);   // another file's: kept
    make(".t.CAL.kestal-aB3dE9x", 30);  // not our pattern: kept
    make("t.CAL.aB3dE9", 30);           // not our pattern: kept
    ASSERT_TRUE(writeFileAtomically(path, kNewBytes));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".t.CAL.kestal-Zz9yY8", ".t.CAL.kestal-aB3dE9x", ".u.CAL.kestal-aB3dE9",
                                              "t.CAL", "t.CAL.aB3dE9"}));
}

// A folder that anyone may write lets anyone rename over any file in it, so the kernel alone
// does not keep a file the user may not write. Run as the user "nobody" (uid 65534) when the
// test runs as root, else as the user running it.
TEST(AtomicFile, NeverReplacesAFileTheUserMayNotWriteWhateverTheFolderAllows) {
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? 65534 : ::geteuid();
    struct Case {
        std::string_view name;
        uid_t owner;
        mode_t mode;
        bool onlyAsRoot;  // a file of another user's: root alone can make one
    } cases[] = {
        {"the user's own, read-only (0444)", user, 0444, false},
        {"another user's (0644)", 0, 0644, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        if (c.onlyAsRoot && !root) {
            continue;  // see the table
        }
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string file = dir.file("kept.TXT");
        test::writeBytes(file, {'o', 'l', 'd'});
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (root) {
            ASSERT_EQ(::chown(file.c_str(), c.owner, c.owner), 0);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                ::_exit(2);
            }
            const std::vector<uint8_t> bytes{'n', 'e', 'w'};
            const WriteResult result = writeFileAtomically(file, bytes);
            ::_exit(!result.ok && result.error.starts_with("You may not write it") ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(test::readBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }
}

}  // namespace
}  // namespace kestal
