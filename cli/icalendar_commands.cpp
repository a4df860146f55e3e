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
    auto database = std::make_unique<EventDatabase>();
    int endStatus = kExitOk;
    const auto source = loadForExport(context, args, *database, endStatus);
    if (!source) {
        return endStatus;
    }
    const std::string& out = source->out;
    const ICalendarResult ics =
        exportICalendar(out, database->events, context.clock.today(), static_cast<int64_t>(std::time(nullptr)));
    if (!writtenForCommand(context, out, ics.write)) {
        return kExitSaveFailed;
    }
    if (ics.leftOut > 0) {
        context.err << ics.leftOut << " event(s) left out: they never occur\n";
    }
    return loadStatus(source->loadResult);
}

}  // namespace kestal::cli
