// New, Open, Save, Save As, the exports and the save question, driven through a scripted user
// and a logging view, with real files in a temporary folder.
#include "shell/file_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/event_file.h"
#include "core/file_lock.h"
#include "core/text_field.h"
#include "shell/calendar_sync.h"
#include "shell/sample_database.h"
#include "shell/settings.h"
#include "tests/shell/shell_fakes.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using Log = std::vector<std::string>;

// One database in memory, the user, the window and the files, made fresh for every case.
struct Harness {
    // Members are built in the order they are declared, not the order written here. commands is
    // declared last, so the state, user, view and catalogue it is handed already exist, as do the
    // logs that services() writes to. A member moved below commands would be used before it is
    // built.
    Harness() : user(state.get()), commands(*state, user, view, catalogue, services()) {}

    // The three lambdas capture this, so they are tied to the address of this Harness. Each case
    // builds one in place and must not copy or move it. syncAfterSave is not given here; only the
    // calendar test sets it.
    FileServices services() {
        // The initialisers fill FileServices by position: the profile write, the comma-delimited
        // export, and the question whether the profile already names a data location. That last
        // one turns true after the first recorded write, as a real profile would, so a later plain
        // Save in the same case counts as already named.
        return {[this](const std::string& path) { profileWrites.push_back(path); },
                [this](const std::string& path, const AppState&) {
                    commaExports.push_back(path);
                    // versionOf reads the second byte, so a file from this fake reports '\r',
                    // which is 13. That cannot be mistaken for the database versions 8 and 10 that
                    // the tests expect.
                    const std::vector<uint8_t> bytes{'x', '\r', '\n'};
                    return writeFileAtomically(path, bytes);
                },
                [this] { return profileNamed || !profileWrites.empty(); }};
    }

    // A database of events and programs that is current under the name, not yet on disk.
    void current(const std::string& name, int events = 3, int programs = 2) {
        // Only memory is filled. A.CAL does not exist until a command writes it, which lets the
        // tests take versionOf("A.CAL") == -1 as proof that nothing was saved.
        makeSampleDatabase(state->database, events, Date{1, 6, 1997}, programs);
        state->settings.dataLocation = dir.file(name);
        state->untitledDatabase = 0;
        state->unsavedChanges = false;
    }
    // A database with unsaved changes and no file of its own.
    void untitled(int events = 3) {
        // current() fills the tables and clears both flags, so the untitled values have to be set
        // after it. The location it stores is replaced on the next line.
        current("", events);
        state->settings.dataLocation = std::string(kUnknownDatabase);
        state->untitledDatabase = 1;
        state->unsavedChanges = true;
    }
    // Writes a database file of its own under the name.
    void writeFile(const std::string& name, int events, int programs = 0) {
        auto database = std::make_unique<EventDatabase>();
        makeSampleDatabase(*database, events, Date{1, 1, 1998}, programs);
        // ASSERT_TRUE leaves only this helper when it fails; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(saveDatabase(dir.file(name), *database, kCurrentFileVersion));
    }
    // The version byte of a file, or -1 when it does not exist.
    int versionOf(const std::string& name) const {
        // The existence check comes first so that a file that was never written gives -1 instead
        // of a failed read. A file of fewer than two bytes gives -1 as well, since it has no
        // version byte.
        if (!std::filesystem::exists(dir.file(name))) {
            return -1;
        }
        const std::vector<uint8_t> bytes = test::readBytes(dir.file(name));
        return bytes.size() > 1 ? bytes[1] : -1;
    }

    test::TempDir dir;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    test::ScriptedUser user;
    test::LoggingView view;
    MessageCatalogue catalogue;
    Log profileWrites;
    bool profileNamed = true;  // the profile named a "Data Location" before the first write
    Log commaExports;
    FileCommands commands;
};

// Each row fixes the state, the scripted answer and the Save As choice, then checks the outcome,
// both possible files and the flags left behind. The same answer can end differently by caller: Ok
// stops a file command and Close with Abandon, but at Exit it counts as Declined and the program
// may leave.
TEST(SaveQuestion, EachAnswerAtEachCallerSavesInItsVersionOrStops) {
    struct Case {
        std::string_view name;
        PromptCaller caller;
        bool unsaved;
        bool untitled;
        int16_t dosMode;
        Answer answer;
        // An empty value is a cancelled Save As dialog. Rows that never reach the dialog leave it
        // empty too, and there it has no effect.
        std::optional<std::string> saveAsChoice;  // the file name chosen in Save As
        PromptOutcome outcome;
        int versionOfCurrent;  // of A.CAL, -1 when not written
        int versionOfChosen;   // of the Save As file, -1 when not written
        bool unsavedAfter;
    };
    using C = PromptCaller;
    using O = PromptOutcome;
    // The version depends on the caller as well as the mode. With dosFormatMode 1, Yes before New
    // still writes version 10, while Yes at Exit or Close writes version 8. For an untitled
    // database the file goes to B.CAL and A.CAL must stay absent.
    const Case cases[] = {
        {"no changes, nothing asked", C::FileCommand, false, false, 0, Answer::Yes, {}, O::NoChanges, -1, -1, false},
        {"no before New", C::FileCommand, true, false, 0, Answer::No, {}, O::Declined, -1, -1, true},
        {"cancel before New", C::FileCommand, true, false, 0, Answer::Cancel, {}, O::Abandon, -1, -1, true},
        {"other answer before New stops", C::FileCommand, true, false, 0, Answer::Ok, {}, O::Abandon, -1, -1, true},
        {"yes before New writes 10 in DOS mode",
         C::FileCommand,
         true,
         false,
         1,
         Answer::Yes,
         {},
         O::Saved,
         10,
         -1,
         false},
        {"yes at Exit writes 8 in DOS mode", C::Exit, true, false, 1, Answer::Yes, {}, O::Saved, 8, -1, false},
        {"yes at Close writes 10", C::Close, true, false, 0, Answer::Yes, {}, O::Saved, 10, -1, false},
        {"yes at Close writes 8 in DOS mode", C::Close, true, false, 1, Answer::Yes, {}, O::Saved, 8, -1, false},
        {"other answer at Exit counts as No", C::Exit, true, false, 0, Answer::Ok, {}, O::Declined, -1, -1, true},
        {"other answer at Close counts as Cancel", C::Close, true, false, 0, Answer::Ok, {}, O::Abandon, -1, -1, true},
        {"yes, untitled, Save As cancelled: stop", C::FileCommand, true, true, 0, Answer::Yes, std::nullopt, O::Abandon,
         -1, -1, true},
        {"yes at Close, untitled, Save As cancelled: stop", C::Close, true, true, 0, Answer::Yes, std::nullopt,
         O::Abandon, -1, -1, true},
        {"yes at Exit, untitled, Save As to B in DOS mode", C::Exit, true, true, 1, Answer::Yes, "B.CAL", O::Saved, -1,
         8, false},
        {"yes before Open, untitled, Save As to B", C::FileCommand, true, true, 0, Answer::Yes, "B.CAL", O::Saved, -1,
         10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.current("A.CAL");
        if (c.untitled) {
            h.untitled();
        }
        // This has to follow current() and untitled(), because both set unsavedChanges themselves
        // and would overwrite the value of the row.
        h.state->unsavedChanges = c.unsaved;
        h.state->settings.dosFormatMode = c.dosMode;
        h.user.answers = {c.answer};
        h.user.saveChoices = {c.saveAsChoice ? std::optional(h.dir.file(*c.saveAsChoice)) : std::nullopt};

        EXPECT_EQ(h.commands.saveChangesPrompt(c.caller), c.outcome);
        // Exactly one box means the question was asked once and no error box followed it. Without
        // unsaved changes the user must not be asked at all.
        EXPECT_EQ(h.user.boxes.size(), c.unsaved ? 1u : 0u);
        if (c.unsaved) {
            EXPECT_EQ(h.user.boxes[0].id, kMsgSaveChanges);
        }
        EXPECT_EQ(h.versionOf("A.CAL"), c.versionOfCurrent);
        EXPECT_EQ(h.versionOf("B.CAL"), c.versionOfChosen);
        EXPECT_EQ(h.state->unsavedChanges, c.unsavedAfter);
        // Save As inside the question has the full effect of the command: the database gets a
        // name, the chosen file becomes current and the profile records it once.
        if (c.versionOfChosen != -1) {
            EXPECT_EQ(h.state->untitledDatabase, 0);
            EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("B.CAL"));
            EXPECT_EQ(h.profileWrites, Log{h.dir.file("B.CAL")});
        }
        // The question may save, but it must not touch the window; refreshing is left to the
        // command that asked.
        EXPECT_TRUE(h.view.log.empty());
    }
}

TEST(SaveQuestion, YesWhoseSaveFailsNamesTheFileAndStops) {
    Harness h;
    // The folder "missing" is never created, so the write itself fails. Box 0 is the save question
    // and box 1 the error.
    h.current("missing/A.CAL");
    h.state->unsavedChanges = true;
    h.user.answers = {Answer::Yes};
    // Even at Exit, where an odd answer counts as No, a failed save must give Abandon. Any other
    // outcome would let the program leave and lose the changes.
    EXPECT_EQ(h.commands.saveChangesPrompt(PromptCaller::Exit), PromptOutcome::Abandon);
    ASSERT_EQ(h.user.boxes.size(), 2u);
    EXPECT_NE(h.user.boxes[1].text.find(h.dir.file("missing/A.CAL")), std::string::npos);
    EXPECT_NE(h.user.boxes[1].text.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(h.user.boxes[1].style.icon, MessageIcon::Error);
    EXPECT_TRUE(h.state->unsavedChanges);
}

// The sync after each save, through the real iCalendar helper: the folder gets the events, an
// item put there comes in and the window's list is filled again, and a failing sync is told
// once while the saves go on.
TEST(FileCommands, EachSaveSyncsWithTheCalendarFolder) {
    Harness h;
    // The test does not create this folder. The directory_iterator further down throws on a folder
    // that does not exist, so it has to be there once the first save has run.
    const std::string folder = h.dir.file("calendar");
    Profile profile(h.dir.file("kestal.ini"));
    ASSERT_TRUE(profile.writeString(kProfileApplication, kCalendarFolderKey, folder));
    FileServices services = h.services();
    // The lambda holds profile by reference, so the profile must outlive the commands object built
    // below. The local commands drives the same state, user and view as the harness, but unlike
    // h.commands it has a sync after each save.
    services.syncAfterSave = [&](const std::string& path, bool& shown, Reporter& reporter) {
        return syncWithCalendarFolder(profile, path, shown, reporter, KESTAL_ICALENDAR_HELPER);
    };
    FileCommands commands(*h.state, h.user, h.view, h.catalogue, services);
    h.current("events.CAL", 3);
    h.state->unsavedChanges = true;
    ASSERT_TRUE(commands.saveFromMenu());
    // One item per event: the three sample events must give three entries in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
    // The sync gave each event its identity and the window holds the file as it is now.
    EXPECT_EQ(readField(h.state->database.events.slots[0].reservedText).size(), 36u);
    // The sync changes the database file after the save has written it. The remembered identity
    // must be the one after the sync, or the next save would take the program's own change for
    // another program's and ask about it.
    EXPECT_EQ(h.state->fileOnDisk, fileIdentity(h.dir.file("events.CAL")));
    EXPECT_TRUE(h.user.boxes.empty());

    // The lambda returns nothing because ASSERT_TRUE contains a plain return. A failure inside it
    // ends only the lambda, not the test.
    const auto put = [&](const std::string& name, const std::string& text) {
        ASSERT_TRUE(writeFileAtomically(folder + "/" + name,
                                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    };
    put("phone.ics",
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:phone-1\r\nDTSTART;VALUE=DATE:20990301\r\nSUMMARY:From the "
        "phone\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Clearing the log first makes sure that the "refresh" looked for below comes from this save
    // and its sync, not from the first one.
    h.view.log.clear();
    h.state->unsavedChanges = true;
    ASSERT_TRUE(commands.saveFromMenu());
    // Three sample events plus the one from the phone make four, and the new one is expected in
    // the last slot, index 3.
    ASSERT_EQ(h.state->database.events.eventCount, 4);
    EXPECT_EQ(readField(h.state->database.events.slots[3].description), "From the phone");
    EXPECT_NE(std::find(h.view.log.begin(), h.view.log.end(), "refresh"), h.view.log.end());

    // The phone deletes its event while the window has an unsaved edit of another one: the save
    // keeps the edit, and the sync after it takes the deleted event out.
    std::filesystem::remove(folder + "/phone.ics");
    EventRecord& edited = h.state->database.events.slots[0];
    // The whole field is zeroed before the new text goes in, so no part of a longer old
    // description can stay behind it.
    edited.description.fill(0);
    storeTerminated(edited.description, "Edited in the window");
    h.state->unsavedChanges = true;
    ASSERT_TRUE(commands.saveFromMenu());
    // The removed item takes its event with it, from four back to three, while the edit in slot 0
    // survives. Both changes have to come through one save and its sync.
    ASSERT_EQ(h.state->database.events.eventCount, 3);
    EXPECT_EQ(readField(h.state->database.events.slots[0].description), "Edited in the window");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);

    // Another sync brings an item in while the window is open; the window's save over the
    // changed file drops it from the database, and the sync after it must bring it back rather
    // than delete it from the folder.
    put("late.ics",
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:late-1\r\nDTSTART;VALUE=DATE:20990302\r\nSUMMARY:Came in "
        "meanwhile\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Running the helper directly plays the other program: events.CAL on disk now holds the late
    // event, while the window still has three events and the old file identity. That mismatch is
    // what brings up the question on the next save.
    ASSERT_EQ(runCalendarSync(KESTAL_ICALENDAR_HELPER, h.dir.file("events.CAL"), folder).status, 0);
    h.user.answers.push_back(Answer::Ok);  // save over the file another program changed
    h.state->unsavedChanges = true;
    ASSERT_TRUE(commands.saveFromMenu());
    EXPECT_EQ(h.user.boxes.back().text, describeChangedOnDisk(h.dir.file("events.CAL")).text);
    EXPECT_TRUE(std::filesystem::exists(folder + "/late.ics"));
    // The window wrote three events over the file, and the sync after it took late.ics in again,
    // which makes four. Had the missing event been read as a deletion, late.ics would be gone and
    // the count would still be three.
    ASSERT_EQ(h.state->database.events.eventCount, 4);
    EXPECT_EQ(readField(h.state->database.events.slots[3].description), "Came in meanwhile");
    // The overwrite question is still in the list. It is removed so that the count below covers
    // only the messages of the failing sync.
    h.user.boxes.clear();

    put("junk.ics", "not a calendar\r\n");
    // Both saves must return true and clear unsavedChanges, because a failed sync does not make
    // the save a failure. Two failing syncs together may show only one box.
    for (int save = 0; save < 2; ++save) {
        h.state->unsavedChanges = true;
        EXPECT_TRUE(commands.saveFromMenu());
        EXPECT_FALSE(h.state->unsavedChanges);
    }
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_EQ(h.user.boxes[0].text, calendarSyncFailedText(folder));
}

TEST(FileCommands, YesThenCancelledSaveAsKeepsTheUnsavedDatabase) {
    struct Case {
        std::string_view name;
        // A pointer to a member function lets one loop drive all four commands through the same
        // checks.
        bool (FileCommands::*command)();
    };
    const Case cases[] = {
        {"New (menu)", &FileCommands::newFromMenu},
        {"New (toolbar)", &FileCommands::newFromToolbar},
        {"Open (menu)", &FileCommands::openFromMenu},
        {"Open (toolbar)", &FileCommands::openFromToolbar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.untitled(4);
        // other.CAL exists and is queued for the Open dialog, so a command that wrongly went on
        // would really load it. The one event in it would then show up against the four expected
        // below.
        h.writeFile("other.CAL", 1);
        h.user.answers = {Answer::Yes};
        h.user.saveChoices = {std::nullopt};
        h.user.openChoices = {h.dir.file("other.CAL")};

        // The inner parentheses are required: a call binds tighter than .*, so without them the
        // code would try to call the member pointer itself.
        EXPECT_FALSE((h.commands.*c.command)());
        EXPECT_EQ(h.state->database.events.eventCount, 4);
        EXPECT_EQ(h.state->database.programs.programCount, 2);
        EXPECT_TRUE(h.state->unsavedChanges);
        EXPECT_EQ(h.state->untitledDatabase, 1);
        EXPECT_EQ(h.state->settings.dataLocation, kUnknownDatabase);
        // Open has to stop before its own dialog appears, not merely ignore the file chosen in it.
        EXPECT_TRUE(h.user.openRequests.empty());
        EXPECT_TRUE(h.view.log.empty());
        EXPECT_TRUE(h.profileWrites.empty());
    }
}

TEST(FileCommands, NewFromTheMenuEmptiesBothTablesAndTheToolbarKeepsThePrograms) {
    struct Case {
        std::string_view name;
        bool fromMenu;
        int programsAfter;
        // The log is compared whole, so the order of the view calls counts as well as their
        // presence. The menu command switches more off than the toolbar one, which leaves the
        // events, selection and undelete controls alone.
        Log log;
    };
    const Case cases[] = {
        {"menu", true, 0, {"events off", "waiting off", "refresh", "info", "selection off", "undelete off"}},
        {"toolbar", false, 2, {"waiting off", "refresh", "info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.current("A.CAL");
        h.state->unsavedChanges = true;
        h.user.answers = {Answer::No};
        EXPECT_TRUE(c.fromMenu ? h.commands.newFromMenu() : h.commands.newFromToolbar());
        const EventDatabase& database = h.state->database;
        EXPECT_EQ(database.events.eventCount, 0);
        // Setting the count to zero is not enough: the first slot itself must be blank again, so
        // that no text of the old database stays behind in it.
        EXPECT_EQ(database.events.slots[0].description, EventRecord{}.description);
        EXPECT_EQ(database.programs.programCount, c.programsAfter);
        // The description is padded with blanks to its full width: 21 characters of text plus 39
        // blanks make 60. The owner below is compared with its padding removed instead.
        EXPECT_EQ(readField(database.info.description), std::string("Kestal Event Database").append(39, ' '));
        EXPECT_EQ(dropTrailingBlanks(readField(database.info.owner)), "< UNKNOWN >");
        // The name has no folder in front of it, so a save under it lands in the current folder of
        // the process. The toolbar Save test below relies on that.
        EXPECT_EQ(h.state->settings.dataLocation, "UNKNOWN.CAL");
        EXPECT_EQ(h.state->untitledDatabase, 1);
        EXPECT_FALSE(h.state->unsavedChanges);
        EXPECT_EQ(h.view.log, c.log);
        EXPECT_EQ(h.versionOf("A.CAL"), -1);  // No: nothing saved
    }
}

TEST(FileCommands, NewAnsweredCancelChangesNothing) {
    Harness h;
    h.current("A.CAL");
    h.state->unsavedChanges = true;
    h.user.answers = {Answer::Cancel};
    EXPECT_FALSE(h.commands.newFromMenu());
    EXPECT_EQ(h.state->database.events.eventCount, 3);
    EXPECT_EQ(h.state->database.programs.programCount, 2);
    EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("A.CAL"));
    // Cancel must leave the flag set too, or the changes could later be lost without a question.
    EXPECT_TRUE(h.state->unsavedChanges);
    EXPECT_TRUE(h.view.log.empty());
}

TEST(FileCommands, ToolbarNewKeepsProgramsForTheToolbarSaveInTheCurrentFolder) {
    Harness h;
    h.current("A.CAL");
    const auto previous = std::filesystem::current_path();
    // The toolbar saves an untitled database under its bare name, so the temporary folder is made
    // current to catch the file. The current folder belongs to the whole process and is put back
    // after the save for the tests that follow.
    std::filesystem::current_path(h.dir.path());
    ASSERT_TRUE(h.commands.newFromToolbar());
    EXPECT_TRUE(h.commands.saveFromToolbar());
    std::filesystem::current_path(previous);

    auto saved = std::make_unique<EventDatabase>();
    SilentReporter quiet;
    // The result is the number of events loaded, not an error code: New left no events, so zero is
    // right here. The two programs that the toolbar's New kept must be in the file.
    EXPECT_EQ(loadEventFile(h.dir.file("UNKNOWN.CAL"), *saved, quiet), 0);
    EXPECT_EQ(saved->programs.programCount, 2);
    EXPECT_EQ(h.state->untitledDatabase, 1);  // the toolbar's Save names no file
    EXPECT_TRUE(h.user.saveRequests.empty());
}

TEST(FileCommands, TheFirstDatabaseOpenedOrSavedBecomesTheDataLocation) {
    // How the program came by its database: a file named in full, one named by a relative path, or
    // none at all.
    enum class Start { CommandLineFile, RelativeCommandLineFile, Untitled };
    using Step = bool (*)(Harness&);
    // None of these lambdas captures anything, so each converts to the plain function pointer Step
    // and fits in the table.
    const Step open = [](Harness& h) { return h.commands.openFromMenu(); };
    const Step saveAs = [](Harness& h) { return h.commands.saveAs(); };
    const Step save = [](Harness& h) { return h.commands.saveFromMenu(); };
    const Step saveToolbar = [](Harness& h) { return h.commands.saveFromToolbar(); };
    const Step yesAtExit = [](Harness& h) {
        // This replaces the No queued for every case, because here the question has to be answered
        // with Yes for a save to happen.
        h.user.answers = {Answer::Yes};
        return h.commands.saveChangesPrompt(PromptCaller::Exit) == PromptOutcome::Saved;
    };
    struct Case {
        std::string_view name;
        bool profileNamed;
        Start start;
        Step step;
        std::vector<std::string> written;  // names in the folder
    };
    // Open and Save As record their file whether or not the profile already names one. A plain
    // Save records the current file only when the profile names none: "Save of a command-line
    // file" expects A.CAL, while "Save when the profile names one" expects nothing. An untitled
    // database saved from the toolbar is not recorded either.
    const Case cases[] = {
        {"first Open", false, Start::CommandLineFile, open, {"B.CAL"}},
        {"first Save As", false, Start::Untitled, saveAs, {"B.CAL"}},
        {"Save of a command-line file", false, Start::CommandLineFile, save, {"A.CAL"}},
        {"toolbar Save of a command-line file", false, Start::CommandLineFile, saveToolbar, {"A.CAL"}},
        {"Yes at Exit with a command-line file", false, Start::CommandLineFile, yesAtExit, {"A.CAL"}},
        {"a relative command-line name, in full", false, Start::RelativeCommandLineFile, save, {"A.CAL"}},
        {"toolbar Save of an untitled database", false, Start::Untitled, saveToolbar, {}},
        {"Save when the profile names one", true, Start::CommandLineFile, save, {}},
        {"Open when the profile names one", true, Start::CommandLineFile, open, {"B.CAL"}},
        {"Save As when the profile names one", true, Start::Untitled, saveAs, {"B.CAL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.profileNamed = c.profileNamed;
        h.writeFile("B.CAL", 2);
        const auto previous = std::filesystem::current_path();
        // Both the relative command-line name and the bare name of an untitled database are
        // resolved against the current folder, so it must be the temporary one while the step
        // runs.
        std::filesystem::current_path(h.dir.path());
        if (c.start == Start::Untitled) {
            h.untitled();
        } else {
            h.current("A.CAL");
            if (c.start == Start::RelativeCommandLineFile) {
                // The folder sub must really exist, since the system walks through it before going
                // up again with "..". The profile is expected to get the full path of A.CAL and
                // not this spelling, which would mean another file once the current folder
                // changes.
                h.state->settings.dataLocation = "./sub/../A.CAL";
                std::filesystem::create_directory(h.dir.file("sub"));
            }
            h.state->unsavedChanges = true;
        }
        // The script covers every step in the table; a step takes what it needs and the rest stays
        // unused.
        h.user.openChoices = {h.dir.file("B.CAL")};
        h.user.saveChoices = {h.dir.file("B.CAL")};
        h.user.answers = {Answer::No};  // the save question before Open
        EXPECT_TRUE(c.step(h));
        std::filesystem::current_path(previous);
        Log expected;
        for (const std::string& name : c.written) {
            expected.push_back(h.dir.file(name));
        }
        EXPECT_EQ(h.profileWrites, expected);
    }
}

TEST(FileCommands, OpenAsksAgainAfterAFileThatCannotBeOpenedThenLoadsTheChosenOne) {
    struct Case {
        std::string_view name;
        bool fromMenu;
        int eventsInFile;
        Log log;
    };
    const Case cases[] = {
        {"menu", true, 5, {"selection off", "undelete off", "refresh", "events on", "info"}},
        {"menu, empty file", true, 0, {"selection off", "undelete off", "refresh", "events off", "info"}},
        {"toolbar", false, 5, {"refresh", "info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.current("A.CAL");
        h.writeFile("B.CAL", c.eventsInFile, 1);
        // A folder with a fitting name exists but cannot be read as a database. Together with
        // none.CAL, which does not exist, it covers both ways a choice can be refused.
        std::filesystem::create_directory(h.dir.file("folder.CAL"));
        h.user.openChoices = {h.dir.file("none.CAL"), h.dir.file("folder.CAL"), h.dir.file("B.CAL")};
        h.state->unsavedChanges = true;
        h.user.answers = {Answer::No};

        EXPECT_TRUE(c.fromMenu ? h.commands.openFromMenu() : h.commands.openFromToolbar());
        ASSERT_EQ(h.user.openRequests.size(), 3u);
        EXPECT_EQ(h.user.openRequests[0].title, "Open Event Database");
        EXPECT_EQ(h.user.openRequests[0].okButton, "Open");
        EXPECT_EQ(h.user.openRequests[0].initialName, "*.CAL");
        // After a refusal the dialog opens again with the refused name in it, so the user can
        // correct it rather than start over.
        EXPECT_EQ(h.user.openRequests[1].initialName, h.dir.file("none.CAL"));
        EXPECT_EQ(h.user.openRequests[2].initialName, h.dir.file("folder.CAL"));
        ASSERT_EQ(h.user.boxes.size(), 3u);  // the question, then two refusals
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(h.user.boxes[i].text, "Cannot Open File!");
            EXPECT_EQ(h.user.boxes[i].caption, "Error");
        }
        EXPECT_EQ(h.state->database.events.eventCount, c.eventsInFile);
        EXPECT_EQ(h.state->database.programs.programCount, 1);
        EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("B.CAL"));
        // The two refused names must not reach the profile; only the file that was opened is
        // recorded.
        EXPECT_EQ(h.profileWrites, Log{h.dir.file("B.CAL")});
        EXPECT_EQ(h.state->untitledDatabase, 0);
        // Opened after No: nothing to save, so Exit would ask nothing.
        EXPECT_EQ(h.commands.saveChangesPrompt(PromptCaller::Exit), PromptOutcome::NoChanges);
        EXPECT_EQ(h.view.log, c.log);
    }
}

TEST(FileCommands, OpenOfAFileThatFailsToLoadStillMakesItCurrent) {
    Harness h;
    h.current("A.CAL");
    // The second byte is version 10, the current one, but only three bytes follow the four at the
    // start, so the load fails on the contents.
    test::writeBytes(h.dir.file("broken.CAL"), {'U', 10, '2', '|', 1, 2, 3});
    h.user.openChoices = {h.dir.file("broken.CAL")};
    EXPECT_TRUE(h.commands.openFromMenu());
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_EQ(h.user.boxes[0].text, kLoadErrorMessage);
    EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("broken.CAL"));
    EXPECT_EQ(h.profileWrites, Log{h.dir.file("broken.CAL")});
    // The file keeps its seven bytes: opening a damaged file reports the error but must not write
    // anything back over it.
    EXPECT_EQ(test::readBytes(h.dir.file("broken.CAL")).size(), 7u);
}

TEST(FileCommands, ASaveOverAFileChangedOnDiskOrLoadedInPartAsksFirst) {
    struct Case {
        std::string_view name;
        bool changedOnDisk;  // another program wrote the file after it was opened
        bool damaged;        // the file opened did not load whole
        const char* saveAs;  // the name Save As writes to instead of Save ("link.CAL" leads to A.CAL)
        std::deque<Answer> answers;
        size_t questions;
        bool written;
    };
    // The question protects the file that was opened, not the name typed. Save As to B.CAL asks
    // nothing, while link.CAL leads back to A.CAL and asks just as a plain Save does.
    const Case cases[] = {
        {"unchanged: no question", false, false, nullptr, {}, 0, true},
        {"changed, Cancel: nothing written", true, false, nullptr, {Answer::Cancel}, 1, false},
        {"changed, OK: overwritten", true, false, nullptr, {Answer::Ok}, 1, true},
        {"changed, Save As to another file: no question", true, false, "B.CAL", {}, 0, true},
        {"changed, Save As through a link to it, Cancel: nothing written",
         true,
         false,
         "link.CAL",
         {Answer::Cancel},
         1,
         false},
        {"loaded in part, No: nothing written", false, true, nullptr, {Answer::No}, 1, false},
        {"loaded in part, Yes: written", false, true, nullptr, {Answer::Yes}, 1, true},
        {"loaded in part, Save As to another file: no question", false, true, "B.CAL", {}, 0, true},
        {"loaded in part, Save As through a link to it, No: nothing written",
         false,
         true,
         "link.CAL",
         {Answer::No},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // X.CAL is only a name for the state before the Open and is never written. A.CAL has to go
        // through the real Open command, so that the program records what it read and whether it
        // read all of it.
        h.current("X.CAL");
        h.writeFile("A.CAL", 4, 1);
        if (c.damaged) {
            std::vector<uint8_t> bytes = test::readBytes(h.dir.file("A.CAL"));
            // Cutting the last 100 bytes leaves a file that opens but does not load whole. The
            // error box this causes is cleared after the Open, so that only questions from the
            // save are counted.
            bytes.resize(bytes.size() - 100);
            test::writeBytes(h.dir.file("A.CAL"), bytes);
        }
        h.user.openChoices = {h.dir.file("A.CAL")};
        ASSERT_TRUE(h.commands.openFromMenu());
        h.user.boxes.clear();
        if (c.changedOnDisk) {
            // Six events replace the four that were opened, so the file on disk no longer matches
            // what the program remembers of it.
            h.writeFile("A.CAL", 6, 0);
        }
        // The copy is taken after the damage and the foreign write, so it holds exactly what the
        // save is about to meet.
        const std::vector<uint8_t> before = test::readBytes(h.dir.file("A.CAL"));
        // The edit makes the data in memory differ from the file, so a save that goes through is
        // visible as changed bytes.
        --h.state->database.events.eventCount;  // the user's change
        h.state->unsavedChanges = true;
        h.user.answers = c.answers;
        if (c.saveAs) {
            std::filesystem::create_symlink(h.dir.file("A.CAL"), h.dir.file("link.CAL"));
            h.user.saveChoices = {h.dir.file(c.saveAs)};
            EXPECT_EQ(h.commands.saveAs(), c.written);
        } else {
            EXPECT_EQ(h.commands.saveFromMenu(), c.written);
        }
        EXPECT_EQ(h.user.boxes.size(), c.questions);
        if (c.questions > 0) {
            // The second button refuses, so pressing Enter without reading the question leaves the
            // file alone.
            EXPECT_EQ(h.user.boxes[0].style.defaultButton, 2);  // Cancel or No
        }
        const bool original = test::readBytes(h.dir.file("A.CAL")) == before;
        // A.CAL may change only when a plain Save was allowed. For "changed, OK" written is true
        // and saveAs is null, so the bytes must differ; for Save As to B.CAL the save succeeds and
        // A.CAL must still be the same.
        EXPECT_EQ(original, !c.written || c.saveAs != nullptr);
        EXPECT_EQ(h.state->unsavedChanges, !c.written);
        if (c.written) {
            // Saved once, the file is this process's own again: the next save asks nothing.
            h.state->unsavedChanges = true;
            h.user.boxes.clear();
            EXPECT_TRUE(h.commands.saveFromMenu());
            EXPECT_TRUE(h.user.boxes.empty());
        }
    }
}

TEST(FileCommands, ASaveWhileAnotherProcessHoldsTheFileSaysSoAndKeepsTheChanges) {
    Harness h;
    h.current("A.CAL");
    h.state->unsavedChanges = true;
    // The lock lasts as long as this object, so it needs a name that lives to the end of the test;
    // an unnamed temporary would let go at once.
    const FileLock held = FileLock::forDatabase(h.dir.file("A.CAL"), kDatabaseLockWait);
    // Another process holds the lock for the whole wait (here: this one, through another lock file descriptor).
    EXPECT_FALSE(h.commands.saveFromToolbar());
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_NE(h.user.boxes[0].text.find("in use by another Kestal process"), std::string::npos);
    // A.CAL did not exist before, so its absence shows that the save gave up before writing
    // anything, not halfway through.
    EXPECT_FALSE(std::filesystem::exists(h.dir.file("A.CAL")));
    EXPECT_TRUE(h.state->unsavedChanges);
}

TEST(FileCommands, CancelledOpenDialogChangesNothing) {
    Harness h;
    h.current("A.CAL");
    h.user.openChoices = {std::nullopt};
    EXPECT_FALSE(h.commands.openFromMenu());
    EXPECT_EQ(h.state->database.events.eventCount, 3);
    EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("A.CAL"));
    EXPECT_TRUE(h.profileWrites.empty());
    EXPECT_TRUE(h.view.log.empty());
}

TEST(FileCommands, MenuSaveFollowsTheModeAndTheToolbarSaveAlwaysWritesTheCurrentFormat) {
    struct Case {
        std::string_view name;
        bool fromMenu;
        int16_t dosMode;
        // Only the menu Save looks at dosFormatMode: value 1 gives version 8 there, while the
        // toolbar writes version 10 in both modes.
        int version;
    };
    const Case cases[] = {
        {"menu", true, 0, 10},
        {"menu in DOS mode", true, 1, 8},
        {"toolbar", false, 0, 10},
        {"toolbar in DOS mode", false, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.current("A.CAL");
        h.state->settings.dosFormatMode = c.dosMode;
        h.state->unsavedChanges = true;
        EXPECT_TRUE(c.fromMenu ? h.commands.saveFromMenu() : h.commands.saveFromToolbar());
        EXPECT_EQ(h.versionOf("A.CAL"), c.version);
        EXPECT_FALSE(h.state->unsavedChanges);
        EXPECT_TRUE(h.user.saveRequests.empty());
        // The harness profile already names a location by default, so a plain Save has no reason
        // to write it again.
        EXPECT_TRUE(h.profileWrites.empty());
    }
}

TEST(FileCommands, MenuSaveKeepsLeadingBlanksOfTheDescriptionAndTheToolbarDropsThem) {
    Harness h;
    h.current("A.CAL");
    storePadded(h.state->database.info.description, "  Family  ");
    ASSERT_TRUE(h.commands.saveFromMenu());
    // Saving also tidies the text held in memory, which is why the state is checked and not the
    // file. The field is padded with blanks, so trailing ones are dropped before comparing: the
    // menu leaves "  Family" and the toolbar then makes it "Family".
    EXPECT_EQ(dropTrailingBlanks(readField(h.state->database.info.description)), "  Family");
    ASSERT_TRUE(h.commands.saveFromToolbar());
    EXPECT_EQ(dropTrailingBlanks(readField(h.state->database.info.description)), "Family");
}

TEST(FileCommands, SaveOfAnUntitledDatabaseGoesThroughSaveAs) {
    Harness h;
    h.untitled();
    // The first choice cancels the dialog and the second names a file, so one test shows that a
    // cancelled Save changes nothing and can simply be repeated.
    h.user.saveChoices = {std::nullopt, h.dir.file("B.CAL")};
    EXPECT_FALSE(h.commands.saveFromMenu());
    EXPECT_EQ(h.state->untitledDatabase, 1);
    EXPECT_TRUE(h.state->unsavedChanges);

    EXPECT_TRUE(h.commands.saveFromMenu());
    ASSERT_EQ(h.user.saveRequests.size(), 2u);
    EXPECT_EQ(h.user.saveRequests[0].title, "Save Event Database");
    EXPECT_EQ(h.user.saveRequests[0].okButton, "Save");
    EXPECT_EQ(h.user.saveRequests[0].initialName, "UNKNOWN.CAL");
    EXPECT_EQ(h.versionOf("B.CAL"), 10);
    EXPECT_EQ(h.state->untitledDatabase, 0);
    EXPECT_FALSE(h.state->unsavedChanges);
    EXPECT_EQ(h.profileWrites, Log{h.dir.file("B.CAL")});
}

TEST(FileCommands, SaveAsMakesTheNewFileCurrentForLaterSaves) {
    Harness h;
    h.current("A.CAL");
    h.user.saveChoices = {h.dir.file("B.CAL")};
    EXPECT_TRUE(h.commands.saveAs());
    EXPECT_EQ(h.user.saveRequests[0].initialName, h.dir.file("A.CAL"));
    EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("B.CAL"));
    EXPECT_EQ(h.profileWrites, Log{h.dir.file("B.CAL")});

    // With the count cut from three to one, the value 1 loaded from B.CAL below can only come from
    // the second save, not from the Save As before it.
    h.state->database.events.eventCount = 1;
    EXPECT_TRUE(h.commands.saveFromMenu());
    EXPECT_EQ(h.user.saveRequests.size(), 1u);
    auto saved = std::make_unique<EventDatabase>();
    SilentReporter quiet;
    EXPECT_EQ(loadEventFile(h.dir.file("B.CAL"), *saved, quiet), 1);
    EXPECT_EQ(h.versionOf("A.CAL"), -1);
}

TEST(FileCommands, FailedSaveAsLeavesTheOldFileCurrentAndSaysWhy) {
    Harness h;
    h.current("A.CAL");
    h.state->unsavedChanges = true;
    // The folder does not exist, so the write fails. The location and the profile may change only
    // after a successful write; otherwise later saves would aim at a file that was never made.
    h.user.saveChoices = {h.dir.file("missing/B.CAL")};
    EXPECT_FALSE(h.commands.saveAs());
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_NE(h.user.boxes[0].text.find(h.dir.file("missing/B.CAL")), std::string::npos);
    EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("A.CAL"));
    EXPECT_TRUE(h.profileWrites.empty());
    EXPECT_TRUE(h.state->unsavedChanges);
}

TEST(FileCommands, ExportsWriteTheChosenFileAndLeaveTheDatabaseAsItWas) {
    struct Case {
        std::string_view name;
        bool duvo;
        FileDialogRequest request;
        // The value of exportMode while the dialog is open, 1 for DUVO and 2 for comma delimited,
        // as the scripted user saw it. It has to be back at 0 when the command returns.
        int16_t modeDuringDialog;
        int version;  // of the written file; 'x' for the comma-delimited fake
    };
    const Case cases[] = {
        {"DUVO", true, {"Export to DUVO 3.4x Format", "Export", "DUVO.CAL"}, 1, 8},
        {"comma delimited", false, {"Export to Fixed Text Format", "Export", "Kestal.TXT"}, 2, '\r'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.current("A.CAL");
        h.state->unsavedChanges = true;
        h.user.saveChoices = {h.dir.file("out")};
        EXPECT_TRUE(c.duvo ? h.commands.exportDuvo() : h.commands.exportCommaDelimited());
        ASSERT_EQ(h.user.saveRequests.size(), 1u);
        EXPECT_EQ(h.user.saveRequests[0].title, c.request.title);
        EXPECT_EQ(h.user.saveRequests[0].okButton, c.request.okButton);
        EXPECT_EQ(h.user.saveRequests[0].initialName, c.request.initialName);
        EXPECT_EQ(h.user.exportModeSeen, std::vector<int16_t>{c.modeDuringDialog});
        EXPECT_EQ(h.state->exportMode, 0);
        // The DUVO export is a real database file of version 8. The comma-delimited one comes from
        // the fake in the harness, so its second byte is '\r'.
        EXPECT_EQ(h.versionOf("out"), c.version);
        EXPECT_EQ(h.commaExports.size(), c.duvo ? 0u : 1u);
        EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("A.CAL"));
        EXPECT_TRUE(h.profileWrites.empty());
        // An export is not a save: the changes still count as unsaved, and A.CAL stays the current
        // file.
        EXPECT_TRUE(h.state->unsavedChanges);
        EXPECT_EQ(h.state->database.programs.programCount, 2);
    }
}

TEST(FileCommands, NoExportReplacesTheOpenDatabaseWhateverTheName) {
    for (const bool duvo : {true, false}) {
        // Three ways to reach the same file: its plain name, a symbolic link and a path with "./"
        // in it. Comparing names as text would catch only the first.
        for (const char* name : {"A.CAL", "link.CAL", "./A.CAL"}) {
            SCOPED_TRACE(std::string(duvo ? "DUVO to " : "comma-delimited to ") + name);
            Harness h;
            h.writeFile("A.CAL", 4, 1);
            std::filesystem::create_symlink(h.dir.file("A.CAL"), h.dir.file("link.CAL"));
            h.user.openChoices = {h.dir.file("A.CAL")};
            ASSERT_TRUE(h.commands.openFromMenu());
            const std::vector<uint8_t> before = test::readBytes(h.dir.file("A.CAL"));
            h.user.saveChoices = {h.dir.file(name)};
            EXPECT_FALSE(duvo ? h.commands.exportDuvo() : h.commands.exportCommaDelimited());
            ASSERT_EQ(h.user.boxes.size(), 1u);
            EXPECT_NE(h.user.boxes[0].text.find("it is the open event database"), std::string::npos);
            // The refusal must come before the export service is called, since that service would
            // replace the file as soon as it ran.
            EXPECT_TRUE(h.commaExports.empty());
            EXPECT_EQ(test::readBytes(h.dir.file("A.CAL")), before);
        }
    }
}

TEST(FileCommands, FailedExportSaysWhichFileAndWhy) {
    Harness h;
    h.current("A.CAL");
    h.user.saveChoices = {h.dir.file("missing/DUVO.CAL")};
    EXPECT_FALSE(h.commands.exportDuvo());
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_NE(h.user.boxes[0].text.find(h.dir.file("missing/DUVO.CAL")), std::string::npos);
    EXPECT_NE(h.user.boxes[0].text.find("No such file or directory"), std::string::npos);
}

TEST(FileCommands, NamesLongerThanTheProfileKeepsAreRefused) {
    Harness h;
    h.current("A.CAL");
    h.writeFile("B.CAL", 2);
    // The last part of the path is 264 characters long, 260 times n plus ".CAL". No such file
    // exists, yet the expected text is the one about length and not "Cannot Open File!", so the
    // length is checked before the file is tried.
    const std::string tooLong = h.dir.path() + "/" + std::string(260, 'n') + ".CAL";
    h.user.openChoices = {tooLong, h.dir.file("B.CAL")};
    EXPECT_TRUE(h.commands.openFromToolbar());
    // One box for the long name, then the dialog returns and B.CAL opens. Save As has only the
    // long name to offer and so gives up, with B.CAL still current.
    ASSERT_EQ(h.user.boxes.size(), 1u);
    EXPECT_EQ(h.user.boxes[0].text, kDataLocationTooLong);
    EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("B.CAL"));

    h.user.saveChoices = {tooLong};
    EXPECT_FALSE(h.commands.saveAs());
    EXPECT_EQ(h.user.boxes.back().text, kDataLocationTooLong);
    EXPECT_EQ(h.state->settings.dataLocation, h.dir.file("B.CAL"));
    // The single entry comes from the successful Open; neither refused name was recorded.
    EXPECT_EQ(h.profileWrites, Log{h.dir.file("B.CAL")});
}

TEST(FileCommands, ProgramServicesWriteTheProfileAndTheCommaDelimitedFile) {
    test::TempDir dir;
    Profile profile(dir.file("kestal.ini"));
    auto state = std::make_unique<AppState>();
    makeSampleDatabase(state->database, 2, Date{1, 6, 1997});
    test::ScriptedUser user(state.get());
    test::LoggingView view;
    const MessageCatalogue catalogue;
    // Here the services are the program's own, working on a real profile file, where the other
    // tests record the calls in the harness.
    FileCommands commands(*state, user, view, catalogue, makeFileServices(profile));
    // The choices are used in order: B.CAL by Save As and out.TXT by the export at the end. The
    // plain saves in between open no dialog.
    user.saveChoices = {dir.file("B.CAL"), dir.file("out.TXT")};

    state->settings.dataLocation = dir.file("A.CAL");  // given on the command line
    state->untitledDatabase = 0;
    EXPECT_TRUE(commands.saveFromMenu());
    // The new profile names no location yet, so this plain Save records A.CAL.
    EXPECT_EQ(profile.queryString(kProfileApplication, kDataLocationKey), dir.file("A.CAL"));
    EXPECT_TRUE(commands.saveAs());
    EXPECT_EQ(profile.queryString(kProfileApplication, kDataLocationKey), dir.file("B.CAL"));
    state->settings.dataLocation = dir.file("C.CAL");  // named on the command line too
    EXPECT_TRUE(commands.saveFromMenu());
    // The profile names B.CAL by now, so saving C.CAL leaves the entry alone. This is the same
    // rule as in the harness tests, checked against the stored value.
    EXPECT_EQ(profile.queryString(kProfileApplication, kDataLocationKey), dir.file("B.CAL"));
    EXPECT_TRUE(commands.exportCommaDelimited());
    const std::vector<uint8_t> text = test::readBytes(dir.file("out.TXT"));
    // The first 39 characters are the 38 of the heading line and the carriage return that ends it.
    EXPECT_EQ(std::string(text.begin(), text.begin() + 39), "; Vortane Kestal 1.05 EXPORT COMMAFILE\r");
}

}  // namespace
}  // namespace kestal
