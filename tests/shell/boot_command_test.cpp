// kestal-cli boot run as a new user would run it: the real program with a clean profile, on a
// terminal (a pseudo-terminal the test types into) or without one, starting real programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/event_file.h"
#include "core/text_field.h"
#include "reminders/last_boot.h"
#include "scheduler/program_table.h"
#include "shell/calendar_sync.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "tests/scheduler/launch_records.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::TempDir;

// Runs kestal-cli in a child process and judges it by its exit status, its captured output and the
// files it leaves. The fixture writes a database with a birthday today and three due programs into
// a temporary folder, and points the environment there for the child to inherit. runCli waits for
// kestal-cli itself but not for the programs it starts, so started() waits for the records they
// write. The profile's LastBoot carries state from run to run: a second boot on the same day does
// nothing unless it is forced or the profile is reset.
struct CliRun {
    // Stays -1 when the pseudo-terminal cannot be set up, so a failed setup never looks like a
    // successful run.
    int status = -1;
    std::string out;
    std::string err;
};

std::string fileText(const std::string& path) {
    const auto bytes = test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Runs kestal-cli with the arguments. With terminalInput its standard input is a terminal on
// which that text has been typed; otherwise it reads from /dev/null.
CliRun runCli(const TempDir& dir, const std::vector<std::string>& arguments,
              const std::optional<std::string>& terminalInput = std::nullopt) {
    std::vector<std::string> all{KESTAL_CLI_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers go into the strings of `all`, which must not change or grow from here until the
    // child has called execv.
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const std::string outPath = dir.file("cli.out");
    const std::string errPath = dir.file("cli.err");

    int terminal = -1;
    int typed = -1;
    if (terminalInput) {
        // O_NOCTTY here and on the other end keeps the pseudo-terminal from becoming the test
        // process's controlling terminal.
        terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
            return {};
        }
        // The terminal end is opened first and the text is written before the fork, so the answer
        // is already waiting when kestal-cli asks. A terminal hands over input by the line, so the
        // typed text has to end in a newline.
        typed = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
        if (typed < 0 || ::write(terminal, terminalInput->data(), terminalInput->size()) < 0) {
            return {};
        }
    }
    const pid_t child = ::fork();
    // The child only redirects its three standard streams and becomes kestal-cli. If execv fails
    // it leaves through _exit with 127, so it does not go on running the tests as a second copy of
    // the process.
    if (child == 0) {
        const int in = terminalInput ? typed : ::open("/dev/null", O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    CliRun run;
    int status = 0;
    ::waitpid(child, &status, 0);
    // Both ends stay open until the child has ended: closing the controlling side earlier would
    // hang up the terminal while kestal-cli may still read from it.
    if (terminal >= 0) {
        ::close(typed);
        ::close(terminal);
    }
    // A child ended by a signal has no exit status and is given as -1, which no normal exit can
    // produce, as those lie in 0 to 255.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = fileText(outPath);
    run.err = fileText(errPath);
    return run;
}

class BootCommand : public testing::Test {
protected:
    // Can be called again within a test to restore the database: create_directory accepts a folder
    // that is already there. Each call also points XDG_CONFIG_HOME back at the folder in m_dir, so
    // a test that uses another place has to set it again afterwards.
    void SetUp() override {
        std::filesystem::create_directory(m_records);
        ::setenv("KESTAL_RECORD_DIR", m_records.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        const Date today = SystemClock().today();
        auto database = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(database->info);
        // A yearly birthday on today's day and month, so that a reminder is due whenever the test
        // runs.
        database->events.slots[0] =
            test::EventBuilder().date(today.day, today.month, 1990).period('Y').type('B').text("Anna");
        // The slot was written directly, so the count has to be set by hand.
        database->events.eventCount = 1;
        const std::string helper = test::recordArgsProgram();
        // A cycle of 1 divides every count, so all three programs are due at each check. Only this
        // one has postpone set, which makes the check ask before starting it. The words "asked"
        // and "unattended" are arguments that come back in the records and tell the two apart.
        storeProgram(database->programs, -1, {"Weekly backup", helper, "asked", 1, true, 2});
        storeProgram(database->programs, -1, {"Mail check", helper, "unattended", 1, false, 1});
        // Names a file that does not exist, so each check that runs has one failure to report
        // while the other programs still start.
        storeProgram(database->programs, -1, {"Gone", m_dir.file("no-such-program"), "", 1, false, 0});
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    }
    void TearDown() override {
        ::unsetenv("KESTAL_RECORD_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // Gives the first argument of each program that wrote a record, with `count` as the number of
    // records to wait for. A record without arguments makes at(0) throw.
    std::vector<std::string> started(size_t count) const {
        std::vector<std::string> first;
        for (const auto& record : test::waitForRecords(m_records, count)) {
            first.push_back(record.arguments.at(0));
        }
        // The programs run side by side and may finish in any order; sorting makes the result
        // comparable.
        std::sort(first.begin(), first.end());
        return first;
    }
    std::string profilePath() const { return m_dir.file("config/kestal/kestal.ini"); }
    // Message 3 for the program that is gone, and which program it is and why.
    std::string goneFailed() const;

    TempDir m_dir;
    // Built from m_dir, so m_dir has to be declared before it: members are initialised in the
    // order of declaration.
    std::string m_records = m_dir.file("records");
    std::string m_file = m_dir.file("events.CAL");
};

// Ends in a space without a newline, so whatever kestal-cli prints as the answer follows on the
// same line.
const std::string kQuestion = "Scheduled Program: Weekly backup is due. Do you wish to perform it now? [y/N] ";
// The space before the newline is part of the text that is compared.
const std::string kMessage3 = "There is a problem running the program. Please check the program settings. \n";
std::string BootCommand::goneFailed() const {
    return kMessage3 + "kestal-cli: scheduled program \"Gone\" (" + m_dir.file("no-such-program") +
           "): it is not found\n";
}

const std::string kFirstBoot =
    "No Bootup data was found. This is probably because this is the first boot of Kestal. However, if it happens "
    "often please contact the author.\n";

TEST_F(BootCommand, NothingNamedPrintsAndWritesNothing) {
    // Without a file argument or a profile there is no database to check. The run counts as a
    // success and does not even create the configuration folder.
    const CliRun run = runCli(m_dir, {"boot"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("config")));
}

TEST_F(BootCommand, AnswersToTheDueProgram) {
    struct Case {
        std::string_view name;
        std::vector<std::string> options;
        std::optional<std::string> typed;  // std::nullopt: no terminal
        std::string shownAnswer;           // what follows the question on the output
        bool askedStarts;
    };
    // kestal-cli prints the answer itself when a flag or the lack of a terminal decides it. A
    // typed answer is not printed, hence the empty texts: the output goes to a file, which does
    // not get the terminal's echo. Only "y" and "yes" start the program; Enter alone and other
    // words count as no.
    const Case cases[] = {
        {"no terminal, no flag", {}, std::nullopt, "n\n", false},
        {"--yes without a terminal", {"--yes"}, std::nullopt, "y\n", true},
        {"--no", {"--no"}, std::nullopt, "n\n", false},
        {"y typed", {}, "y\n", "", true},
        {"yes typed", {}, "yes\n", "", true},
        {"Enter alone", {}, "\n", "", false},
        {"anything else", {}, "maybe\n", "", false},
        {"--no wins over the terminal", {"--no"}, "y\n", "n\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the profile there is no LastBoot, so each case is a first boot; otherwise the
        // check would run for the first case only. The records go too, so that starts of an
        // earlier case are not counted.
        std::filesystem::remove_all(m_dir.file("config"));
        std::filesystem::remove_all(m_records);
        std::filesystem::create_directory(m_records);
        std::vector<std::string> arguments{"--date-order", "dmy", "boot", m_file};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CliRun run = runCli(m_dir, arguments, c.typed);
        EXPECT_EQ(run.status, 0);
        // Compared whole: the first-boot notice, then the failure of the missing program, and
        // nothing about the programs that started or were declined.
        EXPECT_EQ(run.err, kFirstBoot + goneFailed());
        // The reminder as agenda prints it, then the question.
        EXPECT_EQ(run.out.substr(0, run.out.find(kQuestion)), "Birthday\nToday:\nAnna\nis " +
                                                                  std::to_string(SystemClock().today().year - 1990) +
                                                                  " years old today.\n\n");
        EXPECT_EQ(run.out.substr(run.out.find(kQuestion) + kQuestion.size()), c.shownAnswer);
        // The unattended program starts whatever the answer was; the other adds a second record
        // only after a yes.
        EXPECT_EQ(started(c.askedStarts ? 2 : 1), c.askedStarts ? (std::vector<std::string>{"asked", "unattended"})
                                                                : (std::vector<std::string>{"unattended"}));
        // The day is recorded after a no as well, so declining does not bring the question back at
        // the next start that day.
        Profile profile(profilePath());
        EXPECT_EQ(profile.queryString(kProfileApplication, kLastBootKey), formatLastBoot(SystemClock().today()));
    }
}

// An item an engine such as vdirsyncer put in the calendar folder, for today at six.
std::string phoneItem(std::string_view uid, std::string_view summary) {
    const Date today = SystemClock().today();
    char day[32];
    // Eight digits, such as 20261225, which then make DTSTART 20261225T180000. Without a trailing
    // Z that is local time, so the item falls on today in whatever zone the test runs. The casts
    // give %d the int it expects.
    std::snprintf(day, sizeof day, "%04d%02d%02d", int(today.year), int(today.month), int(today.day));
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:" + std::string(uid) +
           "\r\nDTSTAMP:" + day + "T070000Z\r\nDTSTART:" + day + "T180000\r\nDTEND:" + day +
           "T183000\r\nSUMMARY:" + std::string(summary) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST_F(BootCommand, SyncsWithTheCalendarFolderBeforeTheCheckAndGoesOnWhenTheSyncFails) {
    const std::string folder = m_dir.file("calendar");
    std::filesystem::create_directory(folder);
    const auto put = [&](const std::string& name, const std::string& text) {
        ASSERT_TRUE(writeFileAtomically(folder + "/" + name,
                                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    };
    put("phone.ics", phoneItem("phone-1@example.org", "Dentist typed on the phone"));
    Profile profile(profilePath());
    ASSERT_TRUE(profile.writeString(kProfileApplication, kCalendarFolderKey, folder));
    // No item was put into the database by hand, so the phone's text can reach the output only if
    // the sync ran before the reminders were gathered.
    const CliRun run = runCli(m_dir, {"boot", m_file, "--no"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Dentist typed on the phone"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Anna"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);  // Anna's file beside it

    // A sync that cannot carry everything is told once, and the reminders still come.
    put("junk.ics", "not a calendar\r\n");
    // The first run has already recorded today, so only --force gets the check, and the sync with
    // it, to run again.
    const CliRun forced = runCli(m_dir, {"boot", m_file, "--force", "--no"});
    EXPECT_EQ(forced.status, 0);
    EXPECT_NE(forced.out.find("Dentist typed on the phone"), std::string::npos);
    // The general text names the folder; the file that could not be read has to be named as well.
    EXPECT_NE(forced.err.find(calendarSyncFailedText(folder)), std::string::npos) << forced.err;
    EXPECT_NE(forced.err.find("junk.ics"), std::string::npos);
}

TEST_F(BootCommand, OnceADayThenForced) {
    ASSERT_EQ(runCli(m_dir, {"boot", m_file, "--no"}).status, 0);
    // With --yes a check that ran would start both programs and print the reminder, so the empty
    // output shows that it was skipped.
    const CliRun again = runCli(m_dir, {"boot", m_file, "--yes"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(started(1), (std::vector<std::string>{"unattended"}));
    const CliRun forced = runCli(m_dir, {"boot", m_file, "--force", "--yes"});
    EXPECT_EQ(forced.status, 0);
    EXPECT_NE(forced.out.find(kQuestion + "y\n"), std::string::npos);
    // No first-boot notice this time, since the first run left a LastBoot; the missing program is
    // reported again.
    EXPECT_EQ(forced.err, goneFailed());
    // One record from the first run and two from the forced one; the skipped run in between added
    // none.
    EXPECT_EQ(started(3), (std::vector<std::string>{"asked", "unattended", "unattended"}));
}

TEST_F(BootCommand, UsesTheProfilesDataLocation) {
    Profile profile(profilePath());
    ASSERT_TRUE(profile.writeString(kProfileApplication, kDataLocationKey, m_file));
    // No file is named on the command line, so the birthday can come only from the database the
    // profile points to.
    const CliRun run = runCli(m_dir, {"boot", "--no"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Anna"), std::string::npos);
    EXPECT_NE(run.out.find(kQuestion + "n\n"), std::string::npos);
}

TEST_F(BootCommand, FailuresHaveTheirOwnStatus) {
    struct Case {
        std::string_view name;
        std::vector<std::string> arguments;
        int status;
        std::string told;  // what standard error must begin with
    };
    // A database that cannot be loaded ends with 3, wrong usage with 2. Only the beginning of
    // standard error is compared, so text may follow it.
    const Case cases[] = {
        {"missing file",
         {"boot", m_dir.file("missing.CAL")},
         3,
         "Error Loading Records(CAL)!\n" + m_dir.file("missing.CAL") + ": No such file or directory\nload result -1\n"},
        {"both answers", {"boot", m_file, "--yes", "--no"}, 2, "kestal-cli boot: --yes and --no go one at a time"},
        {"two files", {"boot", m_file, m_file}, 2, "kestal-cli boot: unexpected argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(m_dir, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.starts_with(c.told)) << run.err;
    }
    // A failed load must not leave a new, empty database under the name that was asked for.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("missing.CAL")));
}

TEST_F(BootCommand, RemovedEventsTheSavedEventsFileCannotTakeGoToStandardErrorWithStatus6) {
    // Replaces the fixture's database with one that has no programs and two events long past,
    // which the boot check removes.
    auto database = std::make_unique<EventDatabase>();
    setNewDatabaseInfo(database->info);
    database->events.slots[0] = test::EventBuilder().date(1, 3, 1997).text("one");
    database->events.slots[1] = test::EventBuilder().date(2, 3, 1997).text("two");
    database->events.eventCount = 2;
    ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    Profile profile(profilePath());
    ASSERT_TRUE(profile.writeString(kProfileApplication, kSaveRemovedDataKey, "1"));
    // The folder "none" does not exist, so the file for removed events cannot be created.
    ASSERT_TRUE(profile.writeString(kProfileApplication, kSaveFileKey, m_dir.file("none/old.txt")));
    const CliRun run = runCli(m_dir, {"--date-order", "dmy", "boot", m_file, "--no"});
    EXPECT_EQ(run.status, 6);
    // The removed events are written out in full, so their text is not lost with the file. The
    // dates follow --date-order dmy: day 1, month 3 gives 01-03-1997.
    const std::string told =
        "Error Saving Removed Event!\n01-03-1997,00:00 ,00:00 ,00,1,ON,\"\",\"one\"\n"
        "02-03-1997,00:00 ,00:00 ,00,1,ON,\"\",\"two\"\n";
    EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    // The first and the last place of the heading are the same, so it is printed once for both
    // events and not once for each.
    EXPECT_EQ(run.err.find("Error Saving Removed Event!"), run.err.rfind("Error Saving Removed Event!"));
    auto after = std::make_unique<EventDatabase>();
    SilentReporter quiet;
    EXPECT_EQ(loadEventFile(m_file, *after, quiet), 0);
}

// A file system of 64 KB of the test's own at `folder`, in a mount namespace of the test
// process's own (which the kestal-cli it starts shares), so nothing outside sees it. Only root
// may mount: the reason it cannot is returned, else an empty text.
std::string mountSmallDisk(const std::string& folder) {
    if (::geteuid() != 0) {
        return "a full disk is made as a small tmpfs, which only root can mount";
    }
    std::filesystem::create_directories(folder);
    // The order matters: the process first gets a mount namespace of its own, then its mounts are
    // made private, and only then is the tmpfs mounted. A new namespace can still pass mounts on
    // to the one it was copied from until they are private. The process stays in its namespace
    // after the test.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    return {};
}

// Fills the file system that holds the folder to its last byte.
void fillDisk(const std::string& folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 'f');
    // A write that puts down at least one byte is repeated at the same size; a failed one halves
    // it. The size goes from 4096 down to 1 and then to 0, which ends the loop, so the last gaps
    // are filled byte by byte.
    for (size_t size = block.size(); size > 0;) {
        if (::write(fd, block.data(), size) <= 0) {
            size /= 2;
        }
    }
    ::close(fd);
}

TEST_F(BootCommand, AFullDiskLeavesTheSavedEventsFileWholeLinesAndTheProfileFullStartsNothing) {
    const std::string disk = m_dir.file("disk");
    if (const std::string why = mountSmallDisk(disk); !why.empty()) {
        GTEST_SKIP() << why;
    }
    // The saved-events file on the full disk, its last page with room for 10 bytes: the next
    // line, longer, fits only in part.
    std::string lines;
    // Stops at 40 lines, 4000 bytes, as another 100 would pass 4086. The line of b's then has 4096
    // - 10 - 4000 - 1 = 85 letters and a newline, which makes 4086 bytes and leaves 10 in the
    // page.
    while (lines.size() + 100 <= 4096 - 10) {
        lines += std::string(99, 'a') + "\n";
    }
    lines += std::string(4096 - 10 - lines.size() - 1, 'b') + "\n";
    const std::string saved = disk + "/saved.txt";
    test::writeBytes(saved, std::vector<uint8_t>(lines.begin(), lines.end()));
    auto database = std::make_unique<EventDatabase>();
    setNewDatabaseInfo(database->info);
    database->events.slots[0] = test::EventBuilder().date(1, 3, 1997).text("one");
    database->events.eventCount = 1;
    ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    {
        Profile profile(profilePath());
        ASSERT_TRUE(profile.writeString(kProfileApplication, kSaveRemovedDataKey, "1"));
        ASSERT_TRUE(profile.writeString(kProfileApplication, kSaveFileKey, saved));
    }
    // Comes after the saved-events file is written: the filler takes the free pages, while the 10
    // bytes in that file's last page stay usable to that file alone.
    fillDisk(disk);
    const CliRun expire = runCli(m_dir, {"expire", m_file, "--date", "2030-01-01"});
    EXPECT_EQ(expire.status, 6) << expire.err;
    // The part of the new line that did fit must be taken back, so the file is just as it was
    // before the run.
    EXPECT_EQ(fileText(saved), lines);

    // The profile on the full disk: LastBoot cannot be written, so the boot check starts no
    // program (a second boot start of the day would start it again) and ends with status 4.
    std::filesystem::remove(disk + "/filler");
    std::filesystem::remove(saved);
    ::setenv("XDG_CONFIG_HOME", (disk + "/config").c_str(), 1);
    SetUp();  // the database of the due programs again, the profile now on the small disk
    // Going through the day number gives the right date on the first of a month or a year too. A
    // LastBoot of yesterday makes the run a new day's boot and not a first one.
    const Date yesterday = dateFromDayNumber(dayNumber(SystemClock().today()) - 1);
    {
        Profile profile(disk + "/config/kestal/kestal.ini");
        ASSERT_TRUE(profile.writeString(kProfileApplication, kLastBootKey, formatLastBoot(yesterday)));
    }
    ::setenv("XDG_CONFIG_HOME", (disk + "/config").c_str(), 1);
    // The lock files exist already, as after any earlier start: they take no room.
    ASSERT_EQ(runCli(m_dir, {"boot", m_file, "--no"}).status, 0);
    // The unattended program it started may write its record after kestal-cli has ended: the
    // records are cleared only once it is there.
    ASSERT_EQ(started(1), std::vector<std::string>{"unattended"});
    {
        // The run before has set LastBoot to today, which would make the next one skip the check;
        // yesterday is put back.
        Profile profile(disk + "/config/kestal/kestal.ini");
        ASSERT_TRUE(profile.writeString(kProfileApplication, kLastBootKey, formatLastBoot(yesterday)));
    }
    std::filesystem::remove_all(m_records);
    std::filesystem::create_directory(m_records);
    fillDisk(disk);
    // With --yes both programs would start if the check went on, so the empty records folder
    // covers the asked one as well as the unattended one.
    const CliRun boot = runCli(m_dir, {"boot", m_file, "--yes"});
    EXPECT_EQ(boot.status, 4) << boot.err;
    EXPECT_NE(boot.err.find("Error Writing to OS2.INI"), std::string::npos) << boot.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a start, were there one
    EXPECT_TRUE(std::filesystem::is_empty(m_records));
    ::umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace kestal
