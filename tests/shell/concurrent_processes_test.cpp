// Several kestal-cli processes on one database at once, as a login and a terminal run them:
// each process's change must survive the others', a held lock makes the others wait (and then
// see its result) or end with their own status, and the once-a-day boot check runs once.
// The processes are the real program; a few rounds each here, many in bench/concurrent_runs.sh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/event_file.h"
#include "core/file_lock.h"
#include "core/list_operations.h"
#include "core/text_field.h"
#include "reminders/last_boot.h"
#include "scheduler/program_table.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "tests/scheduler/launch_records.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::TempDir;

constexpr int kRounds = 5;

// Starts kestal-cli with the arguments, standard input from /dev/null and its output to
// files in the folder named after `tag`.
pid_t startCli(const TempDir& dir, const std::string& tag, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KESTAL_CLI_PROGRAM);
    const std::string outPath = dir.file(tag + ".out");
    const std::string errPath = dir.file(tag + ".err");
    const pid_t child = ::fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

int exitStatus(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string fileText(const std::string& path) {
    const auto bytes = test::readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::unique_ptr<EventDatabase> load(const std::string& path) {
    auto database = std::make_unique<EventDatabase>();
    SilentReporter quiet;
    EXPECT_GE(loadEventFile(path, *database, quiet), 0);
    return database;
}

std::vector<std::string> descriptions(const EventDatabase& database) {
    std::vector<std::string> texts;
    for (int i = 0; i < database.events.eventCount; ++i) {
        texts.push_back(readField(database.events.slots[static_cast<size_t>(i)].description));
    }
    return texts;
}

class ConcurrentProcesses : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_records);
        ::setenv("KESTAL_RECORD_DIR", m_records.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KESTAL_RECORD_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
    }

    // Unsorted events, of which the once-off ones in 2020 have expired by 2030.
    void writeUnsorted() {
        auto database = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(database->info);
        const struct {
            int16_t day, month, year;
            char period;
            const char* text;
        } events[] = {{9, 9, 2040, 'O', "late"},
                      {1, 1, 2020, 'O', "expired one"},
                      {5, 5, 1990, 'Y', "yearly"},
                      {2, 2, 2020, 'O', "expired two"},
                      {3, 3, 2035, 'O', "middle"}};
        for (const auto& e : events) {
            database->events.slots[static_cast<size_t>(database->events.eventCount++)] =
                test::EventBuilder().date(e.day, e.month, e.year).period(e.period).type('N').text(e.text);
        }
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    }

    // A database whose one program is due at every check, or never (its count only rises).
    void writeWithProgram(int16_t cyclePeriod) {
        auto database = std::make_unique<EventDatabase>();
        setNewDatabaseInfo(database->info);
        storeProgram(database->programs, -1, {"Backup", test::recordArgsProgram(), "run", cyclePeriod, false, 2});
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
    }

    void setLastBoot(const Date& date) {
        Profile profile(m_dir.file("config/kestal/kestal.ini"));
        ASSERT_TRUE(profile.writeString(kProfileApplication, kLastBootKey, formatLastBoot(date)));
    }

    int16_t checkCount() { return decodeProgramRecord(load(m_file)->programs.slots[0]).checkCount; }

    size_t recordsWritten() const {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(m_records), std::filesystem::directory_iterator()));
    }

    TempDir m_dir;
    std::string m_records = m_dir.file("records");
    std::string m_file = m_dir.file("events.CAL");
};

TEST_F(ConcurrentProcesses, SortAndExpireAtOnceBothTakeEffect) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeUnsorted();
        const pid_t sort = startCli(m_dir, "sort", {"sort", m_file});
        const pid_t expire = startCli(m_dir, "expire", {"expire", m_file, "--date", "2030-01-01"});
        EXPECT_EQ(exitStatus(sort), 0) << fileText(m_dir.file("sort.err"));
        EXPECT_EQ(exitStatus(expire), 0) << fileText(m_dir.file("expire.err"));
        EXPECT_EQ(descriptions(*load(m_file)), (std::vector<std::string>{"middle", "yearly", "late"}));
    }
}

TEST_F(ConcurrentProcesses, AHeldLockIsWaitedForOrEndsWithItsOwnStatus) {
    writeUnsorted();
    {
        // Another process's load-change-save, here held by the test: a short one is waited
        // for, and its result is what the waiting command works on.
        FileLock held = FileLock::forDatabase(m_file, kDatabaseLockWait);
        ASSERT_TRUE(held.held());
        const pid_t sort = startCli(m_dir, "sort", {"sort", m_file});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto database = load(m_file);
        database->events.eventCount = 1;  // only "late" is left
        ASSERT_TRUE(saveDatabase(m_file, *database, kCurrentFileVersion));
        held.release();
        EXPECT_EQ(exitStatus(sort), 0);
        EXPECT_EQ(descriptions(*load(m_file)), std::vector<std::string>{"late"});
    }
    writeUnsorted();
    FileLock held = FileLock::forDatabase(m_file, kDatabaseLockWait);
    const std::vector<uint8_t> unsorted = test::readBytes(m_file);
    // Held for longer than the wait: every saving command ends with status 5, changing nothing.
    const std::vector<std::vector<std::string>> commands{{"sort", m_file},
                                                         {"expire", m_file, "--date", "2030-01-01"},
                                                         {"convert", m_file, m_file, "--version", "10"},
                                                         {"boot", m_file, "--force"}};
    std::vector<pid_t> running;
    for (size_t i = 0; i < commands.size(); ++i) {
        running.push_back(startCli(m_dir, "busy" + std::to_string(i), commands[i]));
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i][0]);
        EXPECT_EQ(exitStatus(running[i]), 5);
        EXPECT_NE(fileText(m_dir.file("busy" + std::to_string(i) + ".err")).find(m_file), std::string::npos);
    }
    EXPECT_EQ(test::readBytes(m_file), unsorted);
}

// What can be found at a lock path in place of a lock file of the user's own. None of them may
// be gone on without: two processes would then both change the file.
struct PlantedLock {
    std::string_view name;
    void (*plant)(const std::string& lockPath, const TempDir& dir);
    bool needsRoot;     // another user's file: root alone can make one here
    bool needsNonRoot;  // a file the user cannot open: root opens any file
};

const PlantedLock kPlantedLocks[] = {
    {"folder", [](const std::string& p, const TempDir&) { std::filesystem::create_directory(p); }, false, false},
    {"FIFO", [](const std::string& p, const TempDir&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false, false},
    {"dangling link",
     [](const std::string& p, const TempDir& d) { std::filesystem::create_symlink(d.file("gone"), p); }, false, false},
    {"link to another file",
     [](const std::string& p, const TempDir& d) {
         test::writeBytes(d.file("other"), {});
         std::filesystem::create_symlink(d.file("other"), p);
     },
     false, false},
    {"another user's file",
     [](const std::string& p, const TempDir&) {
         test::writeBytes(p, {});
         ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
     },
     true, false},
    {"unreadable file",
     [](const std::string& p, const TempDir&) {
         test::writeBytes(p, {});
         ASSERT_EQ(::chmod(p.c_str(), 0), 0);
     },
     false, true},
};

bool plantable(const PlantedLock& planted) {
    return !(planted.needsRoot && ::geteuid() != 0) && !(planted.needsNonRoot && ::geteuid() == 0);
}

void removePlanted(const std::string& lockPath) {
    std::error_code ignored;
    std::filesystem::remove_all(lockPath, ignored);
}

TEST_F(ConcurrentProcesses, APlantedLockPathRefusesTheCommandsAndChangesNothing) {
    const std::string databaseLock = databaseLockPath(m_file);
    const std::string bootLock = m_dir.file("config/kestal/kestal.ini.boot.lock");
    std::filesystem::create_directories(m_dir.file("config/kestal"));
    for (const PlantedLock& planted : kPlantedLocks) {
        SCOPED_TRACE(std::string(planted.name));
        if (!plantable(planted)) {
            continue;  // see the table
        }
        // Sort and expire at once, each refused: neither change is made, so none is lost.
        writeUnsorted();
        const std::vector<uint8_t> unsorted = test::readBytes(m_file);
        planted.plant(databaseLock, m_dir);
        const pid_t sort = startCli(m_dir, "sort", {"sort", m_file});
        const pid_t expire = startCli(m_dir, "expire", {"expire", m_file, "--date", "2030-01-01"});
        EXPECT_EQ(exitStatus(sort), 5);
        EXPECT_EQ(exitStatus(expire), 5);
        EXPECT_NE(fileText(m_dir.file("sort.err")).find(databaseLock), std::string::npos)
            << fileText(m_dir.file("sort.err"));
        EXPECT_EQ(test::readBytes(m_file), unsorted);
        removePlanted(databaseLock);

        // The boot check's lock: a forced check says why and neither starts nor counts anything.
        std::filesystem::remove_all(m_records);
        std::filesystem::create_directory(m_records);
        writeWithProgram(1);
        const int16_t before = checkCount();
        planted.plant(bootLock, m_dir);
        EXPECT_EQ(exitStatus(startCli(m_dir, "boot", {"boot", m_file, "--force", "--no"})), 5);
        EXPECT_NE(fileText(m_dir.file("boot.err")).find(bootLock), std::string::npos)
            << fileText(m_dir.file("boot.err"));
        // Nor does the first check of a new day, which would otherwise run once in each process.
        setLastBoot(dateFromDayNumber(dayNumber(SystemClock().today()) - 1));
        EXPECT_EQ(exitStatus(startCli(m_dir, "newday", {"boot", m_file, "--no"})), 5);
        EXPECT_EQ(checkCount(), before);
        EXPECT_EQ(recordsWritten(), 0u);
        removePlanted(bootLock);
    }
}

TEST_F(ConcurrentProcesses, TwoBootStartsOfANewDayRunTheCheckOnce) {
    const Date today = SystemClock().today();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(m_records);
        std::filesystem::create_directory(m_records);
        writeWithProgram(1);
        setLastBoot(dateFromDayNumber(dayNumber(today) - 1));
        const pid_t first = startCli(m_dir, "boot1", {"boot", m_file, "--no"});
        const pid_t second = startCli(m_dir, "boot2", {"boot", m_file, "--no"});
        EXPECT_EQ(exitStatus(first), 0) << fileText(m_dir.file("boot1.err"));
        EXPECT_EQ(exitStatus(second), 0) << fileText(m_dir.file("boot2.err"));
        EXPECT_EQ(test::waitForRecords(m_records, 1).size(), 1u);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a second start, were there one
        EXPECT_EQ(recordsWritten(), 1u);
    }
}

TEST_F(ConcurrentProcesses, ForcedBootStartsAtOnceEachCount) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeWithProgram(1000);
        const int16_t before = checkCount();
        const pid_t first = startCli(m_dir, "boot1", {"boot", m_file, "--force", "--no"});
        const pid_t second = startCli(m_dir, "boot2", {"boot", m_file, "--force", "--no"});
        EXPECT_EQ(exitStatus(first), 0) << fileText(m_dir.file("boot1.err"));
        EXPECT_EQ(exitStatus(second), 0) << fileText(m_dir.file("boot2.err"));
        EXPECT_EQ(checkCount(), before + 2);
    }
}

}  // namespace
}  // namespace kestal
