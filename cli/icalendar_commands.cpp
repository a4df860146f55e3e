// The iCalendar helper's import and the main window's read, on the parser (libical); see
// icalendar_commands.h.
#include "cli/icalendar_commands.h"

#include "import/icalendar_import.h"
#include "shell/icalendar_transfer.h"

namespace kestal::cli {
namespace {

// Runs the import and the main window's read on the same parser call. The import goes through
// runImportIcsWith, which does all the work on the database and calls readWithParser for the
// calendar; the read calls readICalendarFile itself and writes the encoded result to standard
// output.
std::optional<ICalendarImport> readWithParser(const ImportRequest& request) {
    return readICalendarFile(request.path, request.options());
}

}  // namespace

int runImportIcs(Context& context, Arguments& args) {
    return runImportIcsWith(context, args, readWithParser);
}

int runReadIcs(Context& context, Arguments& args) {
    // Taken first, since otherwise the date in "--date 2024-05-01 ics a.ics" would be read as the
    // format.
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
