// The iCalendar commands; see icalendar_commands.h.
#include "cli/icalendar_commands.h"

#include <ctime>
#include <memory>

#include "core/event_file.h"
#include "export/icalendar_export.h"

namespace kestal::cli {

int runExportIcs(Context& context, Arguments& args) {
    const auto format = args.positional();
    if (!format || *format != "ics") {
        return usageError(context, format ? "unknown format '" + *format + "'" : "the format ics is missing");
    }
    const auto named = databaseAndArgument(context, args, "OUT");
    if (!named) {
        return kExitUsage;
    }
    const std::string& out = named->argument;
    auto database = std::make_unique<EventDatabase>();
    const LoadDetails load = loadForCommand(context, named->file, *database);
    const int16_t result = load.result;
    if (result == kLoadCannotOpen || result == kLoadNewerVersion) {
        return kExitLoadFailed;
    }
    if (!exportTargetDiffers(context, out, load)) {
        return kExitSaveFailed;
    }
    const ICalendarResult ics =
        exportICalendar(out, database->events, context.clock.today(), static_cast<int64_t>(std::time(nullptr)));
    if (!writtenForCommand(context, out, ics.write)) {
        return kExitSaveFailed;
    }
    if (ics.leftOut > 0) {
        context.err << ics.leftOut << " event(s) left out: they never occur\n";
    }
    return result < 0 ? kExitLoadFailed : kExitOk;
}

}  // namespace kestal::cli
