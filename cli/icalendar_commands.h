// The iCalendar import of kestal-cli. Its parser needs libical and the ICU libraries it brings,
// which would make kestal-cli itself several times larger and slower to start, so it runs in a
// helper program of its own (icalendar_main.cpp, installed as libexec/kestal/kestal-icalendar) to
// which kestal-cli hands the whole command line. kestal-cli answers the import itself only when
// the file holds nothing to import (import/icalendar_nothing_to_import.h), as the helper would. The words
// of its usage live here, for both programs' tables. (The export writes its text without
// libical, so kestal-cli makes it itself.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_context.h"
#include "import/icalendar_import.h"
#include "shell/program_files.h"

namespace kestal::cli {

// The helper program's file name, beside kestal-cli in the build tree.
constexpr std::string_view kIcalendarProgram = kICalendarHelperName;

constexpr std::string_view kImportIcsSynopsis =
    "import ics FILE.ics [DB.CAL] [--dry-run] [--first-occurrence] [--date YYYY-MM-DD]";
constexpr std::string_view kImportIcsSummary =
    "Appends the events of an iCalendar file to the database, saying what it skipped and why.";

constexpr std::string_view kReadIcsSynopsis = "read ics FILE.ics [--date YYYY-MM-DD]";
constexpr std::string_view kReadIcsSummary =
    "For the main window: what an import would read from the iCalendar file, in the window's form.";

// What an import is asked to read: the calendar file, the import day (--date, else the clock's
// today, which only a reader that needs it looks up) and --first-occurrence.
struct ImportRequest {
    const std::string& path;
    std::optional<Date> date;
    bool firstOccurrence = false;
    const Clock& clock;

    ImportOptions options() const { return {date ? *date : clock.today(), firstOccurrence}; }
};

// What an import reads from the calendar file; std::nullopt when the reader cannot tell, and
// the program hands the command to the helper.
using CalendarReader = std::optional<ICalendarImport> (*)(const ImportRequest& request);

// import ics FILE.ics [DB.CAL]: the arguments after "import". The events of the iCalendar file
// appended to the event file (made when it does not exist): 0 when all came over, 1 when some
// were skipped or came over as their first occurrence only. kExitHandOver, with nothing printed
// or changed, when the reader cannot tell what the file holds.
int runImportIcsWith(Context& context, Arguments& args, CalendarReader readCalendar);

// The import on the parser: the helper's.
int runImportIcs(Context& context, Arguments& args);

// kestal-cli's import: a calendar with nothing to import answered here, every other file handed
// to the helper.
int runImportIcsHere(Context& context, Arguments& args);

// read ics FILE.ics: the main window's import, whose parse runs here rather than in the window
// (shell/icalendar_transfer.h). Writes the transfer to standard output, the file's refusal
// included, with status 0; 2 on a usage error.
int runReadIcs(Context& context, Arguments& args);

}  // namespace kestal::cli
