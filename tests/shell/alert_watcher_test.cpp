// The alert watcher in the process, with a clock the test sets and moves and a sender that
// records: an alert at its time and not twice, edits and saves of the database, a Save As
// that the profile follows, a clock set forward and back, midnight, problems told once, and an
// alert the notification service did not take.
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/event_file.h"
#include "shell/alert_watcher.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/time_zone.h"

namespace kestal {
namespace {

using namespace test;
using enum EventTypeCode;

// Seconds since the epoch of a time on 25 December 2026, UTC (the test's zone).
constexpr int64_t kChristmas = 1798156800;
constexpr int64_t at(int hour, int minute, int day = 25) {
    return kChristmas + (day - 25) * 86400 + hour * 3600 + minute * 60;
}

// A clock the test moves: moving it to or past the armed time wakes the watcher as the timer
// would, setting it wakes the watcher as a change of the system clock does.
class TestClock final : public WatchClock {
public:
    TestClock() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~TestClock() override { ::close(m_fd); }
    int64_t now() const override { return m_now; }
    int fd() const override { return m_fd; }
    void arm(int64_t when) override {
        m_armed = when;
        if (when <= m_now) {
            wake();
        }
    }
    void clear() override {
        uint64_t n = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_fd, &n, sizeof n);
    }

    void start(int64_t t) { m_now = t; }
    void moveTo(int64_t t) {
        m_now = t;
        if (m_armed && t >= *m_armed) {
            wake();
        }
    }
    void set(int64_t t) {
        m_now = t;
        wake();
    }

private:
    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t put = ::write(m_fd, &one, sizeof one);
    }
    int m_fd;
    int64_t m_now = 0;
    std::optional<int64_t> m_armed;
};

class RecordingSender final : public AlertSender {
public:
    bool send(const AlertMessage& message) override {
        if (refuse > 0) {
            --refuse;
            return false;
        }
        sent.push_back((message.kind == AlertMessage::Kind::Problem ? "problem: " : "") + message.summary + " | " +
                       message.body);
        return true;
    }
    std::vector<std::string> taken() { return std::exchange(sent, {}); }
    std::vector<std::string> sent;
    int refuse = 0;
};

class AlertWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::alarm(30);  // a watcher that waits for nothing fails the test rather than hanging it
        std::filesystem::create_directories(dir.file("config"));
        std::filesystem::create_directories(dir.file("data"));
        writeProfile(database, 10);
    }
    void TearDown() override { ::alarm(0); }

    void writeProfile(const std::string& location, int minutes) {
        const std::string text =
            "[Kestal]\nData Location=" + location + "\nAlert Minutes=" + std::to_string(minutes) + "\n";
        ASSERT_TRUE(writeFileAtomically(profile, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
    }
    // Saves as the program does: a new file renamed over the old one.
    static void save(const std::string& path, const std::vector<EventRecord>& events) {
        auto db = std::make_unique<EventDatabase>();
        db->events = *tableOf(events);
        ASSERT_TRUE(saveDatabase(path, *db, kCurrentFileVersion));
    }
    std::unique_ptr<AlertWatcher> watcher(std::optional<std::string> file = std::nullopt) {
        return std::make_unique<AlertWatcher>(WatchSettings{profile, std::move(file), dir.file("state"), std::nullopt},
                                              clock, sender, log);
    }

    TempDir dir;
    const std::string profile = dir.file("config/kestal.ini");
    const std::string database = dir.file("data/events.CAL");
    TestClock clock;
    RecordingSender sender;
    TextOutput log;
    const EventRecord standUp =
        onceOff(Meeting, 25, 12, 2026).starts(2, 0, 'p').ends(2, 30, 'p').text("Review").record();

private:
    ScopedTimeZone m_zone{"UTC"};
};

TEST_F(AlertWatcherTest, SendsAnAlertAtItsTimeAndNotAgainAfterARestart) {
    save(database, {standUp});
    clock.start(at(13, 0));
    auto w = watcher();
    w->start();
    EXPECT_TRUE(sender.taken().empty());
    EXPECT_EQ(w->armedAt(), at(13, 50));
    clock.moveTo(at(13, 50));
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(sender.taken(), std::vector<std::string>{"Review | at 02:00p till 02:30p"});
    EXPECT_EQ(w->armedAt(), at(0, 0, 26));

    w.reset();
    clock.start(at(13, 51));
    auto again = watcher();
    again->start();
    EXPECT_TRUE(sender.taken().empty());
}

TEST_F(AlertWatcherTest, SendsAtOnceWhenItStartsWithinTheLead) {
    save(database, {standUp, onceOff(Normal, 25, 12, 2026).starts(2, 0, 'p').text("Tea").record()});
    clock.start(at(13, 55));
    auto w = watcher();
    w->start();
    EXPECT_EQ(sender.taken(), (std::vector<std::string>{"Review | at 02:00p till 02:30p\nstarts in 5 minutes",
                                                        "Tea | at 02:00p\nstarts in 5 minutes"}));
}

TEST_F(AlertWatcherTest, FollowsEditsAndSavesOfTheDatabase) {
    save(database, {});
    clock.start(at(10, 0));
    auto w = watcher();
    w->start();
    EXPECT_EQ(w->armedAt(), at(0, 0, 26));

    save(database, {standUp});  // added at 10:00 for 14:00
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(13, 50));

    // Another file of the folder changes nothing.
    std::ofstream(dir.file("data/notes.txt")) << "x";
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(13, 50));

    save(database, {});  // deleted again
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(0, 0, 26));
    clock.moveTo(at(13, 50));
    EXPECT_TRUE(sender.taken().empty());
}

TEST_F(AlertWatcherTest, FollowsTheProfileToADatabaseSavedElsewhere) {
    save(database, {});
    clock.start(at(10, 0));
    auto w = watcher();
    w->start();
    std::filesystem::create_directories(dir.file("elsewhere"));
    const std::string moved = dir.file("elsewhere/events.CAL");
    save(moved, {standUp});
    writeProfile(moved, 10);
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->databasePath(), moved);
    EXPECT_EQ(w->armedAt(), at(13, 50));

    // The lead follows the profile too; 0 switches the alerts off.
    writeProfile(moved, 30);
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(13, 30));
    writeProfile(moved, 0);
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(0, 0, 26));
}

TEST_F(AlertWatcherTest, SendsALateAlertOnceWhenTheClockJumps) {
    struct Case {
        std::string_view name;
        int64_t resumed;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"asleep from 13:40 to 13:55", at(13, 55), {"Review | at 02:00p till 02:30p\nstarts in 5 minutes"}},
        {"asleep till after the start", at(14, 20), {"Review | at 02:00p till 02:30p\nstarted 20 minutes ago"}},
        {"asleep till it was over", at(14, 30), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.file("state"));
        save(database, {standUp});
        clock.start(at(13, 40));
        auto w = watcher();
        w->start();
        clock.set(c.resumed);
        ASSERT_TRUE(w->waitOnce());
        EXPECT_EQ(sender.taken(), c.want);

        // The clock set back before the alert: a sent one is not waited for again, one never
        // sent is.
        clock.set(at(13, 40));
        ASSERT_TRUE(w->waitOnce());
        EXPECT_TRUE(sender.taken().empty());
        EXPECT_EQ(w->armedAt(), c.want.empty() ? at(13, 50) : at(0, 0, 26));
    }
}

TEST_F(AlertWatcherTest, RollsOverAtMidnight) {
    save(database, {onceOff(Normal, 26, 12, 2026).starts(12, 5, 'a').text("Just after midnight").record(),
                    onceOff(Normal, 26, 12, 2026).starts(9, 0, 'a').text("Morning").record()});
    clock.start(at(23, 0));
    auto w = watcher();
    w->start();
    EXPECT_EQ(w->armedAt(), at(23, 55));
    clock.moveTo(at(23, 55));
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(sender.taken(), std::vector<std::string>{"Just after midnight | at 12:05a"});
    EXPECT_EQ(w->armedAt(), at(0, 0, 26));
    clock.moveTo(at(0, 0, 26));
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(8, 50, 26));
    clock.moveTo(at(8, 50, 26));
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(sender.taken(), std::vector<std::string>{"Morning | at 09:00a"});
}

TEST_F(AlertWatcherTest, TellsOnceWhyThereAreNoAlerts) {
    clock.start(at(10, 0));
    auto w = watcher();
    w->start();
    std::vector<std::string> told = sender.taken();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with("problem: No alerts from Kestal | ")) << told[0];
    EXPECT_NE(told[0].find("events.CAL"), std::string::npos) << told[0];

    writeProfile(database, 15);  // the same problem after the profile changed: not told again
    ASSERT_TRUE(w->waitOnce());
    EXPECT_TRUE(sender.taken().empty());

    std::ofstream(database) << "U\x0a";  // damaged: another reason
    ASSERT_TRUE(w->waitOnce());
    told = sender.taken();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with("problem: ")) << told[0];

    save(database, {standUp});
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(13, 45));
    EXPECT_TRUE(sender.taken().empty());

    writeProfile("", 10);
    ASSERT_TRUE(w->waitOnce());
    told = sender.taken();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("names no database"), std::string::npos) << told[0];
}

TEST_F(AlertWatcherTest, LooksForAMissingFolderOnceAMinute) {
    const std::string later = dir.file("later/events.CAL");
    writeProfile(later, 10);
    clock.start(at(13, 0));
    auto w = watcher();
    w->start();
    EXPECT_EQ(sender.taken().size(), 1u);  // told that it is missing
    EXPECT_EQ(w->armedAt(), at(13, 1));
    std::filesystem::create_directories(dir.file("later"));
    save(later, {standUp});
    clock.moveTo(at(13, 1));
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(w->armedAt(), at(13, 50));
}

TEST_F(AlertWatcherTest, TriesAnUndeliveredAlertAgainInAMinute) {
    save(database, {standUp});
    clock.start(at(13, 50));
    sender.refuse = 1;
    auto w = watcher(database);
    w->start();
    EXPECT_TRUE(sender.taken().empty());
    EXPECT_EQ(w->armedAt(), at(13, 51));
    clock.moveTo(at(13, 51));
    ASSERT_TRUE(w->waitOnce());
    EXPECT_EQ(sender.taken(), std::vector<std::string>{"Review | at 02:00p till 02:30p\nstarts in 9 minutes"});
}

}  // namespace
}  // namespace kestal
