// kestal-cli's export, expire, sort, find, stats and datecalc commands, run as the program runs
// them: arguments in, printed text, files and exit status out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/sample_database.h"
#include "tests/cli/command_fixture.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal::cli {
namespace {

using test::EventBuilder;

class ListCommands : public test::CommandFixture {
protected:
    void SetUp() override {
        // The profile lives in the test's own folder.
        ::setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
        std::filesystem::create_directories(m_dir.file("kestal"));
    }

    void writeProfile(const std::string& text) { test::writeBytes(m_dir.file("kestal/kestal.ini"), bytes(text)); }

    static std::vector<uint8_t> bytes(const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // Fills the table in the given order, so an event's position in the list is the index that
    // find prints. A second call with the same name replaces the file.
    std::string database(std::string_view name, const std::vector<EventRecord>& events) {
        auto db = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(db->info);
        for (const EventRecord& e : events) {
            db->events.slots[static_cast<size_t>(db->events.eventCount++)] = e;
        }
        const std::string path = m_dir.file(name);
        EXPECT_TRUE(saveDatabase(path, *db, kCurrentFileVersion));
        return path;
    }

    std::string file(std::string_view name) const { return m_dir.file(name); }
    std::string text(std::string_view name) const {
        const std::vector<uint8_t> b = test::readBytes(m_dir.file(name));
        return std::string(b.begin(), b.end());
    }
    // Reads the list back from the file, so a test sees what the command saved and not what it
    // printed.
    std::vector<std::string> descriptions(const std::string& path) {
        auto db = std::make_unique<EventDatabase>();
        SilentReporter silent;
        EXPECT_GE(loadEventFile(path, *db, silent), 0);
        std::vector<std::string> out;
        for (int i = 0; i < db->events.eventCount; ++i) {
            out.push_back(readField(db->events.slots[static_cast<size_t>(i)].description));
        }
        return out;
    }

    test::TempDir m_dir;
};

TEST_F(ListCommands, DatecalcPrintsTheFourResults) {
    // With 1 January 1900 as day 1, 20 October 1990 is day 33165. The breakdown takes whole months
    // first: 3 months lead to 20 January, and 26 days more to 15 February.
    EXPECT_EQ(run(runDatecalc, {"1990-10-20", "1991-02-15"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "Start: 33165\nFinish: 33283\nDifference: 118 day(s)\nBreakdown: 26 day(s), 3 month(s), 0 year(s)\n");
    // With the finish before the start, the parts are negative or zero: from 20 February back 4
    // months to 20 October, then back 5 days to 15 October.
    EXPECT_EQ(run(runDatecalc, {"1991-02-20", "1990-10-15"}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "Start: 33288\nFinish: 33160\nDifference: -128 day(s)\nBreakdown: -5 day(s), -4 month(s), 0 year(s)\n");
    // A missing second date, a month out of range and text that is no date. Standard output stays
    // empty, so the start is not printed before the finish is known to be usable.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"1990-10-20"}, {"1990-13-01", "1991-01-01"}, {"x", "1991-01-01"}}) {
        EXPECT_EQ(run(runDatecalc, bad), kExitUsage);
        EXPECT_EQ(m_out.str(), "");
    }
}

TEST_F(ListCommands, FindListsEveryMatchInTableOrder) {
    const std::string path = database(
        "e.CAL", {EventBuilder().date(1, 2, 1997).text("Staff party"), EventBuilder().date(2, 2, 1997).text("Dentist"),
                  EventBuilder().date(3, 2, 1997).text("Garden PARTY")});
    // The search ignores case. The number before each line is the index in the table, counted from
    // 0: the dentist at 1 does not match, so the list goes from 0 to 2. Finding nothing is
    // reported on standard output, but with a status of its own.
    EXPECT_EQ(run(runFind, {path, "party"}), kExitOk);
    EXPECT_EQ(m_out.str(), "0: 01-02-1997  Staff party\n2: 03-02-1997  Garden PARTY\n");
    EXPECT_EQ(run(runFind, {path, "cinema"}), kExitNotFound);
    EXPECT_EQ(m_out.str(), "Search finds no matching events!\n");
    EXPECT_EQ(run(runFind, {file("missing.CAL"), "party"}), kExitLoadFailed);
}

TEST_F(ListCommands, StatsPrintsEveryLabelWithItsCount) {
    // Both records are tallied twice, by period and by type. The second sets no type and is
    // counted as Normal; labels without events are printed with 0.
    const std::string path = database("e.CAL", {EventBuilder().period('Y').type('B'), EventBuilder().period('W')});
    EXPECT_EQ(run(runStats, {path}), kExitOk);
    EXPECT_EQ(m_out.str(),
              "Event Reminder Records: 2\nProgram Scheduler Records: 0\nOnce off: 0\nWeekly: 1\nMonthly: 0\n"
              "Special Monthly: 0\nYearly: 1\nReoccuring: 0\nNormal: 1\nMeeting: 0\nAppointment: 0\nTravel: 0\n"
              "Holiday: 0\nClass/Lecture: 0\nExam/Test: 0\nSocial Event: 0\nBirthday: 1\nWedding: 0\nDeath: 0\n"
              "Custom: 0\n");
}

TEST_F(ListCommands, SortSavesTheSortedListAndPrintsIt) {
    // The input is neither in the expected order nor in its reverse. The later May date comes
    // first, and the special event, stored with year 0, ahead of both. The saved file must agree
    // with the printed list.
    const std::string path = database("e.CAL", {EventBuilder().date(20, 5, 1997).text("20 May"),
                                                EventBuilder().date(2, 6, 0).period('S').text("special"),
                                                EventBuilder().date(10, 5, 1997).text("10 May")});
    EXPECT_EQ(run(runSort, {path}), kExitOk);
    EXPECT_EQ(m_out.str(), "02-06-0000  special\n20-05-1997  20 May\n10-05-1997  10 May\n");
    EXPECT_EQ(descriptions(path), (std::vector<std::string>{"special", "20 May", "10 May"}));
}

TEST_F(ListCommands, NoCommandSavesOverAFileThatDidNotLoadWhole) {
    // Three damaged forms of one good file meet three commands that save, nine runs in all. Saving
    // over a file after a partial load would lose what was not read, so each run must fail and
    // leave the bytes as they were.
    auto whole = std::make_unique<EventDatabase>();
    makeSampleDatabase(*whole, 20, Date{10, 3, 1997}, 3);
    ASSERT_TRUE(saveDatabase(file("whole.CAL"), *whole, kCurrentFileVersion));
    const std::vector<uint8_t> good = test::readBytes(file("whole.CAL"));
    std::vector<uint8_t> programMarker = good;
    // Counted from the end: one last byte, three program blocks, then the three bytes U3| that
    // open the section. Subtracting them all lands on the U.
    programMarker.at(programMarker.size() - 1 - 3 * kProgramBlockSize - 3) = 'X';  // the 'U' before "3|"
    std::vector<uint8_t> trailing = good;
    trailing.insert(trailing.end(), 5000, 'z');
    const struct {
        std::string_view name;
        std::vector<uint8_t> bytes;
        std::string_view told;
    } files[] = {
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 2000), "it is cut short at byte 2000"},
        {"program block marker", programMarker, "a section marker is missing or damaged"},
        {"bytes after the end", trailing, "5000 byte(s) after the end of the event file"},
    };
    for (const auto& f : files) {
        // The first word picks the function, and the rest follows the file's path. Convert thus
        // gets the same file as source and target, the case in which it would overwrite its input.
        const std::vector<std::vector<std::string>> commands{
            {"sort"}, {"expire"}, {"convert", file("m.CAL"), "--version", "10"}};
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(f.name) + ", " + command[0]);
            test::writeBytes(file("m.CAL"), f.bytes);
            std::vector<std::string> args{file("m.CAL")};
            args.insert(args.end(), command.begin() + 1, command.end());
            const auto runner = command[0] == "sort" ? runSort : command[0] == "expire" ? runExpire : runConvert;
            EXPECT_EQ(run(runner, args), kExitLoadFailed);
            EXPECT_NE(m_err.str().find(f.told), std::string::npos) << m_err.str();
            EXPECT_EQ(test::readBytes(file("m.CAL")), f.bytes);
        }
    }
    // What a damaged file held can still be written to another file.
    test::writeBytes(file("m.CAL"), files[1].bytes);
    // The damaged marker comes after the event records, so all 20 events are read and can go to a
    // new file. The status is kExitLoadFailed even so, because the source did not load whole.
    EXPECT_EQ(run(runConvert, {file("m.CAL"), file("rescued.CAL"), "--version", "10"}), kExitLoadFailed);
    EXPECT_EQ(descriptions(file("rescued.CAL")).size(), 20u);
    EXPECT_EQ(run(runExpire, {file("missing.CAL")}), kExitLoadFailed);
    EXPECT_FALSE(std::filesystem::exists(file("missing.CAL")));
}

TEST_F(ListCommands, AListOfAFileWithBytesAfterItsEndSaysSo) {
    const std::string path = database("e.CAL", {EventBuilder().date(1, 3, 1997).text("one")});
    std::vector<uint8_t> bytes = test::readBytes(path);
    // Listing saves nothing, so surplus bytes give a message on standard error and no failure. The
    // size before the growth is where the event file ends, the offset that the message must name.
    const size_t size = bytes.size();
    bytes.resize(size + 3 * kMaxEventFileSize, 'z');
    test::writeBytes(path, bytes);
    EXPECT_EQ(run(runList, {path}), kExitOk);
    EXPECT_EQ(m_out.str(), "01-03-1997  one\n");
    EXPECT_EQ(m_err.str(), path + ": " + std::to_string(3 * kMaxEventFileSize) +
                               " byte(s) after the end of the event file at byte " + std::to_string(size) +
                               " were not read\n");
}

TEST_F(ListCommands, ExpireRemovesPassedEventsAndKeepsThemAsTheProfileSays) {
    struct Case {
        std::string_view name;
        std::string profile;
        bool savedFileWritten;
    };
    const Case cases[] = {
        {"saving removed data", "[Kestal]\nSave Removed Data=1\nSave File=" + file("old.txt") + "\n", true},
        {"not saving", "[Kestal]\nSave Removed Data=0\nSave File=" + file("old.txt") + "\n", false},
        {"no profile keys", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left the file, which would upset the check that none was
        // written. Removing a file that is not there is no error.
        std::filesystem::remove(file("old.txt"));
        writeProfile(c.profile);
        // On 10 March the event of 1 March has passed. The one from 9 March lasts 3 days, to 11
        // March, and stays. The yearly one repeats, so having its date behind it does not end it.
        const std::string path = database("e.CAL", {EventBuilder().date(1, 3, 1997).text("gone"),
                                                    EventBuilder().date(9, 3, 1997).lasting(3).text("running"),
                                                    EventBuilder().date(2, 3, 1997).period('Y').text("yearly")});
        EXPECT_EQ(run(runExpire, {path}), kExitOk) << m_err.str();
        EXPECT_EQ(m_out.str(), "01-03-1997  gone\n");
        EXPECT_EQ(descriptions(path), (std::vector<std::string>{"running", "yearly"}));
        EXPECT_EQ(std::filesystem::exists(file("old.txt")), c.savedFileWritten);
        if (c.savedFileWritten) {
            // The same layout as a line of the CSV export: 00 warning days, duration 1, and ON for
            // once-off and normal.
            EXPECT_EQ(text("old.txt"), "01-03-1997,00:00 ,00:00 ,00,1,ON,\"\",\"gone\"\r\n");
        }
    }
    writeProfile("[Kestal]\nSave Removed Data=0\n");
    // The event covers 10, 11 and 12 March. It is still kept on the 13th, where start plus
    // duration equals the date, and goes on the 14th. The option takes the year first, although
    // dates are printed day first.
    const std::string path = database("e.CAL", {EventBuilder().date(10, 3, 1997).lasting(3)});
    EXPECT_EQ(run(runExpire, {path, "--date", "1997-03-13"}), kExitOk);
    EXPECT_EQ(descriptions(path).size(), 1u);
    EXPECT_EQ(run(runExpire, {path, "--date", "1997-03-14"}), kExitOk);
    EXPECT_EQ(descriptions(path).size(), 0u);
    EXPECT_EQ(run(runExpire, {path, "--date", "14.03.1997"}), kExitUsage);
}

TEST_F(ListCommands, ExpireKeepsWhatTheSavedEventsFileCouldNotTakeOnStandardErrorWithStatus6) {
    // The folder none does not exist, so the Save File cannot be written. The events leave the
    // database all the same, which makes the lines on standard error the copy to keep; the
    // separate status tells a caller so.
    writeProfile("[Kestal]\nSave Removed Data=1\nSave File=" + file("none/old.txt") + "\n");
    const std::string path =
        database("e.CAL", {EventBuilder().date(1, 3, 1997).text("one"), EventBuilder().date(2, 3, 1997).text("two")});
    EXPECT_EQ(run(runExpire, {path}), kExitSavedEventsFailed);
    EXPECT_EQ(m_err.str(),
              "Error Saving Removed Event!\n"
              "01-03-1997,00:00 ,00:00 ,00,1,ON,\"\",\"one\"\n"
              "02-03-1997,00:00 ,00:00 ,00,1,ON,\"\",\"two\"\n");
    EXPECT_EQ(descriptions(path).size(), 0u);
}

TEST_F(ListCommands, ExportWritesEachFormatAndLeavesTheDatabaseAlone) {
    const std::string path = database("e.CAL", {EventBuilder().date(9, 7, 1997).warning(3).type('M').text("Staff")});
    const std::string before = text("e.CAL");
    EXPECT_EQ(run(runExport, {"csv", path, file("out.txt")}), kExitOk);
    EXPECT_EQ(text("out.txt"),
              "; Vortane Kestal 1.05 EXPORT COMMAFILE\r\n"
              "; EXPORT FORMAT: Date,Start_Time,End_Time,Warning_Days,Duration,Type(2 chars),"
              "\"Custom_Event_Type\",\"Event_Description\"\r\n\r\n"
              "09-07-1997,00:00 ,00:00 ,03,1,OM,\"\",\"Staff\"\r\n");
    EXPECT_EQ(run(runExport, {"duvo", path, file("DUVO.CAL")}), kExitOk);
    EXPECT_EQ(text("DUVO.CAL").substr(0, 2), "U\x08");
    EXPECT_EQ(run(runExport, {"ics", path, file("out.ics")}), kExitOk);
    // The event has no start time, so it must go out as a whole-day date and not as midnight.
    EXPECT_NE(text("out.ics").find("DTSTART;VALUE=DATE:19970709\r\n"), std::string::npos);
    EXPECT_EQ(text("e.CAL"), before);

    EXPECT_EQ(run(runExport, {"pdf", path, file("out.pdf")}), kExitUsage);
    EXPECT_EQ(run(runExport, {}), kExitUsage);
    // A source that does not load must not leave a new, empty target behind.
    EXPECT_EQ(run(runExport, {"ics", file("missing.CAL"), file("new.ics")}), kExitLoadFailed);
    EXPECT_FALSE(std::filesystem::exists(file("new.ics")));
    EXPECT_EQ(run(runExport, {"csv", file("missing.CAL"), file("new.txt")}), kExitLoadFailed);
    EXPECT_FALSE(std::filesystem::exists(file("new.txt")));
    EXPECT_EQ(run(runExport, {"csv", path, file("none/out.txt")}), kExitSaveFailed);
}

}  // namespace
}  // namespace kestal::cli
