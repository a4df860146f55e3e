// The recovery file: where it lies, what it holds, and the offer at the next start.
#include "shell/recovery.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "core/event_file.h"
#include "shell/sample_database.h"
#include "tests/shell/shell_fakes.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

class Recovery : public testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_STATE_HOME", m_dir.file("state").c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    // A state on the database with its own unsaved change: 5 events where the file holds 6.
    std::unique_ptr<AppState> changedState() {
        auto state = std::make_unique<AppState>();
        makeSampleDatabase(state->database, 6, Date{1, 6, 1997}, 2);
        state->settings.dataLocation = m_dir.file("events.CAL");
        EXPECT_TRUE(saveDatabase(state->settings.dataLocation, state->database, kCurrentFileVersion));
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

        auto next = std::make_unique<AppState>();
        next->settings.dataLocation = state->settings.dataLocation;
        SilentReporter quiet;
        loadEventFile(next->settings.dataLocation, next->database, quiet);
        test::ScriptedUser user;
        user.answers = {answer};
        EXPECT_EQ(offerRecovery(*next, user), answer == Answer::Yes);
        ASSERT_EQ(user.boxes.size(), 1u);
        EXPECT_EQ(user.boxes[0].detail, recoveryFilePath(state->settings.dataLocation));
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
    std::filesystem::create_directories(recoveryFolder());
    test::writeBytes(recoveryFilePath(state->settings.dataLocation), {'U', 10, '9', '|'});
    test::ScriptedUser user;
    user.answers = {Answer::Yes};
    EXPECT_FALSE(offerRecovery(*state, user));
    ASSERT_EQ(user.boxes.size(), 2u);
    EXPECT_NE(user.boxes[1].text.find("does not load"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(recoveryFilePath(state->settings.dataLocation)));
    EXPECT_EQ(state->database.events.eventCount, 5);
}

}  // namespace
}  // namespace kestal
