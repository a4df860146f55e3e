// Program launching: how a parameter text becomes arguments, where a program is found, and real
// starts of the record_args test program in every run mode, with what it received and how it
// was started (own session or Kestal's, through the terminal or not).
#include "scheduler/launcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/text_field.h"
#include "tests/scheduler/launch_records.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::LaunchRecord;
using test::TempDir;
using Words = std::vector<std::string>;

// Checks the launcher from the text of a parameter field to a running process. The splitting and
// search path tests only compare return values. The LauncherFolder tests start the real
// record_args program, which reports its arguments, session, group and parent in a file, and read
// that back with waitForRecords. Starting does not wait for the program, so results are polled
// for. Tests that look at the records of one case empty the folder before it, because
// waitForRecords returns all it finds.
TEST(Launcher, SplitsParametersLikeAShellWithoutExpanding) {
    struct Case {
        std::string_view text;
        Words words;
    };
    // Quotes join with the text beside them, so a"b c"d is the one word ab cd, and a pair of empty
    // quotes is an empty word. Inside double quotes a backslash escapes a quote or a backslash,
    // but \n stays two characters. Inside single quotes it is plain text. An unclosed quote runs
    // to the end, and a backslash at the very end is kept.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"one", {"one"}},
        {"  two  words ", {"two", "words"}},
        {"tab\tseparated", {"tab", "separated"}},
        {"\"in double quotes\" next", {"in double quotes", "next"}},
        {"'in single quotes'", {"in single quotes"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" ''", {"", ""}},
        {"escaped\\ blank", {"escaped blank"}},
        {"\\\"not a quote", {"\"not", "a", "quote"}},
        {"\"say \\\"hi\\\" \\\\ \\n\"", {"say \"hi\" \\ \\n"}},
        {"'no \\escape \"here\"'", {"no \\escape \"here\""}},
        {"\"it's\" 'say \"x\"'", {"it's", "say \"x\""}},
        {"\"unclosed quote", {"unclosed quote"}},
        {"'unclosed", {"unclosed"}},
        {"trailing\\", {"trailing\\"}},
        {"$(rm -rf ~) `id` $HOME", {"$(rm", "-rf", "~)", "`id`", "$HOME"}},
        {"a;b | c && d > e", {"a;b", "|", "c", "&&", "d", ">", "e"}},
        {"* ?.txt [a-z]", {"*", "?.txt", "[a-z]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitParameters(c.text), c.words);
    }
}

// Gives each test its own records folder, a search path and a terminal script. The records folder
// is handed to the started programs through an environment variable, which they inherit from this
// process.
class LauncherFolder : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_records);
        ::setenv("KESTAL_RECORD_DIR", m_records.c_str(), 1);
        ::unsetenv("KESTAL_RECORD_LINGER");
        // The folder of record_args comes first, so the tests can name the program without a path.
        m_environment.path = std::filesystem::path(test::recordArgsProgram()).parent_path().string() + ":/usr/bin:/bin";
        m_environment.terminal = test::writeTestTerminal(m_dir.path());
    }
    // The variables belong to the whole process and would reach later tests. This runs even when
    // an ASSERT has ended the test early.
    void TearDown() override {
        ::unsetenv("KESTAL_RECORD_DIR");
        ::unsetenv("KESTAL_RECORD_LINGER");
    }

    ProgramRecord program(std::string_view fileName, std::string_view parameters, int16_t runMode) const {
        ProgramRecord record;
        storeTerminated(record.fileName, fileName);
        storeTerminated(record.parameters, parameters);
        storeTerminated(record.description, "Test program");
        record.runMode = runMode;
        return record;
    }

    // No child of ours is left, running or finished: the start left no zombie behind.
    static void expectNoChildren() {
        int status = 0;
        // Cleared so that an ECHILD left by an earlier call cannot pass the check below.
        errno = 0;
        // With WNOHANG a running child gives 0 and a finished one gives its process id. Only
        // having no child at all gives -1 with ECHILD.
        EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }

    TempDir m_dir;
    // Uses m_dir, so it must stay declared after it. This is only the path; SetUp creates the
    // folder.
    std::string m_records = m_dir.file("records");
    LaunchEnvironment m_environment;
};

// Mode 1 alone stays in the session and process group of the caller; 0 and 2 get a session of
// their own, and 3 and 4 get one and go through the terminal.
TEST_F(LauncherFolder, StartsTheProgramInEachRunMode) {
    struct Case {
        std::string_view name;
        int16_t runMode;
        bool ownSession;
        bool viaTerminal;
    };
    const Case cases[] = {
        {"Auto Config", 0, true, false},   {"PM-Asynchronous", 1, false, false}, {"PM-Background", 2, true, false},
        {"VIO-FullScreen", 3, true, true}, {"VIO-Windowed", 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_records);
        std::filesystem::create_directory(m_records);
        // Both variants must start the program in the same way, so two records are expected for
        // each mode and each must pass the same checks.
        for (const StartVariant variant : {StartVariant::Unattended, StartVariant::Confirmed}) {
            ASSERT_TRUE(startScheduledProgram(program("kestal_record_args", "-v \"two words\"", c.runMode), variant,
                                              m_environment));
            expectNoChildren();
        }
        const auto records = test::waitForRecords(m_records, 2);
        ASSERT_EQ(records.size(), 2u);
        for (const LaunchRecord& record : records) {
            EXPECT_EQ(record.arguments, (Words{"-v", "two words"}));
            // A process leads its session exactly when the session id equals its own process id.
            EXPECT_EQ(record.session == record.pid, c.ownSession);
            EXPECT_EQ(record.group == ::getpgrp(), !c.ownSession);
            // The program saw some other process as its parent, which fits the check above that no
            // child is left here.
            EXPECT_NE(record.parent, ::getpid());
            // The terminal script sets this mark, so it shows which way the start went.
            EXPECT_EQ(record.terminal, c.viaTerminal ? "yes" : "-");
        }
    }
}

TEST_F(LauncherFolder, ShellSyntaxArrivesAsPlainText) {
    // A shell would make these files in the program's folder, and expand the * to their names.
    const std::string parameters = "$(touch made) ; * `touch also` > out";
    // The text has 36 characters. A longer one might not arrive whole, and the comparison below
    // would then fail for a reason that has nothing to do with a shell.
    ASSERT_LE(parameters.size(), 39u);
    const std::filesystem::path previous = std::filesystem::current_path();
    // Any file a shell made by a relative name would land in the temporary folder, where the last
    // loop looks for it. The working directory is shared by the whole process, so it is put back
    // before that loop.
    std::filesystem::current_path(m_dir.path());
    // One mode that starts the program directly and one that goes through the terminal script,
    // where a real shell passes the words on.
    for (const int16_t runMode : {1, 4}) {
        SCOPED_TRACE(runMode);
        std::filesystem::remove_all(m_records);
        std::filesystem::create_directory(m_records);
        ASSERT_TRUE(startScheduledProgram(program("kestal_record_args", parameters, runMode), StartVariant::Unattended,
                                          m_environment));
        const auto records = test::waitForRecords(m_records, 1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].arguments, (Words{"$(touch", "made)", ";", "*", "`touch", "also`", ">", "out"}));
    }
    std::filesystem::current_path(previous);
    for (const char* name : {"made", "also", "out"}) {
        EXPECT_FALSE(std::filesystem::exists(m_dir.file(name))) << name;
    }
}

TEST_F(LauncherFolder, ParametersCrossAsUtf8AndEmptyGivesNoArguments) {
    struct Case {
        std::string_view name;
        std::string parameters;  // code page 850
        Words arguments;
    };
    // The letters b and e are written as \x62 and \x65 because a hex escape takes every hex digit
    // that follows, so a plain b after \x81 would become part of it. An empty text must give no
    // argument at all, while a quoted blank gives one.
    const Case cases[] = {
        {"empty", "", {}},
        {"code page 850", "\x81\x62\x65r 'Gr\x81\xE1\x65'", {"über", "Grüße"}},
        {"one quoted blank", "' '", {" "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_records);
        std::filesystem::create_directory(m_records);
        ASSERT_TRUE(startScheduledProgram(program("kestal_record_args", c.parameters, 2), StartVariant::Unattended,
                                          m_environment));
        const auto records = test::waitForRecords(m_records, 1);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].arguments, c.arguments);
    }
}

TEST_F(LauncherFolder, FailsExactlyWhenTheProgramCannotStart) {
    const std::string notExecutable = m_dir.file("plain.txt");
    std::ofstream(notExecutable) << "text";
    const std::string folder = m_dir.file("a-folder");
    std::filesystem::create_directory(folder);
    // The file exists and is executable, yet the system refuses it because of its first line. A
    // direct start therefore fails, while in the terminal modes the terminal itself has started
    // and that counts as success.
    const std::string badInterpreter = m_dir.file("bad-interpreter");
    std::ofstream(badInterpreter) << "#!/nonexistent/interpreter\n";
    ::chmod(badInterpreter.c_str(), 0755);
    const std::string byPath = test::recordArgsProgram();

    struct Case {
        std::string_view name;
        std::string fileName;
        bool starts;
        bool startsInTerminal;  // a terminal that started counts, whatever the program then does
        std::string_view why;   // what a failed start says
    };
    const Case cases[] = {
        {"missing bare name", "no-such-program-here", false, false, "it is not found on the search path"},
        {"missing path", m_dir.file("missing"), false, false, "it is not found"},
        {"not executable", notExecutable, false, false, "it is not executable"},
        {"a folder", folder, false, false, "it is a folder"},
        {"empty name", "", false, false, "no program file is named"},
        {"interpreter missing", badInterpreter, false, true, "cannot be started: its interpreter is not found"},
        {"found by path", byPath, true, true, ""},
        {"found on the search path", "kestal_record_args", true, true, ""},
    };
    for (const Case& c : cases) {
        // All five modes are tried for each case, as the direct and the terminal modes have to
        // give the same reason when the program is missing or not executable.
        for (int16_t runMode = 0; runMode <= 4; ++runMode) {
            SCOPED_TRACE(testing::Message() << c.name << ", run mode " << runMode);
            // The terminal modes look for the program before they start the terminal.
            std::string problem;
            const bool started = startScheduledProgram(program(c.fileName, "x", runMode), StartVariant::Unattended,
                                                       m_environment, &problem);
            EXPECT_EQ(started, runMode >= 3 ? c.startsInTerminal : c.starts);
            // A start that succeeds leaves the problem text empty.
            EXPECT_EQ(problem, started ? "" : c.why);
            expectNoChildren();
        }
    }
    // Two cases really run the program, each in five modes, so 10 records gather in the folder,
    // which is not emptied in between. The script with the missing interpreter never writes one,
    // even when its terminal starts.
    const size_t started = 2 * 5;
    EXPECT_EQ(test::waitForRecords(m_records, started).size(), started);
}

TEST_F(LauncherFolder, TerminalModesFailWithoutATerminal) {
    LaunchEnvironment environment = m_environment;
    environment.terminal = "no-such-terminal";
    for (const int16_t runMode : {3, 4}) {
        SCOPED_TRACE(runMode);
        std::string problem;
        EXPECT_FALSE(startScheduledProgram(program("kestal_record_args", "", runMode), StartVariant::Confirmed,
                                           environment, &problem));
        EXPECT_EQ(problem, "its run mode needs a terminal emulator, and none was found (no-such-terminal)");
    }
    // The same environment still serves a mode without a terminal, so the failures above come from
    // the terminal alone.
    EXPECT_TRUE(startScheduledProgram(program("kestal_record_args", "", 2), StartVariant::Confirmed, environment));
}

TEST_F(LauncherFolder, UnknownRunModeStartsNothingAndFails) {
    // The nearest values outside 0 to 4 on both sides, one further out, and the largest 16-bit
    // value.
    for (const int16_t runMode : {5, 7, -1, 32767}) {
        SCOPED_TRACE(runMode);
        std::string problem;
        EXPECT_FALSE(startScheduledProgram(program("kestal_record_args", "", runMode), StartVariant::Unattended,
                                           m_environment, &problem));
        EXPECT_EQ(problem, "its run mode " + std::to_string(runMode) + " is none of the five known ones (0 to 4)");
    }
    // There is no record to wait for, so a program started by mistake gets some time to write one
    // before the folder is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(std::filesystem::is_empty(m_records));
}

// The program is told to linger after writing its record, so the record can be read while the
// process is still alive.
TEST_F(LauncherFolder, DoesNotWaitForTheProgram) {
    ::setenv("KESTAL_RECORD_LINGER", "30", 1);
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(startScheduledProgram(program("kestal_record_args", "", 1), StartVariant::Unattended, m_environment));
    const auto records = test::waitForRecords(m_records, 1);
    // The measured time covers the start and the wait for the record.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    ASSERT_EQ(records.size(), 1u);
    // Still running after the start returned, and not our child.
    EXPECT_EQ(::kill(records[0].pid, 0), 0);
    expectNoChildren();
    ::kill(records[0].pid, SIGKILL);
}

TEST_F(LauncherFolder, ViewerGetsTheSavedEventsFileAsOneArgument) {
    struct Case {
        std::string_view name;
        std::string viewer;
        std::string saveFile;
        bool starts;
        Words arguments;
    };
    // The file name is passed on whole, not split as parameters are: its blanks and quotes arrive
    // unchanged in one argument. An empty name gives no argument rather than an empty one.
    const Case cases[] = {
        {"file name with blanks and quotes",
         "kestal_record_args",
         "/home/a/old events 'x'.TXT",
         true,
         {"/home/a/old events 'x'.TXT"}},
        {"no file name", "kestal_record_args", "", true, {}},
        {"default viewer missing", "E.EXE", "OLDEVTS.TXT", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_records);
        std::filesystem::create_directory(m_records);
        EXPECT_EQ(startViewer(c.viewer, c.saveFile, m_environment), c.starts);
        expectNoChildren();
        const auto records =
            test::waitForRecords(m_records, c.starts ? 1 : 0, std::chrono::milliseconds(c.starts ? 10000 : 200));
        ASSERT_EQ(records.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_EQ(records[0].arguments, c.arguments);
            // The viewer leads its own session, like a program in run mode 0 or 2.
            EXPECT_EQ(records[0].session, records[0].pid);
        }
    }
}

TEST(Launcher, FindsProgramsOnTheSearchPath) {
    const TempDir dir;
    const std::string first = dir.file("first");
    const std::string second = dir.file("second");
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    for (const std::string& path : {first + "/tool", second + "/tool", second + "/other"}) {
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), 0755);
    }
    // Same name as the executable in the second folder, but without the execute bit: the search
    // must pass over it and go on.
    std::ofstream(first + "/other") << "not executable";
    ::chmod((first + "/other").c_str(), 0644);
    const std::string searchPath = "/nonexistent:" + first + ":" + second;
    // Both folders hold an executable tool, so the earlier one wins, and the folder that does not
    // exist is skipped without an error.
    EXPECT_EQ(findProgram("tool", searchPath), first + "/tool");
    EXPECT_EQ(findProgram("other", searchPath), second + "/other");
    EXPECT_EQ(findProgram("missing", searchPath), std::nullopt);
    // A name with a slash is taken as a path, so even an empty search path finds it. A bare name
    // then finds nothing.
    EXPECT_EQ(findProgram(second + "/tool", ""), second + "/tool");
    EXPECT_EQ(findProgram("tool", ""), std::nullopt);
    EXPECT_EQ(findProgram("", searchPath), std::nullopt);
}

}  // namespace
}  // namespace kestal
