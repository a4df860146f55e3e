// kestal-cli reminders watch and its helper kestal-alert as programs, against the suite's fake
// notification server on a private session bus, on the real clock with a lead shortened to a
// few seconds: an alert arrives, saves of the file add alerts and take them away, a restart
// sends nothing twice, a missing database is told once; the helper's Snooze, Show and a server
// without actions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/event_file.h"
#include "tests/notify/private_bus.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace kestal {
namespace {

using namespace test;
using namespace std::chrono_literals;

pid_t start(const std::vector<std::string>& words, const std::string& output) {
    std::vector<char*> args;
    for (const std::string& w : words) {
        args.push_back(const_cast<char*>(w.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ), 0) << words[0];
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A local time in the watcher's log's form, in the zone of the test (UTC).
std::string logTime(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

class WatchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", dir.file("state").c_str(), 1);
        bus.startServer(serverOptions());
    }
    virtual std::vector<std::string> serverOptions() { return {}; }

    // An event starting at `seconds` (a whole minute), as the editor stores it.
    static EventRecord eventAt(int64_t seconds, std::string_view text) {
        const time_t t = static_cast<time_t>(seconds);
        std::tm tm{};
        ::gmtime_r(&t, &tm);
        const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
        return onceOff(EventTypeCode::Meeting, tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900)
            .starts(hour, tm.tm_min, tm.tm_hour < 12 ? 'a' : 'p')
            .text(text);
    }
    void save(const std::vector<EventRecord>& events) {
        auto db = std::make_unique<EventDatabase>();
        db->events = *tableOf(events);
        ASSERT_TRUE(saveDatabase(database, *db, kCurrentFileVersion));
    }
    pid_t watch(int leadSeconds) {
        return start({KESTAL_CLI_PATH, "reminders", "watch", database, "--lead-seconds", std::to_string(leadSeconds)},
                     log);
    }
    bool logSays(const std::string& text, std::chrono::milliseconds wait = 3s) const {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (readText(log).find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    TempDir dir;
    PrivateBus bus{dir.path()};
    const std::string database = dir.file("events.CAL");
    const std::string log = dir.file("watch.log");
};

TEST_F(WatchProgram, SendsAlertsOnceAndFollowsTheSavedFile) {
    const int64_t now = std::time(nullptr);
    const int64_t starts = ((now + 8) / 60 + 1) * 60;     // a whole minute, 8 to 68 seconds away
    const int lead = static_cast<int>(starts - now - 4);  // due in 4 seconds, after the watcher's start
    const int64_t due = starts - lead;
    save({eventAt(starts, "Stand-up")});
    const pid_t watcher = watch(lead);
    ASSERT_TRUE(logSays("waiting until " + logTime(due))) << readText(log);

    ASSERT_TRUE(bus.waitForCalls("Notify", 1, 8)) << readText(log);
    EXPECT_GE(std::time(nullptr), due);
    const std::string call = bus.calls("Notify")[0];
    EXPECT_EQ(jsonMember(call, "summary"), "\"Stand-up\"");
    EXPECT_EQ(jsonMember(call, "body").substr(0, 4), "\"at ");
    EXPECT_EQ(jsonMember(call, "urgency"), "2");
    EXPECT_NE(call.find("\"snooze\""), std::string::npos) << call;
    EXPECT_NE(call.find("\"Show\""), std::string::npos) << call;

    // Added by a save after its alert was due: sent at once.
    save({eventAt(starts, "Stand-up"), eventAt(starts, "Added")});
    ASSERT_TRUE(bus.waitForCalls("Notify", 2, 5)) << readText(log);
    EXPECT_EQ(jsonMember(bus.calls("Notify")[1], "summary"), "\"Added\"");

    // One for a minute later is waited for, and no longer once it is saved away again.
    save({eventAt(starts, "Stand-up"), eventAt(starts, "Added"), eventAt(starts + 60, "Later")});
    EXPECT_TRUE(logSays("waiting until " + logTime(due + 60))) << readText(log);
    save({eventAt(starts, "Stand-up"), eventAt(starts, "Added")});
    EXPECT_TRUE(logSays("waiting until " + logTime((starts / 86400 + 1) * 86400))) << readText(log);
    EXPECT_EQ(stop(watcher), 0);

    // A restart sends neither again.
    const pid_t again = watch(lead);
    EXPECT_TRUE(logSays("waiting until")) << readText(log);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(stop(again), 0);
    EXPECT_EQ(bus.calls("Notify").size(), 2u);
}

TEST_F(WatchProgram, TellsOnceThatTheDatabaseIsMissing) {
    const pid_t watcher = watch(600);
    ASSERT_TRUE(bus.waitForCalls("Notify", 1, 5)) << readText(log);
    const std::string call = bus.calls("Notify")[0];
    EXPECT_EQ(jsonMember(call, "summary"), "\"No alerts from Kestal\"");
    EXPECT_NE(jsonMember(call, "body").find("events.CAL"), std::string::npos) << call;
    EXPECT_NE(jsonMember(call, "urgency"), "2");
    std::ofstream(dir.file("other.txt")) << "x";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(stop(watcher), 0);
    EXPECT_EQ(bus.calls("Notify").size(), 1u);
}

class AlertHelper : public WatchProgram {
protected:
    std::vector<std::string> serverOptions() override { return {"--answers", "action:snooze,action:show"}; }
    std::string helper = std::filesystem::path(KESTAL_CLI_PATH).parent_path() / "kestal-alert";
};

TEST_F(AlertHelper, SnoozesThenShows) {
    // Show's program: one that writes down its arguments.
    const std::string shown = dir.file("shown");
    const std::string program = dir.file("show.sh");
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" >" << shown << ".part && mv " << shown << ".part " << shown
                           << "\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const pid_t pid =
        start({helper, "--snooze-seconds", "1", "--show", program, "--database", database, "Stand-up", "at 09:00a"},
              dir.file("helper.out"));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(dir.file("helper.out")), "sent 1\n");
    ASSERT_EQ(bus.calls("Notify").size(), 2u);
    for (int tries = 0; tries < 250 && !std::filesystem::exists(shown); ++tries) {
        std::this_thread::sleep_for(20ms);  // Show's program runs on its own
    }
    EXPECT_EQ(readText(shown), "--today " + database + "\n");
}

class ServerWithoutActions : public AlertHelper {
protected:
    std::vector<std::string> serverOptions() override { return {"--no-actions"}; }
};

TEST_F(ServerWithoutActions, SendsTheAlertWithoutButtonsAndEnds) {
    const pid_t pid = start({helper, "--show", "/usr/bin/touch", "Stand-up", "at 09:00a"}, dir.file("helper.out"));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(bus.calls("Notify").size(), 1u);
    EXPECT_EQ(jsonMember(bus.calls("Notify")[0], "actions"), "[]");
}

TEST(AlertHelperAlone, SaysWhyWithoutANotificationService) {
    TempDir dir;
    PrivateBus bus(dir.path());  // no server on it
    const pid_t pid = start({std::filesystem::path(KESTAL_CLI_PATH).parent_path() / "kestal-alert", "S", "B"},
                            dir.file("helper.out"));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readText(dir.file("helper.out")), "");
}

}  // namespace
}  // namespace kestal
