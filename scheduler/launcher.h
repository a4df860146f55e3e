// Starting external programs: the scheduled programs and the text viewer. A program is started
// with posix_spawn and an argument vector, never through a shell, and is never waited for: it
// runs on after the call and leaves no zombie behind. A start fails exactly when the program
// cannot be started (not found, not executable, the platform refused).
//
// The run modes:
//   0 "Auto Config", 2 "PM-Background"   a detached process in its own session
//   1 "PM-Asynchronous"                   a process in Kestal's own session and process group
//   3 "VIO-FullScreen", 4 "VIO-Windowed"  the program in a terminal emulator ($TERMINAL, else
//                                         x-terminal-emulator, given "-e PROGRAM ARGS...")
// Any other code starts nothing and is a start that failed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scheduler/program_pass.h"
#include "scheduler/program_record.h"

namespace kestal {

// The parameter text split into arguments the way a shell splits words, with nothing expanded:
// blanks (spaces and tabs) separate; double and single quotes group; a backslash outside quotes
// takes the next character as it is, inside double quotes only before '"' and '\'. No variables,
// no globbing, no command substitution: "$(x)", ";" and "*" are plain text. An unclosed quote
// runs to the end of the text.
//
//   splitParameters("-n 'two words' a\\ b \"\"") == {"-n", "two words", "a b", ""}
std::vector<std::string> splitParameters(std::string_view text);

// Where the launcher looks for programs and terminals.
struct LaunchEnvironment {
    std::string path;      // the search path ("PATH")
    std::string terminal;  // the terminal emulator ("TERMINAL"); empty: x-terminal-emulator

    static LaunchEnvironment fromProcess();
};

// The program a name stands for: a name with a slash as it is, a bare name from the search path;
// std::nullopt unless that is an executable regular file.
std::optional<std::string> findProgram(std::string_view name, std::string_view searchPath);

// Starts a scheduled program by its run mode. fileName and parameters are code page 850 text
// and reach the program as UTF-8. Both variants start the program with Kestal's environment.
// When it fails, `problem` (if given) says why: "it is not executable", "it is a folder",
// "cannot be started: its interpreter is not found", "its run mode 7 is none of ...".
bool startScheduledProgram(const ProgramRecord& record, StartVariant variant, const LaunchEnvironment& environment,
                           std::string* problem = nullptr);

// Starts the text viewer on the saved-events file as a detached process: one argument, the
// file's name as it stands (none when it is empty). Both are UTF-8. The program shows no message
// when this fails; the result is for tests.
bool startViewer(std::string_view textViewer, std::string_view saveFile, const LaunchEnvironment& environment);

// The starter of the boot check: real processes through startScheduledProgram.
class ProcessStarter final : public ProgramStarter {
public:
    explicit ProcessStarter(LaunchEnvironment environment = LaunchEnvironment::fromProcess())
        : m_environment(std::move(environment)) {}
    bool start(const ProgramRecord& record, StartVariant variant) override {
        m_lastProblem.clear();
        return startScheduledProgram(record, variant, m_environment, &m_lastProblem);
    }
    // Why the last start failed.
    const std::string& lastProblem() const { return m_lastProblem; }

private:
    LaunchEnvironment m_environment;
    std::string m_lastProblem;
};

}  // namespace kestal
