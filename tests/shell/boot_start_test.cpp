// The boot start over several days with real programs started: the once-a-day rule, the
// waiting events, the program pass and its counts as the saved file keeps them, and the files
// it must leave alone (no database named, a file that did not load).
#include "shell/boot_start.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/text_field.h"
#include "scheduler/launcher.h"
#include "scheduler/program_table.h"
#include "shell/reminder_settings.h"
#include "shell/reminders_again.h"
#include "shell/settings.h"
#include "tests/scheduler/launch_records.h"
#include "tests/support/event_builder.h"
#include "tests/support/file_writes.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;
using test::RecordingReporter;
using test::TempDir;

class RecordingUser final : public BootStartUser {
public:
    Answer showBox(const BoxDescription& box) override {
        log.push_back("box " + box.text);
        return Answer::Ok;
    }
    void showWaitingEvents(AppState& state) override {
        std::string days;
        for (int k = 0; k < state.waiting.count; ++k) {
            days += " " + std::to_string(state.waiting.entries[static_cast<size_t>(k)].daysAhead);
        }
        log.push_back("waiting" + days);
    }
    bool remindersReached() const override { return reached; }
    bool reached = true;  // false: a run that finds no display, notification service or terminal
    bool confirmProgram(AppState& state, int slot, const ProgramRecord& record, const ConfirmedStart&) override {
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        log.push_back("ask " + std::to_string(slot) + " " + readField(record.description) + " current " +
                      std::to_string(state.currentProgram) + (yes ? " yes" : " no"));
        return yes;
    }
    void reportFailedStart(AppState&, int slot, const ProgramRecord&, StartVariant variant) override {
        log.push_back("failed " + std::to_string(slot) +
                      (variant == StartVariant::Unattended ? " unattended" : " confirmed"));
    }
    std::deque<bool> answers;
    std::vector<std::string> log;
};

const std::string kFirstBootBox = "box " + describeFixedBox(FixedBox::NoBootData).text;

class BootStart : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_records);
        ::setenv("KESTAL_RECORD_DIR", m_records.c_str(), 1);
        m_environment.path = std::filesystem::path(test::recordArgsProgram()).parent_path().string() + ":/usr/bin:/bin";
        std::filesystem::create_directories(m_dir.file("config"));
        std::ofstream(m_profile.path()) << "[Kestal]\nData Location=" << m_file << "\n";

        auto database = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(database->info);
        database->events.slots[0] = EventBuilder().date(10, 1, 1980).period('Y').text("Anna's birthday").warning(2);
        database->events.slots[1] = EventBuilder().date(1, 1, 1999).text("Long past meeting");
        database->events.eventCount = 2;
        addProgram(*database, "Every check", "kestal_record_args", "every", 1, false, 2);
        addProgram(*database, "Every second", "kestal_record_args", "'second one'", 2, true, 1);
        addProgram(*database, "Missing", "no-such-program-anywhere", "", 1, false, 0);
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    }
    void TearDown() override { ::unsetenv("KESTAL_RECORD_DIR"); }

    static void addProgram(EventDatabase& database, std::string description, std::string fileName,
                           std::string parameters, int16_t cycle, bool postpone, int16_t runMode) {
        ProgramEntry entry{
            std::move(description), std::move(fileName), std::move(parameters), cycle, postpone, runMode};
        ASSERT_GE(storeProgram(database.programs, -1, entry), 0);
    }

    // One boot start, as a new process would make it.
    BootStartResult boot(Date today, bool forced = false, std::optional<std::string_view> argument = "/B") {
        auto state = std::make_unique<AppState>();
        const FixedClock clock(today);
        const StartupServices services = makeStartupServices(m_profile, NationalSettings{1, "."}, lostEvents);
        ProcessStarter starter(m_environment);
        user.log.clear();
        reporter.messages.clear();
        return runBootStart(*state, argument, forced, clock, services, m_profile, user, starter, reporter);
    }

    std::vector<int16_t> savedCounts() const {
        auto database = std::make_unique<EventDatabase>();
        RecordingReporter ignored;
        loadEventFile(m_file, *database, ignored);
        std::vector<int16_t> counts;
        for (int slot = 0; slot < database->programs.programCount; ++slot) {
            counts.push_back(decodeProgramRecord(database->programs.slots[static_cast<size_t>(slot)]).checkCount);
        }
        return counts;
    }
    int16_t savedEventCount() const {
        auto database = std::make_unique<EventDatabase>();
        RecordingReporter ignored;
        loadEventFile(m_file, *database, ignored);
        return database->events.eventCount;
    }
    std::optional<std::string> lastBoot() const { return m_profile.queryString(kProfileApplication, kLastBootKey); }

    // The first arguments of every program started so far, sorted.
    std::vector<std::string> started(size_t expected) const {
        std::vector<std::string> first;
        for (const auto& record : test::waitForRecords(m_records, expected)) {
            first.push_back(record.arguments.empty() ? "" : record.arguments.front());
        }
        std::sort(first.begin(), first.end());
        return first;
    }

    TempDir m_dir;
    std::string m_records = m_dir.file("records");
    std::string m_file = m_dir.file("events.CAL");
    Profile m_profile{m_dir.file("config/kestal.ini")};
    LaunchEnvironment m_environment;
    RecordingUser user;
    RecordingReporter reporter;
    TextOutput lostEvents;
};

TEST_F(BootStart, ProgramPassOverSeveralBootChecks) {
    using Log = std::vector<std::string>;
    // 10 January: the first boot start ever. The birthday is today; the once-off meeting of 1999
    // has expired. "Every check" is due and starts, "Every second" (count 1 of 2) is not due,
    // "Missing" is due and fails.
    BootStartResult result = boot({10, 1, 2000});
    EXPECT_TRUE(result.checkRan && result.saved);
    EXPECT_EQ(user.log, (Log{kFirstBootBox, "waiting 0", "failed 2 unattended"}));
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 2, 2}));
    EXPECT_EQ(savedEventCount(), 1);
    EXPECT_EQ(lastBoot(), "10/01/2000");
    EXPECT_EQ(started(1), (std::vector<std::string>{"every"}));

    // The same day again: no check, counts unchanged.
    result = boot({10, 1, 2000});
    EXPECT_FALSE(result.checkRan);
    EXPECT_TRUE(user.log.empty());
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 2, 2}));

    // Forced on the same day: "Every second" is due and declined, so it keeps its count.
    user.answers = {false};
    result = boot({10, 1, 2000}, true);
    EXPECT_TRUE(result.checkRan && result.saved);
    EXPECT_EQ(user.log, (Log{"waiting 0", "ask 1 Every second current 1 no", "failed 2 unattended"}));
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(started(2), (std::vector<std::string>{"every", "every"}));

    // The next day: offered again, accepted and started; the birthday is a day past.
    user.answers = {true};
    result = boot({11, 1, 2000});
    EXPECT_TRUE(result.checkRan);
    EXPECT_EQ(user.log, (Log{"ask 1 Every second current 1 yes", "failed 2 unattended"}));
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 1, 4}));
    EXPECT_EQ(lastBoot(), "11/01/2000");
    EXPECT_EQ(started(4), (std::vector<std::string>{"every", "every", "every", "second one"}));
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(BootStart, OnceADayRule) {
    struct Case {
        std::string_view name;
        std::optional<std::string> stored;
        bool forced;
        bool lockBroken;  // every profile write fails
        bool checkRan;
        bool firstBoot;
        bool writeReported;
        std::optional<std::string> after;
    };
    const Case cases[] = {
        {"first boot", std::nullopt, false, false, true, true, false, "20/03/2001"},
        {"same day", "20/03/2001", false, false, false, false, false, "20/03/2001"},
        {"same day forced", "20/03/2001", true, false, true, false, false, "20/03/2001"},
        {"new day", "19/03/2001", false, false, true, false, false, "20/03/2001"},
        {"new day forced", "19/03/2001", true, false, true, false, false, "20/03/2001"},
        {"LastBoot in the future", "21/03/2001", false, false, false, false, false, "21/03/2001"},
        {"LastBoot in the future forced", "21/03/2001", true, false, true, false, false, "21/03/2001"},
        {"failed profile write", "19/03/2001", false, true, true, false, true, "19/03/2001"},
        {"failed write on the first boot", std::nullopt, false, true, true, true, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_profile.path() + ".lock");
        std::ofstream(m_profile.path()) << "[Kestal]\nData Location=" << m_file << "\n"
                                        << (c.stored ? "LastBoot=" + *c.stored + "\n" : std::string());
        if (c.lockBroken) {
            std::filesystem::remove(m_profile.path() + ".lock");
            std::filesystem::create_directory(m_profile.path() + ".lock");
        }
        const std::vector<int16_t> before = savedCounts();
        const BootStartResult result = boot({20, 3, 2001}, c.forced);
        EXPECT_TRUE(result.databaseNamed);
        EXPECT_FALSE(result.noDatabase);
        EXPECT_EQ(result.checkRan, c.checkRan);
        EXPECT_EQ(std::count(user.log.begin(), user.log.end(), kFirstBootBox), c.firstBoot ? 1 : 0);
        EXPECT_EQ(std::count(reporter.messages.begin(), reporter.messages.end(), "Error Writing to OS2.INI"),
                  c.writeReported ? 1 : 0);
        EXPECT_EQ(lastBoot(), c.after);
        // A check adds 1 to every count; the missing program's failed start leaves its own as it was.
        // A check whose LastBoot could not be written starts and counts nothing: the next boot
        // start of the day would start the programs again.
        EXPECT_EQ(result.lastBootFailed, c.writeReported);
        const std::vector<int16_t> after = savedCounts();
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[2], c.checkRan && !c.writeReported ? before[2] + 1 : before[2]);
        // The expired meeting is gone after every boot start with a database, the check or not.
        EXPECT_EQ(savedEventCount(), 1);
        if (c.lockBroken) {
            std::filesystem::remove(m_profile.path() + ".lock");
        }
    }
}

// The runs of one day in turn, each a process of its own: the login's autostart and the timer
// (kestal /B, which may find nobody to remind) and a terminal's kestal-cli boot. Whichever
// reaches the user first checks the day; the others end at once.
TEST_F(BootStart, OnceADayAcrossAutostartTimerAndTerminal) {
    struct Run {
        std::string_view who;
        bool reached;
        bool shows;    // the reminders were put before the user
        bool counted;  // the day is checked after it
    };
    struct Case {
        std::string_view name;
        std::vector<Run> runs;
    };
    const Run timerAlone{"timer with nobody to remind", false, true, false};
    const Run timer{"timer", true, true, true};
    const Run login{"autostart", true, true, true};
    const Run terminal{"kestal-cli boot", true, true, true};
    const auto after = [](Run run) {
        run.shows = false;
        return run;
    };
    const Case cases[] = {
        {"the timer first", {timer, after(login), after(terminal)}},
        {"the login first", {login, after(timer), after(terminal)}},
        {"the terminal first", {terminal, after(login), after(timer)}},
        {"a timer that reaches nobody leaves the day to the login",
         {timerAlone, timerAlone, login, after(timer), after(terminal)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_profile.path()) << "[Kestal]\nData Location=" << m_file << "\nLastBoot=09/01/2000\n";
        const std::vector<int16_t> before = savedCounts();
        bool programsRan = false;
        for (const Run& run : c.runs) {
            SCOPED_TRACE(run.who);
            user.reached = run.reached;
            const BootStartResult result = boot({10, 1, 2000});
            EXPECT_EQ(!user.log.empty() && user.log.front() == "waiting 0", run.shows);
            EXPECT_EQ(result.unreached, !run.reached && run.shows);
            EXPECT_EQ(lastBoot(), run.counted || programsRan ? "10/01/2000" : "09/01/2000");
            programsRan = programsRan || (run.shows && run.reached);
            // The programs' pass runs once, with the run that reached the user.
            EXPECT_EQ(savedCounts()[2], programsRan ? before[2] + 1 : before[2]);
        }
    }
    user.reached = true;
}

TEST_F(BootStart, NewDayListsTheMissedDaysFirstAndASnoozeShowsTheDayAgain) {
    using Log = std::vector<std::string>;
    std::ofstream(m_profile.path()) << "[Kestal]\nData Location=" << m_file << "\nLastBoot=07/01/2000\n";
    // Checked last on the 7th: the birthday of the 10th fell on a missed day.
    BootStartResult result = boot({11, 1, 2000});
    EXPECT_TRUE(result.checkRan);
    EXPECT_EQ(user.log.at(0), "waiting -1");

    // Snoozed and not answered (the session ended): the same day's next check shows the day's
    // reminders again, without the programs' pass, and clears the snooze.
    std::ofstream(m_profile.path()) << "[Kestal]\nData Location=" << m_file << "\nLastBoot=09/01/2000\n";
    result = boot({10, 1, 2000});
    EXPECT_EQ(user.log.at(0), "waiting 0");
    ASSERT_TRUE(setSnoozePending(m_profile, Date{10, 1, 2000}).ok);
    const std::vector<int16_t> counts = savedCounts();
    result = boot({10, 1, 2000});
    EXPECT_TRUE(result.checkRan);
    EXPECT_EQ(user.log, Log{"waiting 0"});
    EXPECT_EQ(savedCounts(), counts);
    EXPECT_FALSE(snoozePending(m_profile, {10, 1, 2000}));
    result = boot({10, 1, 2000});
    EXPECT_FALSE(result.checkRan);

    // A snooze of an earlier day is over.
    ASSERT_TRUE(setSnoozePending(m_profile, Date{10, 1, 2000}).ok);
    EXPECT_FALSE(snoozePending(m_profile, {11, 1, 2000}));
    result = boot({11, 1, 2000});
    EXPECT_TRUE(result.checkRan);
    EXPECT_EQ(savedCounts()[2], counts[2] + 1);  // the new day's programs' pass
}

// A notification's Show, hours after the check: the database as it is then, and the postponable
// program that the check left for this moment asked about; one that is no longer due is not.
TEST_F(BootStart, ShownAgainLaterWithTheEntriesAsTheyAreThenAndTheLeftProgramAsked) {
    using Log = std::vector<std::string>;
    boot({10, 1, 2000});
    user.answers = {false};  // the check leaves "Every second" (due) for the Show
    boot({11, 1, 2000});
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 2, 3}));
    {
        auto database = std::make_unique<EventDatabase>();
        ASSERT_EQ(loadEventFile(m_file, *database, reporter), 1);
        database->events.slots[1] = EventBuilder().date(12, 1, 2000).text("Added meanwhile").warning(3);
        database->events.eventCount = 2;
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    }
    auto state = std::make_unique<AppState>();
    const FixedClock clock({11, 1, 2000});
    const StartupServices services = makeStartupServices(m_profile, NationalSettings{1, "."}, lostEvents);
    ProcessStarter starter(m_environment);
    user.log.clear();
    user.answers = {true};
    const LaterReminders later{{Date{9, 1, 2000}, Date{10, 1, 2000}}, {0, 1}};
    const RemindersAgainResult result = showRemindersAgain(*state, later, clock, services, user, starter, reporter);
    EXPECT_TRUE(result.loaded && result.saved);
    // The birthday of the 10th (a missed day), the event added meanwhile, tomorrow.
    EXPECT_EQ(user.log, (Log{"waiting -1 1", "ask 1 Every second current 1 yes"}));
    EXPECT_EQ(savedCounts(), (std::vector<int16_t>{1, 1, 3}));
    EXPECT_EQ(started(3), (std::vector<std::string>{"every", "every", "second one"}));
}

// What a boot start writes: the event file once, when the expiry or the program pass changed it,
// and the profile once, on a new day; on a day whose check has run, with nothing expired, nothing.
TEST_F(BootStart, WritesOnlyWhatChangedAndEachFileOnce) {
    struct Case {
        std::string_view name;
        bool expiredEvent;
        bool programs;
        std::string lastBoot;
        int eventFileReplaced;
        int profileReplaced;
    };
    const Case cases[] = {
        {"checked day, nothing expired", false, true, "20/03/2001", 0, 0},
        {"checked day, an event expired", true, true, "20/03/2001", 1, 0},
        {"new day: the expiry and the counts in one save", true, true, "19/03/2001", 1, 1},
        {"new day without programs, nothing expired", false, false, "19/03/2001", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto database = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(database->info);
        database->events.slots[0] = EventBuilder().date(10, 1, 1980).period('Y').text("Anna's birthday");
        database->events.slots[1] = EventBuilder().date(1, 1, 1999).text("Long past meeting");
        database->events.eventCount = c.expiredEvent ? 2 : 1;
        if (c.programs) {
            addProgram(*database, "Every check", "kestal_record_args", "every", 1, false, 2);
        }
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
        std::ofstream(m_profile.path()) << "[Kestal]\nData Location=" << m_file << "\nLastBoot=" << c.lastBoot << "\n";
        const test::FileStamp eventsBefore = test::fileStamp(m_file);
        const test::FileStamp profileBefore = test::fileStamp(m_profile.path());
        test::FileWrites events(m_dir.path());
        test::FileWrites profile(m_dir.file("config"));

        const BootStartResult result = boot({20, 3, 2001});
        EXPECT_TRUE(reporter.messages.empty());
        EXPECT_EQ(result.saved, c.eventFileReplaced > 0);
        EXPECT_FALSE(result.saveFailed);
        EXPECT_EQ(events.of("events.CAL").replaced, c.eventFileReplaced);
        EXPECT_EQ(events.of("events.CAL").writtenInPlace, 0);
        EXPECT_EQ(test::fileStamp(m_file) == eventsBefore, c.eventFileReplaced == 0);
        EXPECT_EQ(profile.of("kestal.ini").replaced, c.profileReplaced);
        EXPECT_EQ(test::fileStamp(m_profile.path()) == profileBefore, c.profileReplaced == 0);
        EXPECT_EQ(savedEventCount(), 1);
    }
}

TEST_F(BootStart, ASaveThatFailsIsToldAndCounted) {
    // The file loads, but its folder is gone by the time of the save.
    auto state = std::make_unique<AppState>();
    const FixedClock clock(Date{20, 3, 2001});
    StartupServices services = makeStartupServices(m_profile, NationalSettings{1, "."}, lostEvents);
    const auto load = services.readSettingsAndLoad;
    services.readSettingsAndLoad = [&](AppState& s, Reporter& r) {
        SettingsResult reading = load(s, r);
        s.settings.dataLocation = m_dir.file("gone/events.CAL");
        return reading;
    };
    ProcessStarter starter(m_environment);
    const BootStartResult result =
        runBootStart(*state, "/B", false, clock, services, m_profile, user, starter, reporter);
    EXPECT_TRUE(result.loaded);
    EXPECT_FALSE(result.saved);
    EXPECT_TRUE(result.saveFailed);
    ASSERT_FALSE(reporter.messages.empty());
    EXPECT_NE(reporter.messages.back().find(m_dir.file("gone/events.CAL")), std::string::npos);
}

TEST_F(BootStart, NoDatabaseNamedWritesNothing) {
    std::ofstream(m_profile.path()) << "[Kestal]\nSave File=x\n";
    const auto bytes = test::readBytes(m_file);
    const BootStartResult result = boot({20, 3, 2001}, true);
    EXPECT_FALSE(result.databaseNamed);
    EXPECT_TRUE(result.noDatabase);  // for the program to tell, once
    EXPECT_FALSE(result.checkRan);
    EXPECT_TRUE(user.log.empty());
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(lastBoot(), std::nullopt);
    EXPECT_EQ(test::readBytes(m_file), bytes);
    EXPECT_TRUE(std::filesystem::is_empty(m_records));
}

TEST_F(BootStart, FileThatDidNotLoadIsLeftAlone) {
    struct Case {
        std::string_view name;
        std::optional<std::vector<uint8_t>> bytes;  // std::nullopt: no file
    };
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"damaged file", std::vector<uint8_t>{'U', 10, '2', '|', 1, 2, 3}},
        {"newer version", std::vector<uint8_t>{'U', 11, '0', '|', 'U'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_file);
        if (c.bytes) {
            test::writeBytes(m_file, *c.bytes);
        }
        const BootStartResult result = boot({20, 3, 2001}, true);
        EXPECT_TRUE(result.databaseNamed);
        EXPECT_FALSE(result.loaded);
        EXPECT_FALSE(result.saved);
        EXPECT_EQ(std::filesystem::exists(m_file), c.bytes.has_value());
        if (c.bytes) {
            EXPECT_EQ(test::readBytes(m_file), *c.bytes);
        }
        EXPECT_FALSE(reporter.messages.empty());
    }
}

TEST_F(BootStart, FileThatDidNotLoadWholeShowsItsRemindersButStartsNoProgram) {
    std::vector<uint8_t> bytes = test::readBytes(m_file);
    bytes.pop_back();  // the closing marker: events and programs are read, the load gives -3
    test::writeBytes(m_file, bytes);
    const BootStartResult result = boot({9, 1, 2001}, true);
    EXPECT_FALSE(result.loaded);
    EXPECT_TRUE(result.checkRan);
    EXPECT_EQ(user.log,
              (std::vector<std::string>{kFirstBootBox, "waiting 1"}));  // no program asked about, started or failed
    EXPECT_EQ(test::readBytes(m_file), bytes);
}

TEST_F(BootStart, FileArgumentIsUsedAndTheProfilesIsNot) {
    const std::string other = m_dir.file("other.CAL");
    std::filesystem::copy_file(m_file, other);
    std::filesystem::remove(m_file);
    const BootStartResult result = boot({10, 1, 2000}, false, other);
    EXPECT_TRUE(result.checkRan && result.saved);
    EXPECT_FALSE(std::filesystem::exists(m_file));
    EXPECT_EQ(m_profile.queryString(kProfileApplication, kDataLocationKey), m_file);
    auto database = std::make_unique<EventDatabase>();
    RecordingReporter ignored;
    EXPECT_EQ(loadEventFile(other, *database, ignored), 1);
}

}  // namespace
}  // namespace kestal
