// kestal-cli's database commands: their output, exit statuses and the files they write. The
// commands run in-process with their output captured; command_line_test.sh runs the programs.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cli/commands.h"
#include "core/event_file.h"
#include "core/text_field.h"
#include "shell/sample_database.h"
#include "tests/support/temp_dir.h"

namespace kestal::cli {
namespace {

// Runs the database commands of kestal-cli as plain function calls and checks their printed text,
// exit status and files. The fixture holds one context with a fixed date and captured output; run
// clears that output, keeps the argument strings alive and calls the command, so a test can chain
// several commands and look at the text of the last one. Databases come from writeDatabase, from
// the sample maker or, for files that must not load, from bytes put together by hand. The tests go
// from good output through load, save and usage failures to the default database and the sample.
class CliTest : public testing::Test {
protected:
    int run(int (*command)(Context&, Arguments&), std::vector<std::string> args) {
        out.str("");
        err.str("");
        // Arguments gets views only; storage owns the characters they point to until the next run
        // replaces them.
        storage = std::move(args);
        Arguments arguments(std::vector<std::string_view>(storage.begin(), storage.end()));
        return command(context, arguments);
    }

    void writeDatabase(const std::string& path, std::initializer_list<std::pair<Date, std::string_view>> events) {
        auto db = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(db->info);
        // The trailing blanks are there to be trimmed: info has to print "Owner: Ada".
        storePadded(db->info.owner, "Ada  ");
        for (const auto& [date, text] : events) {
            EventRecord& r = db->events.slots[static_cast<size_t>(db->events.eventCount++)];
            r.day = date.day;
            r.month = date.month;
            r.year = date.year;
            r.period = 'O';
            r.eventType = 'N';
            storeTerminated(r.description, text);
        }
        // A failed ASSERT returns from this helper only; the test that called it is marked as
        // failed but goes on.
        ASSERT_TRUE(saveDatabase(path, *db, kCurrentFileVersion).ok);
    }

    test::TempDir dir;
    FixedClock clock{Date{22, 12, 2026}};
    TextOutput out, err;
    // The 1 puts the day first, as in 05.03.1997; the 0 that ListAndInfoShowTheDatabase switches
    // to puts the month first, as in 03/05/1997.
    Context context{DateFormat::fromNational(1, "."), clock, out, err, false};
    std::vector<std::string> storage;
};

TEST_F(CliTest, ListAndInfoShowTheDatabase) {
    const std::string file = dir.file("a.CAL");
    // The record holds one byte per character and the output is UTF-8: byte 0x81 must come out as
    // the two bytes C3 BC, the letter ü.
    writeDatabase(file, {{{5, 3, 1997}, "Anna \x81"}, {{24, 12, 2026}, "Christmas Eve"}});
    EXPECT_EQ(run(runList, {file}), kExitOk);
    EXPECT_EQ(out.str(), "05.03.1997  Anna \xC3\xBC\n24.12.2026  Christmas Eve\n");
    context.format = DateFormat::fromNational(0, "/");
    EXPECT_EQ(run(runList, {file}), kExitOk);
    EXPECT_EQ(out.str(), "03/05/1997  Anna \xC3\xBC\n12/24/2026  Christmas Eve\n");
    EXPECT_EQ(run(runInfo, {file}), kExitOk);
    EXPECT_EQ(out.str(), "Description: Kestal Event Database\nOwner: Ada\nEvents: 2\nPrograms: 0\n");
}

TEST_F(CliTest, LoadFailuresSayWhichFileAndWhyWithStatus3) {
    // The second byte is the version: 7 is too old and, further down, 11 is too new, and these few
    // bytes are enough for either answer.
    test::writeBytes(dir.file("old.CAL"), {'U', 7, '0', '|', 'U'});
    test::writeBytes(dir.file("export.csv"), {'"', '1', '2', '"', ',', '"', 'x', '"', '\r', '\n'});
    test::writeBytes(dir.file("newer.CAL"), {'U', 11, '0', '|', 'U'});
    test::writeBytes(dir.file("empty.CAL"), {});
    writeDatabase(dir.file("whole.CAL"), {{{5, 3, 1997}, "Anna"}});
    std::vector<uint8_t> cut = test::readBytes(dir.file("whole.CAL"));
    // A valid file is cut to 100 bytes, so the loader has to notice the end inside the data and
    // name the offset.
    cut.resize(100);
    test::writeBytes(dir.file("cut.CAL"), cut);
    std::filesystem::create_directory(dir.file("folder.CAL"));
    const std::string longName = dir.file(std::string(5000, 'x') + ".CAL");
    struct Case {
        std::string name;
        std::string file;
        std::string reason;
        int result;
    };
    // The exit status is the same for all of these; the load result tells the kinds apart: -1 for
    // a path that is missing, too long or no regular file, -2 for a version too old, -3 for a file
    // that is empty or cut short, -4 for foreign text or a version too new.
    const Case cases[] = {
        {"older version", dir.file("old.CAL"), "it is of version 7, older than the versions 8 to 10 it reads", -2},
        {"missing", dir.file("missing.CAL"), "No such file or directory", -1},
        {"a folder", dir.file("folder.CAL"), "it is not a regular file", -1},
        {"a very long name", longName, "File name too long", -1},
        {"comma-delimited text", dir.file("export.csv"), "it is not a Kestal event file", -4},
        {"newer version", dir.file("newer.CAL"), "it is of version 11, newer than the version 10 it reads", -4},
        {"empty", dir.file("empty.CAL"), "it is empty", -3},
        {"cut short", dir.file("cut.CAL"), "it is cut short at byte 100", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(runInfo, {c.file}), kExitLoadFailed);
        EXPECT_EQ(err.str(), "Error Loading Records(CAL)!\n" + c.file + ": " + c.reason + "\nload result " +
                                 std::to_string(c.result) + "\n");
    }
}

TEST_F(CliTest, ConvertWritesTheOtherVersionOnlyWhenSomethingWasRead) {
    const std::string file = dir.file("a.CAL");
    writeDatabase(file, {{{1, 1, 2027}, "New Year"}});
    EXPECT_EQ(run(runConvert, {file, dir.file("dos.CAL"), "--version", "8"}), kExitOk);
    const std::vector<uint8_t> dos = test::readBytes(dir.file("dos.CAL"));
    // The parts add up to 187 bytes, the exact size of the version 8 file with this one event, so
    // a lost or stray byte shows.
    ASSERT_EQ(dos.size(), 1u + 1 + 2 + 86 + 1 + 95 + 1);
    EXPECT_EQ(dos[1], 8);
    // Taken back to version 10 and listed, to show that date and text survive both conversions.
    EXPECT_EQ(run(runConvert, {dir.file("dos.CAL"), dir.file("back.CAL"), "--version", "10"}), kExitOk);
    EXPECT_EQ(run(runList, {dir.file("back.CAL")}), kExitOk);
    EXPECT_EQ(out.str(), "01.01.2027  New Year\n");

    EXPECT_EQ(run(runConvert, {dir.file("missing.CAL"), dir.file("x.CAL"), "--version", "10"}), kExitLoadFailed);
    EXPECT_TRUE(test::readBytes(dir.file("x.CAL")).empty());
    EXPECT_EQ(run(runConvert, {file, dir.file("no/folder.CAL"), "--version", "10"}), kExitSaveFailed);
    EXPECT_NE(err.str().find("no/folder.CAL: No such file or directory"), std::string::npos);
}

TEST_F(CliTest, OutputsThatAreNotRegularFilesOrTheDatabaseItselfAreRefused) {
    const std::string file = dir.file("y.CAL");
    writeDatabase(file, {{{1, 1, 2027}, "New Year"}});
    const std::vector<uint8_t> database = test::readBytes(file);
    // Opening a FIFO for writing waits for a reader, and there is none here, so a command that did
    // not refuse it first could hang the test.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // A link's relative target counts from the link's own folder, so this one leads to the
    // database itself, which a comparison of the two path texts would not show.
    std::filesystem::create_symlink("y.CAL", dir.file("link.CAL"));
    const struct {
        std::string_view name;
        int (*command)(Context&, Arguments&);
        std::vector<std::string> args;
        std::string told;
    } cases[] = {
        {"convert to a FIFO", runConvert, {file, dir.file("fifo"), "--version", "10"}, "not a regular file"},
        {"sample to a FIFO", runSample, {dir.file("fifo")}, "not a regular file"},
        {"export over the database", runExport, {"csv", file, file}, "it is the event file being exported"},
        {"export over it through a link", runExport, {"duvo", file, dir.file("link.CAL")}, "being exported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.command, c.args), kExitSaveFailed);
        EXPECT_NE(err.str().find(c.told), std::string::npos) << err.str();
        // After each refusal the database must be the same byte for byte, and the FIFO must still
        // be a FIFO, not replaced by a regular file.
        EXPECT_EQ(test::readBytes(file), database);
        EXPECT_EQ(std::filesystem::status(dir.file("fifo")).type(), std::filesystem::file_type::fifo);
    }
}

TEST_F(CliTest, ConvertToVersion8SaysWhatItLeavesOut) {
    auto db = std::make_unique<EventDatabase>();
    makeSampleDatabase(*db, 20, Date{1, 6, 1997}, 3);
    // One slot is set up for each kind of loss: an end hour, a day interval on a recurring event,
    // and a custom type name.
    db->events.slots[0].endHour = 10;
    db->events.slots[1].period = 'R';
    db->events.slots[1].recurDays = 5;
    db->events.slots[2].eventType = '*';
    storeTerminated(db->events.slots[2].customType, "Chess");
    // The sample may hold such fields of its own, so the expected counts are taken from the edited
    // table and not written as 1.
    const DosVersionLoss loss = dosVersionLoss(*db);
    ASSERT_TRUE(saveDatabase(dir.file("z.CAL"), *db, kCurrentFileVersion));
    EXPECT_EQ(run(runConvert, {dir.file("z.CAL"), dir.file("z8.CAL"), "--version", "8"}), kExitOk);
    EXPECT_EQ(err.str(),
              "kestal-cli: version 8 cannot hold 3 scheduled program(s); they were left out\n"
              "kestal-cli: version 8 cannot hold " +
                  std::to_string(loss.endTimes) +
                  " end time(s) of events; they were left out\n"
                  "kestal-cli: version 8 cannot hold " +
                  std::to_string(loss.recurIntervals) +
                  " day interval(s) of recurring events; they were left out\n"
                  "kestal-cli: version 8 cannot hold " +
                  std::to_string(loss.customTypes) + " custom type name(s) of events; they were left out\n");
    // The expected text above is built from these counts, so they are checked as well: with zeros
    // it would prove nothing about the three edited slots.
    EXPECT_GE(loss.endTimes, 1);
    EXPECT_GE(loss.recurIntervals, 1);
    EXPECT_GE(loss.customTypes, 1);
    // A table that version 8 holds whole converts without a word.
    writeDatabase(dir.file("plain.CAL"), {{{1, 1, 2027}, "New Year"}});
    EXPECT_EQ(run(runConvert, {dir.file("plain.CAL"), dir.file("plain8.CAL"), "--version", "8"}), kExitOk);
    EXPECT_EQ(err.str(), "");
}

TEST_F(CliTest, ReadingCommandsReadADatabaseOnAReadOnlyMedium) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not root: a read-only file system cannot be mounted";
    }
    const std::string medium = dir.file("medium");
    std::filesystem::create_directory(medium);
    if (::mount("kestal-test", medium.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    }
    // Declared only once the mount has succeeded. The destructor unmounts on any return from here
    // on, a failed ASSERT included, and before the fixture's temporary folder is destroyed.
    const struct Unmount {
        std::string path;
        ~Unmount() { ::umount(path.c_str()); }
    } unmount{medium};
    const std::string file = medium + "/r.CAL";
    // Written while the medium still takes writes; the remount then turns the same tmpfs read-only
    // and keeps its files.
    writeDatabase(file, {{{1, 1, 2027}, "New Year"}});
    ASSERT_EQ(::mount("kestal-test", medium.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    // The export puts its output in the temporary folder outside the medium, where writing still
    // works.
    const struct {
        int (*command)(Context&, Arguments&);
        std::vector<std::string> args;
    } reading[] = {
        {runList, {file}},
        {runInfo, {file}},
        {runFind, {file, "year"}},
        {runStats, {file}},
        {runAgenda, {file, "--date", "2026-12-31"}},
        {runCalendar, {file, "--month", "1", "--year", "2027"}},
        {runExport, {"csv", file, dir.file("out.csv")}},
    };
    for (const auto& c : reading) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        EXPECT_EQ(run(c.command, c.args), kExitOk) << err.str();
        EXPECT_EQ(err.str(), "");
    }
    // The program itself opens its database for reading and writing, as it always has.
    EXPECT_EQ(run(runSort, {file}), kExitLoadFailed);
    EXPECT_NE(err.str().find("Read-only file system"), std::string::npos);
}

TEST_F(CliTest, BadUsageSaysWhatWasWrongInOneLine) {
    // No Data Location in this profile: a left-out FILE names nothing.
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    struct Case {
        int (*command)(Context&, Arguments&);
        std::vector<std::string> args;
        std::string told;
    };
    const Case cases[] = {
        {runList, {}, "no FILE given, and the profile " + dir.file("kestal/kestal.ini") + " names no Data Location"},
        {runList, {"a", "b"}, "unexpected argument 'b'"},
        {runList, {"a", "--all"}, "unknown option '--all'"},
        {runConvert, {"a", "b"}, "--version 8 or --version 10 is missing"},
        {runConvert, {"a", "b", "--version", "9"}, "--version takes 8 or 10, not '9'"},
        {runConvert, {"a", "b", "--version"}, "--version needs a value"},
        {runConvert, {"--version", "8"}, "OUT is missing"},
        {runSample, {}, "OUT is missing"},
        {runSample, {"out", "--events", "501"}, "--events takes a number from 0 to 500, not '501'"},
        {runSample, {"out", "--events", "ten"}, "--events takes a number from 0 to 500, not 'ten'"},
        {runExport, {"pdf", "a", "b"}, "unknown format 'pdf'"},
        {runFind, {}, "TEXT is missing"},
        {runDatecalc, {"2026-01-01", "2026-02-30"}, "FINISH takes a date YYYY-MM-DD, not '2026-02-30'"},
        {runAgenda, {"a", "--date", "tomorrow"}, "--date takes a date YYYY-MM-DD, not 'tomorrow'"},
        {runCalendar, {"a", "--month", "2"}, "--month and --year go together"},
        {runCalendar, {"a", "--month", "13", "--year", "2026"}, "--month takes 1 to 12, not '13'"},
    };
    // The messages carry the command's name from the context; one fixed name lets all the cases
    // share the expected text.
    context.command = "x";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Files such as a and b do not exist here, yet the status is the one for usage, not for
        // loading: the arguments are checked before a file is opened.
        EXPECT_EQ(run(c.command, c.args), kExitUsage);
        EXPECT_EQ(err.str(), "kestal-cli x: " + std::string(c.told) + " (see 'kestal-cli x --help')\n");
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(CliTest, LeftOutFileIsTheProfilesDataLocation) {
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const std::string file = dir.file("named.CAL");
    writeDatabase(file, {{{5, 3, 1997}, "Anna"}});
    std::filesystem::create_directories(dir.file("kestal"));
    const std::string profile = "[Kestal]\nData Location=" + file + "\n";
    test::writeBytes(dir.file("kestal/kestal.ini"), std::vector<uint8_t>(profile.begin(), profile.end()));
    EXPECT_EQ(run(runList, {}), kExitOk);
    EXPECT_EQ(out.str(), "05.03.1997  Anna\n");
    // With FILE left out, the single word is taken as TEXT, not as the database.
    EXPECT_EQ(run(runFind, {"Ann"}), kExitOk);
    EXPECT_EQ(out.str(), "0: 05.03.1997  Anna\n");
    EXPECT_EQ(run(runExport, {"csv", dir.file("out.txt")}), kExitOk);
    EXPECT_NE(test::readBytes(dir.file("out.txt")).size(), 0u);
    EXPECT_EQ(run(runConvert, {dir.file("old.CAL"), "--version", "8"}), kExitOk);
    // at throws when the output is too short, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(test::readBytes(dir.file("old.CAL")).at(1), 8);
}

TEST_F(CliTest, SampleWritesEveryPeriodAndTypeAroundToday) {
    const std::string file = dir.file("demo.CAL");
    EXPECT_EQ(run(runSample, {file, "--events", "500"}), kExitOk);
    auto db = std::make_unique<EventDatabase>();
    test::RecordingReporter reporter;
    ASSERT_EQ(loadEventFile(file, *db, reporter), 500);
    EXPECT_GT(db->programs.programCount, 0);
    // Each letter is collected once, when it first occurs; the loops at the end then look for the
    // ones they require.
    std::string periods, types;
    for (int i = 0; i < db->events.eventCount; ++i) {
        const EventRecord& r = db->events.slots[static_cast<size_t>(i)];
        if (periods.find(r.period) == std::string::npos)
            periods += r.period;
        if (types.find(r.eventType) == std::string::npos)
            types += r.eventType;
        // Only the dates of once-off events are checked: they must lie less than 400 days before
        // or after the fixed 22.12.2026.
        if (r.hasPeriod(PeriodCode::OnceOff)) {
            EXPECT_LT(std::abs(dayNumber({r.day, r.month, r.year}) - dayNumber(clock.today())), 400);
        }
    }
    for (char p : std::string("OWMSYR"))
        EXPECT_NE(periods.find(p), std::string::npos) << p;
    for (char t : std::string("NMATHCESBWD*"))
        EXPECT_NE(types.find(t), std::string::npos) << t;
}

}  // namespace
}  // namespace kestal::cli
