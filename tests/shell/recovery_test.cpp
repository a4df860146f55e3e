// The recovery file: where it lies, what it holds, and the offer at the next start.
#include "shell/recovery.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "core/event_file.h"
#include "core/private_files.h"
#include "shell/sample_database.h"
#include "tests/shell/shell_fakes.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

class Recovery : public testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_STATE_HOME", m_dir.file("state").c_str(), 1); }
    void TearDown() override {
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }

    // The next start on the state's database: loaded as the start-up loads it.
    static std::unique_ptr<AppState> nextStart(const AppState& state) {
        auto next = std::make_unique<AppState>();
        next->settings.dataLocation = state.settings.dataLocation;
        SilentReporter quiet;
        next->fileOnDisk = loadEventFileDetailed(next->settings.dataLocation, next->database, quiet).identity;
        next->loadedFrom = next->fileOnDisk;
        return next;
    }

    // A state on the database with its own unsaved change: 5 events where the file holds 6.
    std::unique_ptr<AppState> changedState() {
        auto state = std::make_unique<AppState>();
        makeSampleDatabase(state->database, 6, Date{1, 6, 1997}, 2);
        state->settings.dataLocation = m_dir.file("events.CAL");
        const WriteResult saved = saveDatabase(state->settings.dataLocation, state->database, kCurrentFileVersion);
        EXPECT_TRUE(saved);
        state->fileOnDisk = saved.identity;
        state->database.events.eventCount = 5;
        state->unsavedChanges = true;
        return state;
    }

    test::TempDir m_dir;
};

TEST_F(Recovery, TheFileIsNamedAfterTheDatabaseAndItsFolder) {
    const std::string here = recoveryFilePath(m_dir.file("a/events.CAL"));
    EXPECT_TRUE(here.starts_with(m_dir.file("state/kestal/events.CAL."))) << here;
    EXPECT_TRUE(here.ends_with(".recovery"));
    EXPECT_NE(here, recoveryFilePath(m_dir.file("b/events.CAL")));
    EXPECT_EQ(here, recoveryFilePath(m_dir.file("a/../a/events.CAL")));
    ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not valid: the default folder instead
    EXPECT_TRUE(recoveryFolder().ends_with("/.local/state/kestal"));
}

TEST_F(Recovery, TheOfferOpensOrDiscardsTheRecoveredTableAndRemovesTheFile) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "open" : "discard");
        auto state = changedState();
        ASSERT_TRUE(writeRecoveryFile(*state));
        const std::vector<uint8_t> database = test::readBytes(state->settings.dataLocation);

        auto next = nextStart(*state);
        test::ScriptedUser user;
        user.answers = {answer};
        EXPECT_EQ(offerRecovery(*next, user), answer == Answer::Yes);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_EQ(user.boxes[0].detail, recoveryFilePath(state->settings.dataLocation));
        EXPECT_NE(user.boxes[0].text.find("The event file itself has not been changed"), std::string::npos);
        EXPECT_EQ(next->database.events.eventCount, answer == Answer::Yes ? 5 : 6);
        EXPECT_EQ(next->database.programs.programCount, 2);
        EXPECT_EQ(next->unsavedChanges, answer == Answer::Yes);
        EXPECT_FALSE(std::filesystem::exists(recoveryFilePath(state->settings.dataLocation)));
        EXPECT_EQ(test::readBytes(state->settings.dataLocation), database);
        // Nothing is offered twice.
        EXPECT_FALSE(offerRecovery(*next, user));
        EXPECT_EQ(user.boxes.size(), 1u);
    }
}

TEST_F(Recovery, ARecoveryFileThatDoesNotLoadIsKept) {
    auto state = changedState();
    ASSERT_EQ(preparePrivateFolder(recoveryFolder()), "");
    test::writeBytes(recoveryFilePath(state->settings.dataLocation), {'U', 10, '9', '|'});
    test::ScriptedUser user;
    user.answers = {Answer::Yes};
    EXPECT_FALSE(offerRecovery(*state, user));
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_NE(user.boxes[1].text.find("does not load"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(recoveryFilePath(state->settings.dataLocation)));
    EXPECT_EQ(state->database.events.eventCount, 5);
}

TEST_F(Recovery, AChangeByAnotherProgramSinceIsToldAndKeptForTheFirstSave) {
    auto state = changedState();
    ASSERT_TRUE(writeRecoveryFile(*state));
    // Another program (kestal-cli import, say) then saves the database with its own change.
    auto other = std::make_unique<EventDatabase>();
    makeSampleDatabase(*other, 7, Date{1, 6, 1997}, 2);
    ASSERT_TRUE(saveDatabase(state->settings.dataLocation, *other, kCurrentFileVersion));
    auto next = nextStart(*state);
    const FileIdentity otherProgramsFile = next->fileOnDisk;
    test::ScriptedUser user;
    user.answers = {Answer::Yes};
    EXPECT_TRUE(offerRecovery(*next, user));
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes[0].text.find("Another program has changed the event file since then"), std::string::npos);
    EXPECT_EQ(user.boxes[0].text.find("has not been changed"), std::string::npos);
    EXPECT_EQ(next->database.events.eventCount, 5);
    // The save's changed-on-disk question compares the file with this identity: it comes.
    EXPECT_EQ(next->fileOnDisk, state->fileOnDisk);
    EXPECT_NE(next->fileOnDisk, otherProgramsFile);
    // The other program's file is as it wrote it.
    SilentReporter quiet;
    EXPECT_EQ(loadEventFile(state->settings.dataLocation, *other, quiet), 7);
}

// What can stand at the recovery folder's place instead of a private folder of the user's own.
struct UnsafeFolder {
    std::string_view name;
    void (*make)(const std::string& folder, const std::string& elsewhere);
    bool needsRoot;
};

const UnsafeFolder kUnsafeFolders[] = {
    {"open to everyone (0777)",
     [](const std::string& f, const std::string&) {
         std::filesystem::create_directories(f);
         ::chmod(f.c_str(), 0777);
     },
     false},
    {"a link to another folder",
     [](const std::string& f, const std::string& elsewhere) {
         std::filesystem::create_directories(elsewhere);
         ::chmod(elsewhere.c_str(), 0700);
         std::filesystem::create_directories(std::filesystem::path(f).parent_path());
         std::filesystem::create_directory_symlink(elsewhere, f);
     },
     false},
    {"another user's, mode 0777",
     [](const std::string& f, const std::string&) {
         std::filesystem::create_directories(f);
         ::chmod(f.c_str(), 0777);
         ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0);
     },
     true},
};

TEST_F(Recovery, AFolderThatIsNotPrivateNeverReceivesTheEvents) {
    for (const UnsafeFolder& unsafe : kUnsafeFolders) {
        SCOPED_TRACE(std::string(unsafe.name));
        if (unsafe.needsRoot && ::geteuid() != 0) {
            continue;  // only root can give a folder to another user
        }
        std::filesystem::remove_all(m_dir.file("state"));
        std::filesystem::remove_all(m_dir.file("elsewhere"));
        std::filesystem::remove_all(m_dir.file("runtime"));
        unsafe.make(recoveryFolder(), m_dir.file("elsewhere"));
        auto state = changedState();
        // Without a second folder the recovery fails and says why.
        ::unsetenv("XDG_RUNTIME_DIR");
        const WriteResult failed = writeRecoveryFile(*state);
        EXPECT_FALSE(failed);
        EXPECT_NE(failed.error.find(recoveryFolder()), std::string::npos) << failed.error;
        // With one, the events go there, in a file of mode 0600.
        ::setenv("XDG_RUNTIME_DIR", m_dir.file("runtime").c_str(), 1);
        std::filesystem::create_directory(m_dir.file("runtime"));
        ::chmod(m_dir.file("runtime").c_str(), 0700);
        EXPECT_TRUE(writeRecoveryFile(*state));
        const std::string kept = recoveryFilePath(state->settings.dataLocation, fallbackRecoveryFolder());
        struct stat info {};
        ASSERT_EQ(::lstat(kept.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(std::filesystem::is_empty(recoveryFolder()));
        if (std::filesystem::exists(m_dir.file("elsewhere"))) {
            EXPECT_TRUE(std::filesystem::is_empty(m_dir.file("elsewhere")));
        }
        // The next start finds it there.
        auto next = nextStart(*state);
        test::ScriptedUser user;
        user.answers = {Answer::Yes};
        EXPECT_TRUE(offerRecovery(*next, user));
        EXPECT_EQ(next->database.events.eventCount, 5);
    }
}

// A folder of the user's own that others could read but not write (0755, as earlier versions
// made it) is kept and made private; one that others could write is passed over (above).
TEST_F(Recovery, TheUsersOwnReadableFolderIsMadePrivateAndUsed) {
    std::filesystem::create_directories(recoveryFolder());
    ::chmod(recoveryFolder().c_str(), 0755);
    auto state = changedState();
    EXPECT_TRUE(writeRecoveryFile(*state));
    struct stat info {};
    ASSERT_EQ(::lstat(recoveryFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(recoveryFilePath(state->settings.dataLocation, recoveryFolder())));
}

TEST_F(Recovery, ALinkPlantedAtTheRecoveryFileIsReplacedNotFollowed) {
    auto state = changedState();
    ASSERT_EQ(preparePrivateFolder(recoveryFolder()), "");
    test::writeBytes(m_dir.file("victim"), {'v'});
    std::filesystem::create_symlink(m_dir.file("victim"), recoveryFilePath(state->settings.dataLocation));
    ASSERT_TRUE(writeRecoveryFile(*state));
    EXPECT_EQ(test::readBytes(m_dir.file("victim")), std::vector<uint8_t>{'v'});
    EXPECT_FALSE(std::filesystem::is_symlink(recoveryFilePath(state->settings.dataLocation)));
    // A recovery file that cannot be written (a folder in its place) is a failure with its reason.
    std::filesystem::remove(recoveryFilePath(state->settings.dataLocation));
    std::filesystem::create_directory(recoveryFilePath(state->settings.dataLocation));
    const WriteResult failed = writeRecoveryFile(*state);
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error.find("cannot be written"), std::string::npos) << failed.error;
}

}  // namespace
}  // namespace kestal
