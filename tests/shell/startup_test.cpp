// The interactive start (settings, load, expiry and its save, the reset of the shell's values)
// and the close request and Exit with each answer.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/sample_database.h"
#include "tests/shell/shell_fakes.h"
#include "tests/support/event_builder.h"
#include "tests/support/file_writes.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

// Drives the start and the end of an interactive session against real files in a temporary folder.
// The start tests run runInteractiveStartup, first with the replaceable services of
// StartupHarness, then with those of makeStartupServices, and check the chain from the argument
// through settings, load and expiry to the save. The last test answers the close request and Exit
// from a script and checks whether the window goes, what is saved and whether the profile is
// written. Where a file was saved, its second byte is read as the format version.
TEST(CommandArgument, IsPaddedTo20AndALongFileNameIsKeptWhole) {
    EXPECT_EQ(makeCommandArgument(std::nullopt), std::string(20, ' '));
    EXPECT_EQ(makeCommandArgument("a.CAL"), "a.CAL" + std::string(15, ' '));
    const std::string longName = "/home/someone/Documents/family events.CAL";
    EXPECT_EQ(makeCommandArgument(longName), longName);
}

// A start-up whose settings name the file given (or none) and load it as the settings would.
struct StartupHarness {
    // Both services hold this harness's address, so it must be used where it was made. They look
    // at named, fileName and dosModeInProfile when called, which lets a test change these after
    // construction and before run().
    StartupHarness() : clock(Date{15, 6, 1997}) {
        services.readSettingsAndLoad = [this](AppState& s, Reporter& r) {
            // Kept before anything else happens, so a test can see the argument as the start
            // passed it on, padding included.
            argumentSeen = s.commandArgument;
            s.settings.dosFormatMode = dosModeInProfile;
            if (!named) {
                s.settings.dataLocation = "UNKNOWN.CAL";
                // With no database named, the tables are left as they were, so emptying them falls
                // to the start itself.
                return SettingsResult{};
            }
            s.settings.dataLocation = dir.file(fileName);
            SettingsResult result;
            result.databaseNamed = true;
            // A real load: the file's events, its version and any message about it all come from
            // the event file code, not from this fake.
            const LoadDetails load = loadEventFileDetailed(s.settings.dataLocation, s.database, r);
            result.loadResult = load.result;
            result.fileVersion = load.version;
            return result;
        };
        // Takes away one event whatever its date and notes the day it was given. An empty
        // expiryDays therefore means that the start did not call it.
        services.removeExpiredEvents = [this](AppState& s, const Date& today, Reporter&) {
            expiryDays.push_back(today);
            if (s.database.events.eventCount > 0) {
                --s.database.events.eventCount;  // as if the last event had expired
                // The number removed is the start's sign that the tables changed and the file has
                // to be saved.
                return 1;
            }
            return 0;
        };
    }
    StartupResult run(std::optional<std::string_view> argument = std::nullopt) {
        return runInteractiveStartup(*state, argument, clock, services, reporter);
    }
    std::vector<uint8_t> bytes() const { return test::readBytes(dir.file(fileName)); }

    test::TempDir dir;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    FixedClock clock;
    StartupServices services;
    test::RecordingReporter reporter;
    bool named = true;
    std::string fileName = "events.CAL";
    int16_t dosModeInProfile = 0;
    std::string argumentSeen;
    std::vector<Date> expiryDays;
};

// Gives the shell's values something other than what the reset leaves, so expectShellValuesReset
// cannot pass on a start that did nothing. Call it before run(). The DOS mode set here is not
// among the reset values: the harness's settings service overwrites it with dosModeInProfile.
void messUpShellValues(AppState& state) {
    state.waiting.count = 4;
    state.currentEntry = 2;
    state.search.lastFound = 7;
    state.editorMode = 1;
    state.listChanged = 1;
    state.editIndex = 3;
    state.unsavedChanges = true;
    state.currentProgram = 5;
    state.settings.dosFormatMode = 1;
}

void expectShellValuesReset(const AppState& state) {
    EXPECT_EQ(state.waiting.count, 0);
    EXPECT_EQ(state.currentEntry, 0);
    // This one resets to -1, unlike the other numbers here, which go back to 0.
    EXPECT_EQ(state.search.lastFound, -1);
    EXPECT_EQ(state.editorMode, 0);
    EXPECT_EQ(state.listChanged, 0);
    EXPECT_EQ(state.editIndex, 0);
    EXPECT_FALSE(state.unsavedChanges);
    EXPECT_EQ(state.currentProgram, 0);
}

TEST(InteractiveStartup, WithoutANamedDatabaseStartsEmptyAndUntitledAndWritesNothing) {
    StartupHarness h;
    h.named = false;
    messUpShellValues(*h.state);
    // Three events are put in beforehand, so the count of 0 below shows that the start clears the
    // tables.
    makeSampleDatabase(h.state->database, 3, Date{1, 1, 1997});
    const StartupResult result = h.run();
    EXPECT_FALSE(result.databaseNamed);
    EXPECT_EQ(h.state->database.events.eventCount, 0);
    EXPECT_EQ(h.state->untitledDatabase, 1);
    EXPECT_EQ(h.state->settings.dataLocation, "UNKNOWN.CAL");
    EXPECT_EQ(dropTrailingBlanks(readField(h.state->database.info.description)), "Kestal Event Database");
    EXPECT_EQ(dropTrailingBlanks(readField(h.state->database.info.owner)), "< UNKNOWN >");
    EXPECT_EQ(h.argumentSeen, std::string(20, ' '));
    EXPECT_TRUE(h.expiryDays.empty());
    EXPECT_TRUE(std::filesystem::is_empty(h.dir.path()));
    EXPECT_TRUE(h.reporter.messages.empty());
    expectShellValuesReset(*h.state);
}

TEST(InteractiveStartup, LoadedDatabaseLosesItsExpiredEventsAndIsSavedInTheCurrentFormat) {
    StartupHarness h;
    auto database = std::make_unique<EventDatabase>();
    // Four events go in and the fake expiry removes one, so three must be found in the file at the
    // end.
    makeSampleDatabase(*database, 4, Date{1, 1, 1997}, 2);
    ASSERT_TRUE(saveDatabase(h.dir.file("events.CAL"), *database, kDosFileVersion));
    h.dosModeInProfile = 1;  // even in DOS mode the expiry save writes the current format
    messUpShellValues(*h.state);

    const StartupResult result = h.run("events.CAL");
    EXPECT_TRUE(result.databaseNamed);
    EXPECT_FALSE(result.expirySkipped);
    // The name has 10 characters, so 10 blanks bring it to 20.
    EXPECT_EQ(h.argumentSeen, "events.CAL" + std::string(10, ' '));
    ASSERT_EQ(h.expiryDays.size(), 1u);
    EXPECT_EQ(h.expiryDays[0].day, 15);
    EXPECT_EQ(h.expiryDays[0].month, 6);
    EXPECT_EQ(h.expiryDays[0].year, 1997);
    EXPECT_EQ(h.state->untitledDatabase, 0);
    EXPECT_EQ(h.state->settings.dosFormatMode, 1);
    // The file was written in the DOS version above, so this byte can change only if the start
    // saved it anew.
    EXPECT_EQ(h.bytes()[1], kCurrentFileVersion);
    auto saved = std::make_unique<EventDatabase>();
    SilentReporter quiet;
    EXPECT_EQ(loadEventFile(h.dir.file("events.CAL"), *saved, quiet), 3);
    EXPECT_TRUE(h.reporter.messages.empty());
    expectShellValuesReset(*h.state);
}

// After a failed load the tables do not hold what is in the file. An expiry followed by a save
// would put them over the user's data, or create a file where none was.
TEST(InteractiveStartup, FailedLoadSkipsTheExpirySoTheFileIsNeitherReplacedNorMadeUp) {
    struct Case {
        std::string_view name;
        std::optional<std::vector<uint8_t>> file;  // std::nullopt: no file
    };
    // The second byte is the version, so 11 is refused as too new and 6 as too old. The broken
    // file fails in what follows its header.
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"broken file", std::vector<uint8_t>{'U', 10, '3', '|', 9, 9, 9, 9}},
        {"newer version", std::vector<uint8_t>{'U', 11, '0', '|', 'U'}},
        {"older version", std::vector<uint8_t>{'U', 6, '0', '|', 'U'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartupHarness h;
        if (c.file) {
            test::writeBytes(h.dir.file("events.CAL"), *c.file);
        }
        const StartupResult result = h.run();
        EXPECT_TRUE(result.databaseNamed);
        EXPECT_TRUE(result.expirySkipped);
        EXPECT_TRUE(h.expiryDays.empty());
        if (c.file) {
            // The whole content is compared, so even a save of the same length would be noticed.
            EXPECT_EQ(h.bytes(), *c.file);
        } else {
            EXPECT_FALSE(std::filesystem::exists(h.dir.file("events.CAL")));
        }
        // The load's own message, then why nothing was saved.
        EXPECT_EQ(h.reporter.messages,
                  (std::vector<std::string>{std::string(kLoadErrorMessage), std::string(kExpirySkippedText)}));
        // The database keeps its name and does not become untitled, although nothing could be
        // loaded from it.
        EXPECT_EQ(h.state->untitledDatabase, 0);
        EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("events.CAL"));
        expectShellValuesReset(*h.state);
    }
}

TEST(InteractiveStartup, ExpirySaveThatFailsNamesTheFile) {
    StartupHarness h;
    h.fileName = "events.CAL";
    auto database = std::make_unique<EventDatabase>();
    makeSampleDatabase(*database, 2, Date{1, 1, 1997});
    ASSERT_TRUE(saveDatabase(h.dir.file("events.CAL"), *database, kCurrentFileVersion));
    // The file loads, but its folder is gone by the time of the save.
    auto load = h.services.readSettingsAndLoad;
    // The first service was copied into load before this assignment. Calling it through h.services
    // here would make the new function call itself without end.
    h.services.readSettingsAndLoad = [&](AppState& s, Reporter& r) {
        SettingsResult reading = load(s, r);
        // This folder is not created anywhere, so the load succeeds under the old name and only
        // the save after the expiry fails.
        s.settings.dataLocation = h.dir.file("gone/events.CAL");
        return reading;
    };
    h.run();
    // One message in all: the load had nothing to report, so this one comes from the save.
    ASSERT_EQ(h.reporter.messages.size(), 1u);
    EXPECT_NE(h.reporter.messages[0].find(h.dir.file("gone/events.CAL")), std::string::npos);
}

TEST(InteractiveStartup, ProfileNamesTheFileAndExpiredEventsGoToTheSavedEventsFile) {
    test::TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    const std::string events = dir.file("events.CAL");
    const std::string saved = dir.file("removed.txt");
    ASSERT_TRUE(writeDataLocation(profile, events));
    ASSERT_TRUE(profile.writeString(kProfileApplication, kSaveRemovedDataKey, "1"));
    ASSERT_TRUE(profile.writeString(kProfileApplication, kSaveFileKey, saved));
    ASSERT_TRUE(profile.writeString(kNationalApplication, kDateOrderKey, "1"));
    ASSERT_TRUE(profile.writeString(kNationalApplication, kDateSeparatorKey, "."));
    auto database = std::make_unique<EventDatabase>();
    // The clock below stands at 11 March 1997, one day after this event, which therefore expires.
    // The 1960 event has period 'Y' and stays, although its date is much older.
    database->events.slots[0] = test::EventBuilder().date(10, 3, 1997).text("Dentist");
    database->events.slots[1] = test::EventBuilder().date(1, 5, 1960).period('Y').type('B').text("Ann");
    database->events.eventCount = 2;
    ASSERT_TRUE(saveDatabase(events, *database, kCurrentFileVersion));

    auto state = std::make_unique<AppState>();
    test::RecordingReporter reporter;
    const FixedClock clock(Date{11, 3, 1997});
    TextOutput lostEvents;
    const StartupResult result = runInteractiveStartup(
        *state, std::nullopt, clock, makeStartupServices(profile, NationalSettings{}, lostEvents), reporter);
    EXPECT_TRUE(result.databaseNamed);
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_EQ(state->settings.dataLocation, events);
    EXPECT_EQ(state->database.events.eventCount, 1);
    // The expiry changed the list, but its save came after that, so nothing is left marked as
    // changed.
    EXPECT_EQ(state->listChanged, 0);
    SilentReporter quiet;
    EXPECT_EQ(loadEventFile(events, *database, quiet), 1);
    const std::vector<uint8_t> line = test::readBytes(saved);
    // The date takes 10 characters and the comma one. Day first and the full stop show that the
    // national keys written above also reach the saved events file.
    EXPECT_EQ(std::string(line.begin(), line.begin() + 11), "10.03.1997,");
}

// What a start writes: the event file once when an event expired or the file is of an older
// version, else nothing; the profile never.
TEST(InteractiveStartup, WritesTheEventFileOnlyWhenItChanges) {
    struct Case {
        std::string_view name;
        int version;
        Date today;
        int replaced;
    };
    // The event is dated 10 March, so 9 March keeps it and 11 March expires it. The last row has
    // both reasons to save and must still replace the file only once.
    const Case cases[] = {
        {"nothing expired", kCurrentFileVersion, {9, 3, 1997}, 0},
        {"an event expired", kCurrentFileVersion, {11, 3, 1997}, 1},
        {"older version, nothing expired", kDosFileVersion, {9, 3, 1997}, 1},
        {"older version, an event expired", kDosFileVersion, {11, 3, 1997}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Profile profile(dir.file("kestal.ini"));
        const std::string events = dir.file("events.CAL");
        // Written with a plain stream and not through Profile, so a lock file found at the end
        // could only come from the start.
        std::ofstream(profile.path()) << "[Kestal]\nData Location=" << events << "\n";
        auto database = std::make_unique<EventDatabase>();
        database->events.slots[0] = test::EventBuilder().date(10, 3, 1997).text("Dentist");
        database->events.slots[1] = test::EventBuilder().date(1, 5, 1960).period('Y').type('B').text("Ann");
        database->events.eventCount = 2;
        ASSERT_TRUE(saveDatabase(events, *database, c.version));
        const test::FileStamp eventsBefore = test::fileStamp(events);
        const test::FileStamp profileBefore = test::fileStamp(profile.path());
        // Made after the set-up has written its files, so that only the writes of the start are
        // counted.
        test::FileWrites writes(dir.path());

        auto state = std::make_unique<AppState>();
        test::RecordingReporter reporter;
        TextOutput lostEvents;
        const StartupResult result =
            runInteractiveStartup(*state, std::nullopt, FixedClock(c.today),
                                  makeStartupServices(profile, NationalSettings{}, lostEvents), reporter);
        EXPECT_TRUE(reporter.messages.empty());
        EXPECT_EQ(result.tablesChanged, c.replaced > 0);
        EXPECT_EQ(writes.of("events.CAL").replaced, c.replaced);
        // A change has to arrive as a new file put in place of the old one, not by writing into
        // the existing file.
        EXPECT_EQ(writes.of("events.CAL").writtenInPlace, 0);
        EXPECT_EQ(test::fileStamp(events) == eventsBefore, c.replaced == 0);
        EXPECT_EQ(test::readBytes(events)[1], c.replaced > 0 ? kCurrentFileVersion : c.version);
        // The main window's check before its saves is against the file as it is now.
        EXPECT_EQ(state->fileOnDisk, fileIdentity(events));
        EXPECT_EQ(writes.of("kestal.ini").replaced, 0);
        EXPECT_EQ(test::fileStamp(profile.path()), profileBefore);
        EXPECT_FALSE(std::filesystem::exists(profile.path() + ".lock"));
    }
}

// The close request and Exit with each answer, on a database with unsaved changes.
TEST(ClosingTheMainWindow, EachAnswerClosesOrKeepsTheWindowAndWritesTheSettingsOrNot) {
    struct Case {
        std::string_view name;
        bool exit;  // else the close request
        bool unsaved;
        bool untitled;
        Answer answer;
        std::optional<std::string> saveAsChoice;
        bool ends;
        bool settingsWritten;
        int versionWritten;  // of the file saved, -1 for none
    };
    // The two ways out differ on No: the close request ends without writing the settings, while
    // Exit writes them. Exit also takes an unexpected answer such as Ok as No. Yes on an untitled
    // database asks for a name first, and cancelling that dialog keeps the window open, as Cancel
    // itself does.
    const Case cases[] = {
        {"close, no changes", false, false, false, Answer::Yes, {}, true, true, -1},
        {"close, No: no settings", false, true, false, Answer::No, {}, true, false, -1},
        {"close, Cancel", false, true, false, Answer::Cancel, {}, false, false, -1},
        {"close, Yes in DOS mode", false, true, false, Answer::Yes, {}, true, true, 8},
        {"close, Yes untitled, Save As cancelled", false, true, true, Answer::Yes, std::nullopt, false, false, -1},
        {"close, Yes untitled, Save As", false, true, true, Answer::Yes, "saved.CAL", true, true, 8},
        {"exit, no changes", true, false, false, Answer::Yes, {}, true, true, -1},
        {"exit, No writes the settings", true, true, false, Answer::No, {}, true, true, -1},
        {"exit, other answer counts as No", true, true, false, Answer::Ok, {}, true, true, -1},
        {"exit, Cancel", true, true, false, Answer::Cancel, {}, false, false, -1},
        {"exit, Yes in DOS mode", true, true, false, Answer::Yes, {}, true, true, 8},
        {"exit, Yes untitled, Save As cancelled", true, true, true, Answer::Yes, std::nullopt, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        auto state = std::make_unique<AppState>();
        makeSampleDatabase(state->database, 3, Date{1, 1, 1997});
        state->settings.dataLocation = c.untitled ? "UNKNOWN.CAL" : dir.file("saved.CAL");
        state->untitledDatabase = c.untitled ? 1 : 0;
        state->unsavedChanges = c.unsaved;
        // This value is used twice: a save must then write version 8, and a written profile must
        // hold "1" under the DOS format key.
        state->settings.dosFormatMode = 1;
        // A value that no code path here sets, so the check below can tell an exit code set to 0
        // from one left alone.
        state->exitCode = 9;
        test::ScriptedUser user(state.get());
        test::LoggingView view;
        const MessageCatalogue catalogue;
        // Without unsaved changes this answer is not used up, as no box is shown; the count of
        // boxes below checks that.
        user.answers = {c.answer};
        // An entry without a value stands for Save As being cancelled. A chosen name leads to the
        // same path as the titled cases, so one check on saved.CAL serves both.
        user.saveChoices = {c.saveAsChoice ? std::optional(dir.file(*c.saveAsChoice)) : std::nullopt};
        Profile profile(dir.file("kestal.ini"));
        FileCommands commands(*state, user, view, catalogue, makeFileServices(profile));

        const bool ends = c.exit ? exitCommand(commands, profile) : handleCloseRequest(commands, profile);
        EXPECT_EQ(ends, c.ends);
        // A fresh profile has no such key, so its absence proves that the settings were not
        // written.
        EXPECT_EQ(profile.queryString(kProfileApplication, kDosFormatModeKey),
                  c.settingsWritten ? std::optional<std::string>("1") : std::nullopt);
        EXPECT_EQ(user.boxes.size(), c.unsaved ? 1u : 0u);
        const std::string saved = dir.file("saved.CAL");
        if (c.versionWritten < 0) {
            EXPECT_FALSE(std::filesystem::exists(saved));
        } else {
            ASSERT_TRUE(std::filesystem::exists(saved));
            EXPECT_EQ(test::readBytes(saved)[1], c.versionWritten);
        }
        if (c.exit) {
            EXPECT_EQ(state->exitCode, c.ends ? 0 : 9);
        }
        // Each case that keeps the window open began with unsaved changes. They must stay marked,
        // or the next attempt to close would lose them without asking.
        if (!c.ends) {
            EXPECT_TRUE(state->unsavedChanges);
        }
    }
}

}  // namespace
}  // namespace kestal
