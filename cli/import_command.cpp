// kestal-cli import ics: the events of an iCalendar file appended to an event file. The
// command is whole in itself (its arguments, its output, its status), so that any program that
// carries the iCalendar work can host it.
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "core/event_file.h"
#include "import/icalendar_import.h"
#include "shell/icalendar_commands.h"

namespace kestal::cli {
namespace {

constexpr std::string_view kImportUsage =
    "import ics FILE.ics DB.CAL [--dry-run] [--first-occurrence] [--date YYYY-MM-DD]";

bool missing(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

int runImport(Context& context, Arguments& args) {
    const bool dryRun = args.flag("--dry-run");
    const bool firstOccurrence = args.flag("--first-occurrence");
    const auto dateText = args.option("--date");
    const auto format = args.positional();
    const auto ics = args.positional();
    const auto file = args.positional();
    if (!format || *format != "ics" || !ics || !file || args.bad()) {
        return usageError(context, kImportUsage);
    }
    ImportOptions options{context.clock.today(), firstOccurrence};
    if (dateText) {
        const auto parsed = parseIsoDate(*dateText);
        if (!parsed) {
            return usageError(context, kImportUsage);
        }
        options.today = *parsed;
    }

    ICalendarImport calendar = readICalendarFile(*ics, options);
    if (!calendar.error.empty()) {
        context.err << "kestal-cli: " << *ics << ": " << calendar.error << '\n';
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

}  // namespace kestal::cli
