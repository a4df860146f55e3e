// kestal-cli import ics, run as the program runs it: its statuses, what it writes and what it
// leaves alone, and the round trip through kestal-cli export ics that must give the same
// reminders on every day of two years.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/icalendar_commands.h"
#include "core/event_file.h"
#include "core/text_field.h"
#include "reminders/occurrence_engine.h"
#include "shell/sample_database.h"
#include "tests/cli/command_fixture.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal::cli {
namespace {

constexpr Date kToday{22, 12, 2026};

// Each event's text must end with its own CRLF. END:VEVENT is added straight after it and would
// otherwise run into the event's last line.
std::string calendarOf(const std::vector<std::string>& events) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    for (const std::string& e : events) {
        text += "BEGIN:VEVENT\r\n" + e + "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

const std::string kMeeting = "DTSTART:20270105T100000\r\nSUMMARY:Budget meeting\r\nCATEGORIES:Meeting\r\n";
// A weekly rule with an end count, which the import does not store as a repeating event: it is
// skipped, or comes over as a single event with --first-occurrence.
const std::string kCounted = "DTSTART;VALUE=DATE:20270105\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Course\r\n";

class ImportCommand : public test::CommandFixture {
protected:
    // Moves the clock on from the fixture's 10 March 1997. The environment variable belongs to the
    // whole process and outlives a test, so it is set again for each test's folder.
    void SetUp() override {
        m_clock.set(kToday);
        // A profile of the test's own, which names no database.
        ::setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
    }
    std::string write(std::string_view name, const std::string& text) {
        test::writeBytes(m_dir.file(name), std::vector<uint8_t>(text.begin(), text.end()));
        return m_dir.file(name);
    }
    // A negative result from loadEventFile means that the load failed. EXPECT_GE is used because
    // the ASSERT forms need a function that returns void, so a caller gets a database even after a
    // failure.
    std::unique_ptr<EventDatabase> load(const std::string& path) {
        auto db = std::make_unique<EventDatabase>();
        SilentReporter silent;
        EXPECT_GE(loadEventFile(path, *db, silent), 0) << path;
        return db;
    }
    std::string saved(std::string_view name, int events) {
        auto db = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(db->info);
        for (int i = 0; i < events; ++i) {
            db->events.slots[size_t(db->events.eventCount++)] = test::EventBuilder().date(1, 1, 2030).text("old");
        }
        EXPECT_TRUE(saveDatabase(m_dir.file(name), *db, kCurrentFileVersion));
        return m_dir.file(name);
    }
    bool exists(std::string_view name) const { return std::ifstream(m_dir.file(name)).good(); }

    test::TempDir m_dir;
};

TEST_F(ImportCommand, CreatesTheDatabaseAndReportsWhatCameOver) {
    const std::string ics = write("in.ics", calendarOf({kMeeting}));
    EXPECT_EQ(run(runImportIcs, {"ics", ics, m_dir.file("new.CAL")}), kExitOk);
    EXPECT_EQ(m_out.str(), "imported  05-01-2027  Budget meeting\n1 event imported, 0 skipped.\n");
    const auto db = load(m_dir.file("new.CAL"));
    ASSERT_EQ(db->events.eventCount, 1);
    EXPECT_EQ(db->events.slots[0].eventType, 'M');
    EXPECT_EQ(readField(db->info.description).substr(0, 21), "Kestal Event Database");
}

TEST_F(ImportCommand, AppendsWhatFitsAndSaysWhatWasSkipped) {
    // 498 events are stored, so two more fit. The first and third calendar events take slots 498
    // and 499, the counted course is skipped without using room, and the fourth event finds the
    // table full. The report lists imported events before skipped ones, not in calendar order, and
    // the status is kExitNotFound although two events came over.
    const std::string db = saved("db.CAL", kMaxEvents - 2);
    const std::string ics = write("in.ics", calendarOf({kMeeting, kCounted, kMeeting, kMeeting}));
    EXPECT_EQ(run(runImportIcs, {"ics", ics, db}), kExitNotFound);
    EXPECT_EQ(m_out.str(),
              "imported  05-01-2027  Budget meeting\n"
              "imported  05-01-2027  Budget meeting\n"
              "skipped   \"Course\": ends after 3 times (COUNT)\n"
              "skipped   \"Budget meeting\": no room: the database holds 500 events\n"
              "2 events imported, 2 skipped.\n");
    EXPECT_EQ(load(db)->events.eventCount, kMaxEvents);
}

TEST_F(ImportCommand, FirstOccurrencesComeOverOnlyWhenAskedAndStillCount) {
    const std::string ics = write("in.ics", calendarOf({kCounted}));
    // An event cut down to its first occurrence counts as imported, so the summary says 0 skipped.
    // The status is still kExitNotFound, which tells a script that not everything came over.
    EXPECT_EQ(run(runImportIcs, {"ics", ics, m_dir.file("a.CAL"), "--first-occurrence"}), kExitNotFound);
    EXPECT_EQ(m_out.str(),
              "imported  05-01-2027  Course  (first occurrence only: ends after 3 times (COUNT))\n"
              "1 event imported, 0 skipped.\n");
    EXPECT_EQ(load(m_dir.file("a.CAL"))->events.slots[0].period, 'O');
}

TEST_F(ImportCommand, FailuresChangeNothing) {
    // One database serves all cases and is compared byte for byte after each, even where the case
    // names another target, so a stray write shows up under the case that made it.
    const std::string db = saved("db.CAL", 3);
    const std::vector<uint8_t> before = test::readBytes(db);
    const std::string good = write("good.ics", calendarOf({kMeeting}));
    // The header lines take 50 characters, so cutting at 60 ends the text at BEGIN:VEVE, inside
    // the line that opens the event.
    const std::string cut = write("cut.ics", calendarOf({kMeeting}).substr(0, 60));
    // A file that exists but does not load must stop the import and stay as it is. A missing one
    // is created instead, as in the first test.
    const std::string broken = write("broken.CAL",
                                     "U\x0a"
                                     "garbage");
    struct Case {
        std::string_view name;
        std::vector<std::string> args;
        int status;
        std::string_view err;  // what standard error holds
    } cases[] = {
        {"dry run", {"ics", good, db, "--dry-run"}, kExitOk, ""},
        {"a calendar cut short", {"ics", cut, db}, kExitLoadFailed, "kestal-cli: "},
        {"a missing calendar", {"ics", m_dir.file("none.ics"), db}, kExitLoadFailed, "kestal-cli: "},
        {"a database that does not load", {"ics", good, broken}, kExitLoadFailed, "Error Loading Records(CAL)!"},
        {"a database that cannot be written",
         {"ics", good, m_dir.file("no/such/folder.CAL")},
         kExitSaveFailed,
         "kestal-cli: cannot save"},
        {"no database, and none in the profile", {"ics", good}, kExitUsage, "names no Data Location"},
        {"no calendar", {"ics"}, kExitUsage, ": FILE.ics is missing"},
        {"another format", {"csv", good, db}, kExitUsage, ": unknown format 'csv'"},
        {"a bad date", {"ics", good, db, "--date", "2026-13-01"}, kExitUsage, "--date takes a date YYYY-MM-DD"},
        {"an argument too many", {"ics", good, db, "more"}, kExitUsage, "unexpected argument 'more'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(runImportIcs, c.args), c.status);
        EXPECT_NE(m_err.str().find(c.err), std::string::npos) << m_err.str();
        EXPECT_EQ(test::readBytes(db), before);
        EXPECT_EQ(test::readBytes(broken), std::vector<uint8_t>({'U', 0x0a, 'g', 'a', 'r', 'b', 'a', 'g', 'e'}));
    }
    // The dry run above had an existing target. With a missing one the command still succeeds and
    // must not create the file.
    EXPECT_EQ(run(runImportIcs, {"ics", good, m_dir.file("dry.CAL"), "--dry-run"}), kExitOk);
    EXPECT_NE(m_out.str().find("Dry run:"), std::string::npos);
    EXPECT_FALSE(exists("dry.CAL"));
}

// Every entry of the day's list, field by field, as text: the two tables must give the same.
std::vector<std::string> waiting(int dayOnly, const Date& day, const EventTable& table) {
    auto list = std::make_unique<WaitingList>();
    SilentReporter silent;
    const int count = findWaitingEvents(dayOnly, day, table, *list, silent);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        const WaitingEntry& w = list->entries[size_t(i)];
        // The event's index is part of the text, so both tables must hold their events in the same
        // order, not just give the same reminders.
        out.push_back(std::to_string(w.eventIndex) + " " + std::to_string(w.daysAhead) + " " + std::to_string(w.year) +
                      " " + std::to_string(w.continuing) + " " + std::to_string(w.occurrenceDay) + "." +
                      std::to_string(w.occurrenceMonth) + "." + std::to_string(w.occurrenceYear) + " " +
                      readField(w.weekday) + " " + readField(w.typeLabel));
    }
    return out;
}

TEST_F(ImportCommand, ExportedSampleComesBackWithTheSameRemindersForTwoYears) {
    auto sample = std::make_unique<EventDatabase>();
    makeSampleDatabase(*sample, 100, kToday);
    ASSERT_TRUE(saveDatabase(m_dir.file("sample.CAL"), *sample, kCurrentFileVersion));
    ASSERT_EQ(run(runExport, {"ics", m_dir.file("sample.CAL"), m_dir.file("sample.ics")}), kExitOk);
    // Skipped events would give kExitNotFound, so kExitOk already shows that none was. On failure
    // the streamed report names them.
    ASSERT_EQ(run(runImportIcs, {"ics", m_dir.file("sample.ics"), m_dir.file("back.CAL")}), kExitOk) << m_out.str();
    const auto back = load(m_dir.file("back.CAL"));
    ASSERT_EQ(back->events.eventCount, sample->events.eventCount);
    // The 730 days run from 22 December 2026 to 20 December 2028, so they take in the 29 February
    // of 2028.
    for (int n = dayNumber(kToday); n < dayNumber(kToday) + 2 * 365; ++n) {
        const Date day = dateFromDayNumber(n);
        SCOPED_TRACE(std::to_string(day.day) + "." + std::to_string(day.month) + "." + std::to_string(day.year));
        // Both modes are compared, with dayOnly set and clear. ASSERT_EQ ends the test at the
        // first day that differs, where EXPECT_EQ could repeat one difference for hundreds of
        // days.
        ASSERT_EQ(waiting(1, day, back->events), waiting(1, day, sample->events));
        ASSERT_EQ(waiting(0, day, back->events), waiting(0, day, sample->events));
    }
}

}  // namespace
}  // namespace kestal::cli
