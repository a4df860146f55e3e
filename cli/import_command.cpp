// kestal-cli import ics: the events of an iCalendar file appended to an event file. It runs in
// the iCalendar helper program (see icalendar_commands.h), as it needs libical. The command is
// whole in itself (its arguments, its output, its status), so that any program that carries the
// iCalendar work can host it.
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "cli/icalendar_commands.h"
#include "core/event_file.h"
#include "import/icalendar_import.h"
#include "shell/icalendar_commands.h"
#include "shell/icalendar_transfer.h"

namespace kestal::cli {
namespace {

bool missing(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

int runImportIcs(Context& context, Arguments& args) {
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
    ImportOptions options{context.clock.today(), firstOccurrence};
    if (dateText) {
        const auto parsed = parseIsoDate(*dateText);
        if (!parsed) {
            return usageError(context, notADate("--date", *dateText));
        }
        options.today = *parsed;
    }

    ICalendarImport calendar = readICalendarFile(*ics, options);
    if (!calendar.error.empty()) {
        context.err << context.program << ": " << *ics << ": " << calendar.error << '\n';
        return kExitLoadFailed;
    }
    // A dry run only reads; an import holds the database from its load to the end of its save.
    FileLock lock;
    if (!dryRun && !lockForCommand(context, *file, lock)) {
        return kExitBusy;
    }
    auto database = std::make_unique<EventDatabase>();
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

int runReadIcs(Context& context, Arguments& args) {
    const auto dateText = args.option("--date");
    const auto format = args.positional();
    if (!format || *format != "ics") {
        return usageError(context, format ? "unknown format '" + *format + "'" : "the format ics is missing");
    }
    const auto ics = args.positional();
    if (!ics || args.bad()) {
        return usageError(context, args, "FILE.ics is missing");
    }
    ImportOptions options{context.clock.today()};
    if (dateText) {
        const auto parsed = parseIsoDate(*dateText);
        if (!parsed) {
            return usageError(context, notADate("--date", *dateText));
        }
        options.today = *parsed;
    }
    context.out << encodeImportTransfer(readICalendarFile(*ics, options));
    return kExitOk;
}

}  // namespace kestal::cli
