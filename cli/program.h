// The command line of kestal-cli and of its iCalendar helper: the global date options, the
// command table, --help, -h, --version, "help COMMAND", "COMMAND --help", and one-line usage
// errors. Both programs run their commands through runProgram with a table of their own.
#pragma once

#include <span>
#include <string_view>

#include "cli/cli_context.h"

namespace kestal::cli {

struct Command {
    std::string_view name;
    std::string_view synopsis;  // the arguments after "kestal-cli": "list [FILE]"
    std::string_view summary;   // what it does, in one line
    // Runs the command; nullptr for a command that another program of kestal-cli runs.
    int (*run)(Context&, Arguments&) = nullptr;
    // For a command that has a run of its own: true when these arguments (the command's, its
    // name removed) are for the other program all the same ("export ics ...").
    bool (*elsewhere)(std::span<const std::string_view> args) = nullptr;
};

struct Program {
    std::string_view name;         // as the user calls it, in every message: "kestal-cli"
    std::string_view description;  // the paragraph under the usage lines of --help
    std::span<const Command> commands;
    // Hands the whole command line to the program that runs the commands this one has no run
    // for, and returns the status to end with. nullptr: there is none.
    int (*handOver)(int argc, char** argv) = nullptr;
};

// Runs argv (argv[0] the program) and returns the exit status.
int runProgram(const Program& program, int argc, char** argv);

// The text of "--help": the usage lines, the description and one line for each command.
std::string programHelp(const Program& program);

// The text of "COMMAND --help".
std::string commandHelp(const Program& program, const Command& command);

}  // namespace kestal::cli
