// The main window's iCalendar commands, driven through a scripted user and a logging view:
// what the export writes and leaves alone, what the import appends, flags and reports.
#include "shell/icalendar_commands.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/sample_database.h"
#include "tests/shell/shell_fakes.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

// Both the sample events and the commands' clock use this date, so the results do not depend on
// the day the tests run.
constexpr Date kToday{22, 12, 2026};

// One complete set-up per test: a state with sample events, a user who answers dialogs from
// queues, a view that logs what it is told, and the commands under test joined to all three. A
// test queues the choices, calls a command, then reads the boxes, the log and the state.
struct Harness {
    // The defaults run the real helper with the normal time limit. Tests of a failing helper pass
    // their own program, and a shorter limit where one must expire.
    explicit Harness(std::string helper = KESTAL_ICALENDAR_HELPER,
                     std::chrono::milliseconds timeLimit = kImportTimeLimit)
        : commands(
              *state, user, view, [] { return kToday; }, std::move(helper), timeLimit) {
        // The database is filled after the commands object has been built, so the commands must
        // look at the state when called. Three events go in, which is why the counts below start
        // at 3 and the first imported event lands in slot 3.
        makeSampleDatabase(state->database, 3, kToday);
        // The order and the separator show up in the import report: 20270309 in the file is
        // printed as 09-03-2027.
        state->dateFormat = DateFormat{0, '-'};  // day first
    }
    // Returns the full path, ready to be queued as the user's choice in the Open dialog.
    std::string write(std::string_view name, const std::string& text) {
        test::writeBytes(dir.file(name), std::vector<uint8_t>(text.begin(), text.end()));
        return dir.file(name);
    }

    test::TempDir dir;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    test::ScriptedUser user;
    test::LoggingView view;
    // Must stay the last member: members are built in the order they are declared, and this one is
    // given the state, the user and the view. It is also destroyed first, while they still exist.
    ICalendarCommands commands;
};

// The first event is a plain single day and can be imported. The second repeats a limited number
// of times (COUNT=3), which the import skips, so the whole text gives one imported and one
// skipped.
const std::string kTwoEvents =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270309\r\nSUMMARY:Staff party\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270309\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Course\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// The unsaved flag and the data location are given values beforehand, so that an export that
// behaved like a save, clearing the flag or moving to the new file, would be noticed.
TEST(ICalendarCommands, ExportWritesTheCalendarAndChangesNothingElse) {
    Harness h;
    h.state->unsavedChanges = true;
    h.state->settings.dataLocation = "current.CAL";
    EventTable& events = h.state->database.events;
    // Goes into the first free slot, with the count raised in the same step. The table then holds
    // four events, of which three are exported and one is left out.
    events.slots[size_t(events.eventCount++)] = test::recurring(0, 1, 1, 2027);  // never occurs
    h.user.saveChoices.push_back(h.dir.file("out.ics"));
    EXPECT_TRUE(h.commands.exportCalendar());
    // ASSERT, not EXPECT: the next line indexes the box, so the test has to stop here if there is
    // none. The same pattern guards the other lookups by index.
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_EQ(h.user.boxes[0].text,
              "3 events exported to \"" + h.dir.file("out.ics") + "\". 1 left out: they never occur.");
    ASSERT_EQ(h.user.saveRequests.size(), 1u);
    EXPECT_EQ(h.user.saveRequests[0].title, "Export to iCalendar Format");
    EXPECT_EQ(h.user.saveRequests[0].okButton, "Export");
    EXPECT_EQ(h.user.saveRequests[0].initialName, "Kestal.ics");
    EXPECT_EQ(h.user.saveRequests[0].defaultExtension, "ics");
    const std::vector<uint8_t> bytes = test::readBytes(h.dir.file("out.ics"));
    // "BEGIN:VCALENDAR" is 15 characters long.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 15), "BEGIN:VCALENDAR");
    EXPECT_TRUE(h.state->unsavedChanges);
    EXPECT_EQ(h.state->settings.dataLocation, "current.CAL");

    // The folders do not exist, so the file cannot be created. The user object is reused, so this
    // failure's box is the second one, at index 1.
    h.user.saveChoices.push_back(h.dir.file("no/such/folder/out.ics"));
    EXPECT_FALSE(h.commands.exportCalendar());
    ASSERT_EQ(h.user.boxes.size(), 2u);
    EXPECT_EQ(h.user.boxes[1].text.substr(0, 17), "Cannot export to ");
}

TEST(ICalendarCommands, TheExportNeverReplacesTheOpenDatabase) {
    Harness h;
    ASSERT_TRUE(saveDatabase(h.dir.file("A.CAL"), h.state->database, kCurrentFileVersion));
    h.state->settings.dataLocation = h.dir.file("A.CAL");
    // The identity of the file on disk is recorded along with its path, as for a database that has
    // been opened.
    h.state->fileOnDisk = fileIdentity(h.dir.file("A.CAL"));
    // A second name for the open database. Neither its path nor its extension matches
    // dataLocation, so comparing names alone would not reveal that both lead to the same file.
    std::filesystem::create_symlink(h.dir.file("A.CAL"), h.dir.file("link.ics"));
    const std::vector<uint8_t> before = test::readBytes(h.dir.file("A.CAL"));
    h.user.saveChoices.push_back(h.dir.file("link.ics"));
    EXPECT_FALSE(h.commands.exportCalendar());
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_NE(h.user.boxes[0].text.find("it is the open event database"), std::string::npos);
    // The refusal has to come before anything is written: the database still holds the same bytes.
    EXPECT_EQ(test::readBytes(h.dir.file("A.CAL")), before);
}

TEST(ICalendarCommands, ImportAppendsRefillsTheListAndReportsWhatWasSkipped) {
    Harness h;
    h.user.openChoices.push_back(h.write("in.ics", kTwoEvents));
    EXPECT_TRUE(h.commands.importCalendar());
    ASSERT_EQ(h.user.openRequests.size(), 1u);
    EXPECT_EQ(h.user.openRequests[0].title, "Import iCalendar");
    EXPECT_EQ(h.user.openRequests[0].initialName, "*.ics");
    // Three sample events plus the one that could be imported. The skipped event takes no slot.
    ASSERT_EQ(h.state->database.events.eventCount, 4);
    EXPECT_EQ(readField(h.state->database.events.slots[3].description), "Staff party");
    EXPECT_TRUE(h.state->unsavedChanges);
    // Comparing the whole log checks the order of the calls as well, and that the view was told
    // nothing else.
    EXPECT_EQ(h.view.log, (std::vector<std::string>{"refresh", "events on", "waiting on"}));
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_EQ(h.user.boxes[0].text, "1 event imported, 1 skipped.");
    EXPECT_EQ(h.user.boxes[0].style.icon, MessageIcon::Warning);
    ASSERT_EQ(h.user.reports.size(), 1u);
    // The report has one line per event in file order, then the same summary as the box. A skipped
    // event is named by its summary and followed by the reason.
    EXPECT_EQ(h.user.reports[0],
              "imported  09-03-2027  Staff party\n"
              "skipped   \"Course\": ends after 3 times (COUNT)\n"
              "1 event imported, 1 skipped.\n");
}

TEST(ICalendarCommands, ABrokenFileOrACancelChangesNothing) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "broken");
        Harness h;
        if (cancel) {
            h.user.openChoices.push_back(std::nullopt);
        } else {
            // The first 80 bytes end just after the word SUMMARY in the first event: 17 + 13 + 14
            // + 29 = 73 bytes for the four lines before it, then 7 more. The event is left open
            // and the closing line is missing.
            h.user.openChoices.push_back(h.write("cut.ics", kTwoEvents.substr(0, 80)));
        }
        EXPECT_FALSE(h.commands.importCalendar());
        EXPECT_EQ(h.state->database.events.eventCount, 3);
        EXPECT_FALSE(h.state->unsavedChanges);
        EXPECT_TRUE(h.view.log.empty());
        // Cancelling is the user's own choice and shows no box, while a broken file is explained
        // in exactly one.
        EXPECT_EQ(h.user.boxes.size(), cancel ? 0u : 1u);
        if (!cancel) {
            EXPECT_EQ(h.user.boxes[0].text.substr(0, 34), "The file ends before END:VCALENDAR");
            EXPECT_EQ(h.user.boxes[0].style.icon, MessageIcon::Error);
        }
    }
}

// A stand-in helper program: a shell script that does what the real one must never make the
// window do.
std::string scriptHelper(const test::TempDir& dir, std::string_view name, std::string_view body) {
    const std::string path = dir.file(std::string(name) + ".sh");
    // The first line names the interpreter, so the script can be started directly as a program
    // once it has been made executable.
    const std::string text = "#!/bin/sh\n" + std::string(body) + "\n";
    test::writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
    ::chmod(path.c_str(), 0700);
    return path;
}

// Each case must end the same way: the import returns false, one box gives the reason, and the
// events, the unsaved flag and the view stay as they were.
TEST(ICalendarCommands, AHelperThatFailsCrashesOrHangsRefusesTheImportAndKeepsTheChanges) {
    // Declared before every harness in this test, so the scripts stay on disk until the last
    // import has finished with them.
    const test::TempDir helpers;
    // Every component opened here is also closed, so the nesting depth is the only thing wrong
    // with this file of about 6 MB. It must be refused with an ordinary message, not by a crash.
    std::string deep = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < 300000; ++i) {
        deep += "BEGIN:X-A\r\n";
    }
    for (int i = 0; i < 300000; ++i) {
        deep += "END:X-A\r\n";
    }
    deep += "END:VCALENDAR\r\n";
    struct Case {
        std::string_view name;
        std::string helper;
        // Only the helper that never ends gets a short limit. Its 300 ms appear in the box as 0.3
        // seconds.
        std::chrono::milliseconds timeLimit;
        std::string calendar;
        std::string box;  // a part of the box's text
    } cases[] = {
        {"the real helper and a file nested 300,000 deep", KESTAL_ICALENDAR_HELPER, kImportTimeLimit, deep,
         "The file's components nest more than 16 deep"},
        {"a helper that crashes", scriptHelper(helpers, "crash", "kill -SEGV $$"), kImportTimeLimit, kTwoEvents,
         "the iCalendar helper program was ended by signal 11 (Segmentation fault)"},
        {"a helper that never ends", scriptHelper(helpers, "hang", "exec sleep 60"), std::chrono::milliseconds(300),
         kTwoEvents, "the iCalendar helper program took longer than 0.3 seconds to read it, and was stopped"},
        {"a helper that says something else", scriptHelper(helpers, "other", "echo no; echo broken >&2"),
         kImportTimeLimit, kTwoEvents, "the iCalendar helper program ended with status 0: broken"},
        {"no helper", helpers.file("missing"), kImportTimeLimit, kTwoEvents,
         "the iCalendar helper program \"" + helpers.file("missing") + "\" cannot be started"},
    };
    // The scripts fail in different ways: one sends itself signal 11, one uses exec so that the
    // sleep is the helper process itself, and one exits with status 0 without a usable answer.
    // Status 0 alone is therefore not taken as success, and what the script wrote to standard
    // error appears in the box.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.helper, c.timeLimit);
        h.state->unsavedChanges = true;  // an edit not yet saved
        h.user.openChoices.push_back(h.write("in.ics", c.calendar));
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(h.commands.importCalendar());
        // Far below the 60 seconds the hanging script sleeps, so an import that waited for it to
        // end by itself would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_EQ(h.state->database.events.eventCount, 3);
        EXPECT_TRUE(h.state->unsavedChanges);
        EXPECT_TRUE(h.view.log.empty());
        ASSERT_EQ(h.user.boxes.size(), 1u);
        EXPECT_NE(h.user.boxes[0].text.find(c.box), std::string::npos) << h.user.boxes[0].text;
    }
    // Cancel while the helper reads: the helper is stopped, and nothing is said or changed.
    Harness h(scriptHelper(helpers, "slow", "exec sleep 60"));
    // The time limit is the normal one here, so it is the scripted cancel that ends the wait.
    h.user.cancelWaits = true;
    h.user.openChoices.push_back(h.write("in.ics", kTwoEvents));
    EXPECT_FALSE(h.commands.importCalendar());
    EXPECT_EQ(h.user.waits, std::vector<std::string>{"Importing \"" + h.dir.file("in.ics") + "\"..."});
    // Unlike a helper that runs out of time, a cancelled one leaves no message.
    EXPECT_TRUE(h.user.boxes.empty());
    EXPECT_EQ(h.state->database.events.eventCount, 3);
}

}  // namespace
}  // namespace kestal
