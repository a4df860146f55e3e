// kestal-cli: the event database and its reminders from a terminal. Global date options come
// first, then the command and its arguments; see usageText below.
#include <unistd.h>

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "shell/national_format.h"
#include "shell/profile.h"
#include "shell/settings.h"

namespace kestal::cli {
namespace {

constexpr std::array kCommands{
    Command{"list", "list FILE", runList},
    Command{"info", "info FILE", runInfo},
    Command{"convert", "convert FILE OUT --version 8|10", runConvert},
    Command{"sample", "sample OUT [--events N]", runSample},
    Command{"export", "export csv|duvo|ics FILE OUT", runExport},
    Command{"import", "import ics FILE.ics DB.CAL [--dry-run] [--first-occurrence] [--date YYYY-MM-DD]", runImport},
    Command{"expire", "expire FILE [--date YYYY-MM-DD]", runExpire},
    Command{"sort", "sort FILE", runSort},
    Command{"find", "find FILE TEXT", runFind},
    Command{"stats", "stats FILE", runStats},
    Command{"datecalc", "datecalc START FINISH", runDatecalc},
    Command{"agenda", "agenda FILE [--date YYYY-MM-DD] [--today-only]", runAgenda},
    Command{"calendar", "calendar FILE [--month M --year Y] [--date YYYY-MM-DD]", runCalendar},
    Command{"boot", "boot [FILE] [--force] [--yes|--no]", runBoot},
    Command{"autostart", "autostart on|off|status", runAutostart},
};

void printUsage(std::ostream& err) {
    err << "usage: kestal-cli [--date-order dmy|mdy|ymd] [--date-separator C] COMMAND ...\n";
    for (const Command& command : kCommands) {
        err << "  " << command.usage << '\n';
    }
}

// The national settings the program itself would use, then the command line's own choices.
bool readDateOptions(std::vector<std::string_view>& args, NationalSettings& national) {
    while (!args.empty() && args.front().starts_with("--date-")) {
        if (args.size() < 2) {
            return false;
        }
        const std::string_view name = args[0];
        const std::string_view value = args[1];
        if (name == "--date-order") {
            if (value == "dmy") {
                national.iDate = 1;
            } else if (value == "mdy") {
                national.iDate = 0;
            } else if (value == "ymd") {
                national.iDate = 2;
            } else {
                return false;
            }
        } else if (name == "--date-separator" && value.size() == 1 && static_cast<unsigned char>(value[0]) < 0x80) {
            // One character, printed as it is: a longer value would be cut to its first byte,
            // and a non-ASCII one would print half a UTF-8 character.
            national.sDate = std::string(value);
        } else {
            return false;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    return true;
}

int run(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    NationalSettings national = readNationalSettings(Profile(Profile::defaultPath()), nationalSettingsFromLocale());
    if (!readDateOptions(args, national) || args.empty()) {
        printUsage(std::cerr);
        return kExitUsage;
    }
    const SystemClock clock;
    Context context{DateFormat::fromNational(national.iDate, national.sDate), clock, std::cout, std::cerr,
                    ::isatty(STDOUT_FILENO) == 1};
    for (const Command& command : kCommands) {
        if (args.front() == command.name) {
            Arguments commandArgs(std::vector<std::string_view>(args.begin() + 1, args.end()));
            return command.run(context, commandArgs);
        }
    }
    printUsage(std::cerr);
    return kExitUsage;
}

}  // namespace
}  // namespace kestal::cli

int main(int argc, char** argv) {
    return kestal::cli::run(argc, argv);
}
