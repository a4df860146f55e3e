// kestal-cli import ics: the events of an iCalendar file appended to an event file. The command
// is whole in itself (its arguments, its output, its status) and takes what to read from the
// calendar from a reader, so that kestal-cli runs it with a reader that needs no iCalendar
// library, answering a calendar with nothing to import, and the iCalendar helper with the
// parser (icalendar_commands.h).
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "cli/icalendar_commands.h"
#include "core/event_file.h"
#include "import/icalendar_file.h"
#include "import/icalendar_nothing_to_import.h"
#include "shell/icalendar_report.h"

namespace kestal::cli {
namespace {

bool missing(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

int runImportIcsWith(Context& context, Arguments& args, CalendarReader readCalendar) {
    const bool dryRun = args.flag("--dry-run");
    const bool firstOccurrence = args.flag("--first-occurrence");
    const auto dateText = args.option("--date");
    const auto format = args.positional();
    if (!format || *format != "ics") {
        return usageError(context, format ? "unknown format '" + *format + "'" : "the format ics is missing");
    }
    const auto ics = args.positional();
    if (!ics) {
        return usageError(context, args, "FILE.ics is missing");
    }
    // DB.CAL may be left out for the profile's Data Location.
    const auto file = databaseArgument(context, args);
    if (!file) {
        return kExitUsage;
    }
    if (args.bad()) {
        return usageError(context, args.problem());
    }
    ImportRequest request{*ics, std::nullopt, firstOccurrence, context.clock};
    if (dateText) {
        request.date = parseIsoDate(*dateText);
        if (!request.date) {
            return usageError(context, notADate("--date", *dateText));
        }
    }

    std::optional<ICalendarImport> read = readCalendar(request);
    if (!read) {
        return kExitHandOver;  // nothing said or done yet
    }
    ICalendarImport& calendar = *read;
    if (!calendar.error.empty()) {
        context.err << context.program << ": " << *ics << ": " << calendar.error << '\n';
        return kExitLoadFailed;
    }
    // A dry run only reads; an import holds the database from its load to the end of its save.
    FileLock lock;
    if (!dryRun && !lockForCommand(context, *file, lock)) {
        return kExitBusy;
    }
    auto database = newZeroedTable<EventDatabase>();
    const bool create = missing(*file);
    if (create) {
        setNewDatabaseInfo(database->info);
    } else {
        const LoadDetails load =
            loadForCommand(context, *file, *database, dryRun ? OpenMode::ReadOnly : OpenMode::ReadWrite);
        // What did not load would be lost by the save.
        if (load.result < 0 || !loadedWhole(context, *file, load)) {
            return kExitLoadFailed;
        }
    }
    appendImported(calendar, database->events);
    context.out << importReportText(calendar, context.format);
    if (dryRun) {
        context.out << "Dry run: " << *file << " was not changed.\n";
    } else if ((create || !calendar.events.empty()) &&
               !saveForCommand(context, *file, *database, kCurrentFileVersion)) {
        return kExitSaveFailed;
    }
    bool reduced = false;
    for (const ImportedEvent& e : calendar.events) {
        reduced = reduced || e.firstOccurrenceOnly;
    }
    return calendar.skipped.empty() && !reduced ? kExitOk : kExitNotFound;
}

namespace {

// What most files hold shows in their first lines: a file whose start already needs the parser
// is not read further here.
constexpr size_t kStartBytes = 4096;

std::optional<ICalendarImport> readWithoutParser(const ImportRequest& request) {
    const std::string& path = request.path;
    std::string text;
    if (!readICalendarText(path, text, kStartBytes).empty() || !mayHoldNothingToImport(text) ||
        (text.size() == kStartBytes && !readICalendarText(path, text).empty()) || !holdsNothingToImport(text)) {
        return std::nullopt;
    }
    // What the helper refuses before its parser, it refuses here alike; what it parses holds
    // nothing it reads.
    ICalendarImport calendar;
    calendar.error = icalendarRefusal(text);
    return calendar;
}

}  // namespace

int runImportIcsHere(Context& context, Arguments& args) {
    return runImportIcsWith(context, args, readWithoutParser);
}

}  // namespace kestal::cli
