// kestal-cli sync as the program runs it: where it refuses to sync and says why, changing
// nothing, and the statuses it ends with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/sync_commands.h"
#include "core/event_file.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "tests/cli/command_fixture.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal::cli {
namespace {

// Runs the sync and sync-check commands against a temporary folder that holds both the event files
// and the profile, so settings one step writes are read by the next. Each test first makes a
// one-event file, then compares the exit status and the printed text. One test goes through
// refusals and checks that neither the event file nor the calendar folder is touched; the other
// follows a first sync from "needs work" to "nothing to do".
class SyncCommand : public test::CommandFixture {
protected:
    void SetUp() override {
        m_clock.set(Date{22, 12, 2026});
        ::setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);  // a profile of the test's own
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }
    // Saves a file with a single event in the given format version and returns its path. The save
    // is checked with EXPECT_TRUE because gtest's ASSERT macros only work in functions returning
    // void.
    std::string database(std::string_view name, int version) {
        auto db = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(db->info);
        db->events.slots[0] = test::onceOff(EventTypeCode::Normal, 5, 1, 2027).text("Dentist");
        db->events.eventCount = 1;
        EXPECT_TRUE(saveDatabase(m_dir.file(name), *db, version));
        return m_dir.file(name);
    }
    std::string err() const { return m_err.str(); }

    test::TempDir m_dir;
};

TEST_F(SyncCommand, RefusesWhatCannotBeSyncedAndChangesNothing) {
    const std::string current = database("events.CAL", kCurrentFileVersion);
    const std::string dos = database("dos.CAL", kDosFileVersion);
    const std::string folder = m_dir.file("calendar");
    struct Case {
        std::string_view name;
        std::vector<std::string> args;
        std::function<void()> before;
        int status;
        std::string said;
    };
    // The order matters, as all cases share one profile: DOS Format Mode, switched on by the
    // third, stays on until the fourth writes "0".
    const Case cases[] = {
        {"no folder given and none in the profile", {current}, [] {}, kExitUsage, "names no Calendar Folder"},
        {"a DOS event file", {dos, folder}, [] {}, kExitLoadFailed, "version 8"},
        {"DOS Format Mode on",
         {current, folder},
         [&] { Profile(Profile::defaultPath()).writeString(kProfileApplication, kDosFormatModeKey, "1"); },
         kExitLoadFailed,
         "DOS Format Mode"},
        {"the folder gone after a sync",
         {current, folder},
         [&] {
             Profile(Profile::defaultPath()).writeString(kProfileApplication, kDosFormatModeKey, "0");
             // ASSERT_EQ leaves only this lambda when it fails; the loop below still goes on to
             // its own checks.
             ASSERT_EQ(run(runSync, {current, folder}), kExitOk);
             std::filesystem::remove_all(folder);
         },
         kExitNotFound,
         "is gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        // Taken after the case's preparation, since that may itself run a successful sync on the
        // file.
        const auto before = std::filesystem::last_write_time(c.args[0]);
        EXPECT_EQ(run(runSync, c.args), c.status);
        EXPECT_NE(err().find(c.said), std::string::npos) << err();
        EXPECT_EQ(std::filesystem::last_write_time(c.args[0]), before);
        // The folder is absent before each refused run, so finding it here would mean the refusal
        // had created it.
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

TEST_F(SyncCommand, TheFolderFromTheProfileAndTheQuickLookAfterwards) {
    const std::string current = database("events.CAL", kCurrentFileVersion);
    Profile(Profile::defaultPath()).writeString(kProfileApplication, kCalendarFolderKey, m_dir.file("calendar"));
    // The check has to come before the first sync; the same call after it expects kExitOk.
    EXPECT_EQ(run(runSyncCheck, {current}), kExitHandOver);  // never synced: the helper's work
    EXPECT_EQ(run(runSync, {current}), kExitOk);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.file("calendar")), {}), 1);
    EXPECT_EQ(run(runSyncCheck, {current}), kExitOk);
    EXPECT_EQ(m_out.str(), "In sync: 1 event, nothing to do.\n");
}

}  // namespace
}  // namespace kestal::cli
