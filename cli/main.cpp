// kestal-cli: the event database and its reminders from a terminal. Global date options come
// first, then the command and its arguments (program.h reads them). The iCalendar import runs
// in the helper program of icalendar_commands.h, which this program hands its command line to
// (but for a calendar with nothing to import); the others, the iCalendar export included, run
// here.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/icalendar_commands.h"
#include "cli/program.h"
#include "cli/sync_commands.h"
#include "shell/program_files.h"

namespace kestal::cli {
namespace {

// Describes kestal-cli as constant data and leaves the reading of the command line to runProgram.
// Each entry ties a command word to its synopsis, summary and function, and --help prints the
// entries in this order. Every entry has a function of its own and none sets elsewhere, so the
// helper is started only when a command returns kExitHandOver. runProgram then calls
// runIcalendarProgram with the original argv, which replaces this process.
constexpr std::array kCommands{
    Command{"list", "list [FILE]", "Lists the events, one line each: the date and the description.", runList},
    Command{"info", "info [FILE]", "Shows the database's description and owner and its counts.", runInfo},
    Command{"convert", "convert [FILE] OUT --version 8|10",
            "Writes the database to OUT as an event file of version 10, or 8 for the DOS program.", runConvert},
    Command{"sample", "sample OUT [--events N]", "Writes a demonstration database of N events (20) around today.",
            runSample},
    Command{"export", "export csv|duvo|ics [FILE] OUT",
            "Exports the events as comma-delimited text, a DOS event file, or iCalendar.", runExport},
    Command{"import", kImportIcsSynopsis, kImportIcsSummary, runImportIcsHere},
    Command{"expire", "expire [FILE] [--date YYYY-MM-DD]",
            "Removes the once-off events that have passed, saves, and lists what it removed.", runExpire},
    Command{"sort", "sort [FILE]", "Sorts the events by month and day, saves, and lists them.", runSort},
    Command{"find", "find [FILE] TEXT", "Lists the events whose description holds TEXT, with their numbers.", runFind},
    Command{"stats", "stats [FILE]", "Counts the events of each kind and the scheduled programs.", runStats},
    Command{"datecalc", "datecalc START FINISH", "Day numbers of two dates, their difference and its breakdown.",
            runDatecalc},
    Command{"agenda", "agenda [FILE] [--date YYYY-MM-DD] [--today-only]",
            "The reminders of a day (today): the events due and those within their warning days.", runAgenda},
    Command{"calendar", "calendar [FILE] [--month M --year Y] [--date YYYY-MM-DD]",
            "A month (this one) with its days marked: * event, # holiday span, ! today.", runCalendar},
    Command{"boot", "boot [FILE] [--force] [--yes|--no]",
            "The once-a-day boot check: today's reminders and the scheduled programs due.", runBoot},
    Command{"sync", kSyncSynopsis, kSyncSummary, runSyncCheck},
    Command{"autostart", "autostart on [--database FILE] | off | status",
            "Turns the login reminder (kestal /B at each desktop login) on or off, or shows it.", runAutostart},
    Command{"reminders", "reminders on [--database FILE]|off|status | reminders watch [FILE] [--lead-seconds N]",
            "The daily check without a login (a user timer) on or off, or shown; watch: the alerts before timed events.",
            runReminders},
};

// Printed by programHelp between the usage lines and the command list; the closing newline leaves
// a blank line before "Commands:". The statuses are plain text here, so a change to the kExit
// constants has to be carried over by hand.
constexpr std::string_view kDescription =
    "Works on a Kestal event database (.CAL) from a terminal. Where FILE is left out, the database\n"
    "that the profile's Data Location names (~/.config/kestal/kestal.ini). Dates print in the order\n"
    "of the profile's [PM_National] keys, else the locale's, unless the global options say otherwise.\n"
    "Exit status: 0 done, 1 nothing found (sync: not all carried), 2 usage error, 3 the file did not\n"
    "load, 4 a file could not be written, 5 another Kestal process held the file, 6 removed events\n"
    "could not be kept in the saved-events file, 7 a helper program (iCalendar, alerts) is missing.\n";

// Runs the iCalendar helper in place of this process, with the same command line.
int runIcalendarProgram(int, char** argv) {
    // The argument count goes unused because argv ends in a null pointer, which is what execv
    // needs. The helper receives the global date options as well and has to read them again.
    const std::string helper = programHelperFile(kIcalendarProgram);
    ::execv(helper.c_str(), argv);
    // Reached only when execv failed, since on success the helper's code has taken the place of
    // this one. errno then holds the reason, such as a file that does not exist.
    TextOutput(STDERR_FILENO) << "kestal-cli: cannot start " << helper << ": " << std::strerror(errno) << '\n';
    // A helper that cannot be started for whatever reason, not just an absent one, ends with this
    // status.
    return kExitMissingPart;
}

// Program stores only views and a pointer, so the text and the table must last as long as it does;
// as namespace-scope constants they last for the whole run.
constexpr Program kProgram{"kestal-cli", kDescription, kCommands, runIcalendarProgram};

}  // namespace
}  // namespace kestal::cli

int main(int argc, char** argv) {
    // Whatever runProgram returns becomes the exit status, unless the helper has replaced the
    // process before then.
    return kestal::cli::runProgram(kestal::cli::kProgram, argc, argv);
}
