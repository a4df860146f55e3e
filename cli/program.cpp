// The command line of kestal-cli and its helper; see program.h.
#include "cli/program.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "shell/national_format.h"
#include "shell/profile.h"
#include "shell/program_files.h"
#include "shell/settings.h"

namespace kestal::cli {
namespace {

// Turns a command line into one command's run and an exit status. runProgram reads the national
// settings, lets the leading date options override them and strip themselves from its argument
// list, then answers help and version requests or looks the word up in the program's table. The
// command found is either handed to the other program or run here with a Context built from those
// settings. Only the list of views shrinks on the way; argc and argv stay untouched, so a
// hand-over passes on the whole line.
constexpr std::string_view kGlobalOptions = "[--date-order dmy|mdy|ymd] [--date-separator C]";

bool isHelpOption(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// A usage error of the program itself: one line, then status 2.
int programUsageError(const Program& program, std::string_view what) {
    TextOutput err(STDERR_FILENO);
    err << program.name << ": " << what << " (see '" << program.name << " --help')\n";
    return kExitUsage;
}

// The national settings the program itself would use, then the command line's own choices.
// Returns what was wrong, or an empty text.
std::string readDateOptions(std::vector<std::string_view>& args, NationalSettings& national) {
    // Stops at the first argument that is neither option, so these count only ahead of the
    // command. A repeated option overrides the earlier one: "--date-order dmy --date-order ymd"
    // leaves iDate at 2.
    while (!args.empty() && (args.front() == "--date-order" || args.front() == "--date-separator")) {
        const std::string_view name = args[0];
        if (args.size() < 2) {
            return std::string(name) + " needs a value";
        }
        const std::string_view value = args[1];
        if (name == "--date-order") {
            if (value == "dmy") {
                national.iDate = 1;
            } else if (value == "mdy") {
                national.iDate = 0;
            } else if (value == "ymd") {
                national.iDate = 2;
            } else {
                return "--date-order takes dmy, mdy or ymd, not '" + std::string(value) + "'";
            }
        } else if (value.size() == 1 && static_cast<unsigned char>(value[0]) < 0x80) {
            // One character, printed as it is: a longer value would be cut to its first byte,
            // and a non-ASCII one would print half a UTF-8 character.
            national.sDate = std::string(value);
        } else {
            return "--date-separator takes one ASCII character, not '" + std::string(value) + "'";
        }
        // Drops the option with its value, so that --date-order, ymd, list becomes just list and
        // the next turn looks at the front again.
        args.erase(args.begin(), args.begin() + 2);
    }
    // Catches misspelt global options such as --date-sep. A bare --date does not match the prefix
    // and is refused later, in runProgram.
    if (!args.empty() && args.front().starts_with("--date-")) {
        return "unknown option '" + std::string(args.front()) + "'";
    }
    return {};
}

const Command* findCommand(const Program& program, std::string_view name) {
    // Names must match in full, without abbreviations. The pointer refers into the program's own
    // table, so it stays valid as long as that table does.
    for (const Command& command : program.commands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

int handOver(const Program& program, int argc, char** argv) {
    // A program without a hand-over function gets a message and a status here instead of a call
    // through a null pointer.
    if (program.handOver == nullptr) {
        TextOutput(STDERR_FILENO) << program.name << ": this program has no other part to run the command\n";
        return kExitMissingPart;
    }
    return program.handOver(argc, argv);
}

}  // namespace

std::string programHelp(const Program& program) {
    std::string text = "Usage: ";
    text += program.name;
    text += ' ';
    text += kGlobalOptions;
    text += " COMMAND [ARGUMENTS]\n       ";
    text += program.name;
    text += " help [COMMAND] | COMMAND --help | --help | --version\n\n";
    text += program.description;
    text += "\nCommands:\n";
    for (const Command& command : program.commands) {
        text += "  ";
        text += command.synopsis;
        text += "\n      ";
        text += command.summary;
        text += '\n';
    }
    return text;
}

std::string commandHelp(const Program& program, const Command& command) {
    std::string text = "Usage: ";
    text += program.name;
    text += ' ';
    text += command.synopsis;
    text += '\n';
    text += command.summary;
    text += '\n';
    // Looks for the literal "[FILE]", so convert gets the extra line while autostart, with its
    // "[--database FILE]", does not.
    if (command.synopsis.find("[FILE]") != std::string_view::npos) {
        text += "Without FILE: the database that the profile's Data Location names.\n";
    }
    return text;
}

int runProgram(const Program& program, int argc, char** argv) {
    // Views into argv, without the program's name; erasing from this vector leaves argv itself
    // whole.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    TextOutput out(STDOUT_FILENO);
    TextOutput err(STDERR_FILENO, true);
    // Read before the options, which then overwrite single fields, so whatever the command line
    // does not name keeps its profile or locale value.
    NationalSettings national = readNationalSettings(Profile(Profile::defaultPath()), nationalSettingsFromLocale());
    if (const std::string wrong = readDateOptions(args, national); !wrong.empty()) {
        return programUsageError(program, wrong);
    }
    if (args.empty()) {
        return programUsageError(program, "no COMMAND given");
    }
    const std::string_view first = args.front();
    if (isHelpOption(first) || first == "--version") {
        // These options stand alone: "--help list" is a usage error, while "list --help" and "help
        // list" are the ways to ask about one command.
        if (args.size() > 1) {
            return programUsageError(program, "'" + std::string(args[1]) + "' after " + std::string(first));
        }
        out << (first == "--version" ? std::string(program.name) + ' ' + std::string(programVersion()) + '\n'
                                     : programHelp(program));
        return kExitOk;
    }
    if (first == "help") {
        // The count includes the word help itself, so 1 means the general help and 2 means help on
        // one command.
        if (args.size() > 2) {
            return programUsageError(program, "help takes one COMMAND");
        }
        if (args.size() == 1) {
            out << programHelp(program);
            return kExitOk;
        }
        const Command* command = findCommand(program, args[1]);
        if (command == nullptr) {
            return programUsageError(program, "unknown command '" + std::string(args[1]) + "'");
        }
        // A command without a run here belongs to the other program, which therefore also answers
        // for its help.
        if (command->run == nullptr) {
            return handOver(program, argc, argv);
        }
        out << commandHelp(program, *command);
        return kExitOk;
    }
    if (first.starts_with('-')) {
        return programUsageError(program, "unknown option '" + std::string(first) + "'");
    }
    const Command* command = findCommand(program, first);
    if (command == nullptr) {
        return programUsageError(program, "unknown command '" + std::string(first) + "'");
    }
    const std::span<const std::string_view> rest(args.begin() + 1, args.end());
    // Decided before the search for --help below, so the other program explains the commands it
    // runs. elsewhere is asked only when the command has a run of its own.
    if (command->run == nullptr || (command->elsewhere != nullptr && command->elsewhere(rest))) {
        return handOver(program, argc, argv);
    }
    // A help option counts at whatever place among the arguments, so "find notes.cal -h" prints
    // help and does not search for "-h".
    for (const std::string_view arg : rest) {
        if (isHelpOption(arg)) {
            out << commandHelp(program, *command);
            return kExitOk;
        }
    }
    const SystemClock clock;
    // The clock and both outputs are locals of this function that outlast the command's run.
    Context context{DateFormat::fromNational(national.iDate, national.sDate), clock, out, err,
                    ::isatty(STDOUT_FILENO) == 1};
    context.program = program.name;
    context.command = command->name;
    Arguments commandArgs(std::vector<std::string_view>(rest.begin(), rest.end()));
    const int status = command->run(context, commandArgs);
    // kExitHandOver is a request, not a final status. The other program starts again from the full
    // command line, so anything the command printed before asking would stand ahead of that
    // program's output.
    return status == kExitHandOver ? handOver(program, argc, argv) : status;
}

}  // namespace kestal::cli
