// The commands that work on the event list and its figures: export, expire, sort, find, stats
// and datecalc.
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/date_calculator.h"
#include "core/event_file.h"
#include "core/list_operations.h"
#include "core/statistics.h"
#include "export/comma_export.h"
#include "export/duvo_export.h"
#include "export/icalendar_export.h"
#include "reminders/expiry.h"
#include "reminders/saved_events.h"
#include "shell/app_state.h"
#include "shell/profile.h"
#include "shell/settings.h"

namespace kestal::cli {
namespace {

// Apart from datecalc, which works on two dates alone, these commands load an event database, work
// on it in memory and turn the outcome into an exit status. Expire and sort save back to the
// database they read, so they stop unless it loaded whole, and they print their lists only after
// the save has succeeded. Find and stats change nothing: they print what was read and let the load
// result shape the status. Export passes its tables to the writer of the chosen format.
constexpr std::string_view kNoMatch = "Search finds no matching events!";

void printList(Context& context, const EventTable& table) {
    std::string text;
    // Only the first eventCount slots are listed; the table's remaining slots are not events of
    // the list.
    for (int i = 0; i < table.eventCount; ++i) {
        text += listLine(table.slots[static_cast<size_t>(i)], context.format) + '\n';
    }
    context.out << text;
}

// Passes every removed event on and keeps its list line for printing.
class ListingSink final : public RemovedEventSink {
public:
    ListingSink(RemovedEventSink& next, const DateFormat& format) : m_next(next), m_format(format) {}
    void eventRemoved(const EventRecord& event) override {
        // The event goes to the next sink first. Its line is added whatever that sink made of it,
        // since eventRemoved reports nothing back.
        m_next.eventRemoved(event);
        lines += listLine(event, m_format) + '\n';
    }
    std::string lines;

private:
    // A reference, so the next sink must outlive this one; the format is a copy.
    RemovedEventSink& m_next;
    DateFormat m_format;
};

}  // namespace

int runExport(Context& context, Arguments& args) {
    const auto format = args.positional();
    if (!format) {
        return usageError(context, args, "the format (csv, duvo or ics) is missing");
    }
    // Checked before the load, so a mistyped format ends as a usage error without a database being
    // read.
    if (*format != "csv" && *format != "duvo" && *format != "ics") {
        return usageError(context, "unknown format '" + *format + "'");
    }
    auto database = newZeroedTable<EventDatabase>();
    int endStatus = kExitOk;
    // An empty result means the command is to end, and endStatus then holds the status to end
    // with.
    const auto source = loadForExport(context, args, *database, endStatus);
    if (!source) {
        return endStatus;
    }
    const std::string& out = source->out;
    if (*format == "ics") {
        const ICalendarResult ics =
            exportICalendar(out, database->events, context.clock.today(), static_cast<int64_t>(std::time(nullptr)));
        if (!writtenForCommand(context, out, ics.write)) {
            return kExitSaveFailed;
        }
        // Left-out events are only reported on standard error; the status still comes from the
        // load result.
        if (ics.leftOut > 0) {
            context.err << ics.leftOut << " event(s) left out: they never occur\n";
        }
        return loadStatus(source->loadResult);
    }
    const bool ok = *format == "csv"
                        ? writtenForCommand(context, out, exportCommaFile(out, database->events, context.format))
                        : writtenForCommand(context, out, exportDuvoFile(out, *database));
    // A failed write outranks the load result: the load status is returned only when the file was
    // written.
    return ok ? loadStatus(source->loadResult) : kExitSaveFailed;
}

int runExpire(Context& context, Arguments& args) {
    // Taken before databaseArgument looks for FILE, so that the date after --date is not mistaken
    // for the file name.
    const auto dateText = args.option("--date");
    const auto file = databaseArgument(context, args);
    if (!file) {
        return kExitUsage;
    }
    if (args.bad()) {
        return usageError(context, args.problem());
    }
    // FILE goes in as the program's first argument, so it must be one the program takes as a file.
    if (!argumentNamesFile(*file)) {
        return usageError(context, "'" + *file + "' is not taken as a file name: write ./" + *file);
    }
    Date today = context.clock.today();
    if (dateText) {
        const auto parsed = parseIsoDate(*dateText);
        if (!parsed) {
            return usageError(context, notADate("--date", *dateText));
        }
        today = *parsed;
    }
    auto state = std::make_unique<AppState>();
    // readSettings takes the database's name from commandArgument, as it would for the program
    // itself, so this has to be set before the call.
    state->commandArgument = *file;
    StreamReporter reporter(context.err);
    const Profile profile(Profile::defaultPath());
    const SettingsResult settings = readSettings(*state, profile, nationalSettingsFromLocale(), reporter);
    if (!settings.databaseNamed) {
        return kExitLoadFailed;
    }
    if (settings.busy) {
        return kExitBusy;
    }
    // A file that did not load whole is not saved over: the save would lose what was not read.
    if (settings.loadResult < 0) {
        context.err << "load result " << settings.loadResult << '\n';
        return kExitLoadFailed;
    }
    // A result that is not negative can still mean a partial load, so wholeness is tested
    // separately from the result above.
    if (!settings.whole()) {
        context.err << "kestal-cli: " << state->settings.dataLocation
                    << " did not load whole, so it is not saved over\n";
        return kExitLoadFailed;
    }
    // Assigned after readSettings, so the format chosen for this command stands whatever the
    // settings hold.
    state->dateFormat = context.format;
    // An event the saved-events file cannot take has its line on standard error, the error once.
    SavedEventsRun savedEvents(state->settings.saveRemovedData, savedEventsPath(state->settings), context.format,
                               context.err);
    // Removed events pass through this sink into savedEvents, which is declared first and so is
    // destroyed after the sink that refers to it.
    ListingSink sink(savedEvents, context.format);
    // Works on the tables in memory; the database file changes only with the save below.
    removeExpiredEvents(today, state->database.events, state->undelete, state->listChanged, sink);
    if (!saveForCommand(context, state->settings.dataLocation, state->database, kCurrentFileVersion)) {
        return kExitSaveFailed;
    }
    // Printed after the save, so the list names only events that are gone from the file too.
    context.out << sink.lines;
    // Failures to keep removed events do not undo the removal: the database is already saved, and
    // the status alone tells the caller.
    return savedEvents.failures() > 0 ? kExitSavedEventsFailed : kExitOk;
}

int runSort(Context& context, Arguments& args) {
    const auto file = databaseArgument(context, args);
    if (!file) {
        return kExitUsage;
    }
    if (args.bad()) {
        return usageError(context, args.problem());
    }
    // Taken before the load and kept in scope until the function returns, so that it covers
    // reading, sorting and saving. Locking only around the save could overwrite what another
    // Kestal process wrote after the load.
    FileLock lock;
    if (!lockForCommand(context, *file, lock)) {
        return kExitBusy;
    }
    auto database = newZeroedTable<EventDatabase>();
    const LoadDetails load = loadForCommand(context, *file, *database, OpenMode::ReadWrite);
    // Both tests come before the save, because saving a partial load would drop the events that
    // were not read.
    if (load.result < 0 || !loadedWhole(context, *file, load)) {
        return kExitLoadFailed;
    }
    sortEvents(database->events);
    if (!saveForCommand(context, *file, *database, kCurrentFileVersion)) {
        return kExitSaveFailed;
    }
    printList(context, database->events);
    return kExitOk;
}

int runFind(Context& context, Arguments& args) {
    const auto named = databaseAndArgument(context, args, "TEXT");
    if (!named) {
        return kExitUsage;
    }
    auto database = newZeroedTable<EventDatabase>();
    const int16_t result = loadForCommand(context, named->file, *database).result;
    // Starting at -1 makes the first search begin at slot 0. Each hit moves lastFound, so after a
    // hit in slot 4 the next search begins at 5, and the loop ends at the first negative answer.
    SearchState search{named->argument, -1};
    std::string found;
    while (findInDescriptions(search, database->events, search.lastFound + 1) >= 0) {
        // The number printed is the zero-based slot, so the first event of the list is 0.
        found += std::to_string(search.lastFound) + ": " +
                 listLine(database->events.slots[static_cast<size_t>(search.lastFound)], context.format) + '\n';
    }
    if (found.empty()) {
        context.out << kNoMatch << '\n';
        // With a failed load, finding nothing does not show that the text is absent, so the load
        // failure is returned instead of "not found".
        return result < 0 ? kExitLoadFailed : kExitNotFound;
    }
    context.out << found;
    return loadStatus(result);
}

int runStats(Context& context, Arguments& args) {
    const auto file = databaseArgument(context, args);
    if (!file) {
        return kExitUsage;
    }
    if (args.bad()) {
        return usageError(context, args.problem());
    }
    auto database = newZeroedTable<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database).result;
    std::string text;
    for (const StatisticsRow& row : statisticsRows(countStatistics(database->events, database->programs))) {
        text += std::string(row.label) + ' ' + std::to_string(row.count) + '\n';
    }
    context.out << text;
    return loadStatus(result);
}

int runDatecalc(Context& context, Arguments& args) {
    const auto startText = args.positional();
    const auto finishText = args.positional();
    if (!startText || !finishText || args.bad()) {
        return usageError(context, args, !startText ? "START is missing" : "FINISH is missing");
    }
    const auto start = parseIsoDate(*startText);
    const auto finish = parseIsoDate(*finishText);
    if (!start || !finish) {
        // When both dates are wrong only START is named; FINISH is blamed only once START has
        // parsed.
        return usageError(context, notADate(start ? "FINISH" : "START", start ? *finishText : *startText));
    }
    const DateCalculation result = calculateDates(*start, *finish);
    context.out << "Start: " << result.startDay << '\n'
                << "Finish: " << result.finishDay << '\n'
                << "Difference: " << result.difference << " day(s)\n"
                << "Breakdown: " << result.breakdown.days << " day(s), " << result.breakdown.months << " month(s), "
                << result.breakdown.years << " year(s)\n";
    return kExitOk;
}

}  // namespace kestal::cli
