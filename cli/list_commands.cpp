// The commands that work on the event list and its figures: export, expire, sort, find, stats
// and datecalc.
#include <ctime>
#include <memory>
#include <ostream>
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

constexpr std::string_view kExportUsage = "export csv|duvo|ics FILE OUT";
constexpr std::string_view kExpireUsage = "expire FILE [--date YYYY-MM-DD]";
constexpr std::string_view kSortUsage = "sort FILE";
constexpr std::string_view kFindUsage = "find FILE TEXT";
constexpr std::string_view kStatsUsage = "stats FILE";
constexpr std::string_view kDatecalcUsage = "datecalc START FINISH";
constexpr std::string_view kNoMatch = "Search finds no matching events!";

int loadStatus(int16_t result) {
    return result < 0 ? kExitLoadFailed : kExitOk;
}

void printList(Context& context, const EventTable& table) {
    std::string text;
    for (int i = 0; i < table.eventCount; ++i) {
        text += listLine(table.slots[static_cast<size_t>(i)], context.format) + '\n';
    }
    context.out << text;
}

bool written(Context& context, const std::string& path, const WriteResult& result) {
    if (!result) {
        context.err << "kestal-cli: cannot write " << path << ": " << result.error << '\n';
    }
    return result.ok;
}

// Passes every removed event on and keeps its list line for printing.
class ListingSink final : public RemovedEventSink {
public:
    ListingSink(RemovedEventSink& next, const DateFormat& format) : m_next(next), m_format(format) {}
    void eventRemoved(const EventRecord& event) override {
        m_next.eventRemoved(event);
        lines += listLine(event, m_format) + '\n';
    }
    std::string lines;

private:
    RemovedEventSink& m_next;
    DateFormat m_format;
};

}  // namespace

int runExport(Context& context, Arguments& args) {
    const auto format = args.positional();
    const auto file = args.positional();
    const auto out = args.positional();
    if (!format || !file || !out || args.bad() || (*format != "csv" && *format != "duvo" && *format != "ics")) {
        return usageError(context, kExportUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database);
    if (result == kLoadCannotOpen || result == kLoadNewerVersion) {
        return kExitLoadFailed;
    }
    bool ok = false;
    if (*format == "csv") {
        ok = written(context, *out, exportCommaFile(*out, database->events, context.format));
    } else if (*format == "duvo") {
        ok = written(context, *out, exportDuvoFile(*out, *database));
    } else {
        const ICalendarResult ics =
            exportICalendar(*out, database->events, context.clock.today(), static_cast<int64_t>(std::time(nullptr)));
        ok = written(context, *out, ics.write);
        if (ok && ics.leftOut > 0) {
            context.err << ics.leftOut << " event(s) left out: they never occur\n";
        }
    }
    return ok ? loadStatus(result) : kExitSaveFailed;
}

int runExpire(Context& context, Arguments& args) {
    const auto dateText = args.option("--date");
    const auto file = args.positional();
    // FILE goes in as the program's first argument, so it must be one the program takes as a file.
    if (!file || args.bad() || !argumentNamesFile(*file)) {
        return usageError(context, kExpireUsage);
    }
    Date today = context.clock.today();
    if (dateText) {
        const auto parsed = parseIsoDate(*dateText);
        if (!parsed) {
            return usageError(context, kExpireUsage);
        }
        today = *parsed;
    }
    auto state = std::make_unique<AppState>();
    state->commandArgument = *file;
    StreamReporter reporter(context.err);
    const Profile profile(Profile::defaultPath());
    const SettingsResult settings = readSettings(*state, profile, nationalSettingsFromLocale(), reporter);
    if (!settings.databaseNamed) {
        return kExitLoadFailed;
    }
    // A file that did not load whole is not saved over: the save would lose what was not read.
    if (settings.loadResult < 0) {
        context.err << "load result " << settings.loadResult << '\n';
        return kExitLoadFailed;
    }
    state->dateFormat = context.format;
    SavedEventsFile savedEvents(state->settings.saveRemovedData, savedEventsPath(state->settings), context.format,
                                reporter);
    ListingSink sink(savedEvents, context.format);
    removeExpiredEvents(today, state->database.events, state->undelete, state->listChanged, sink);
    if (!saveForCommand(context, state->settings.dataLocation, state->database, kCurrentFileVersion)) {
        return kExitSaveFailed;
    }
    context.out << sink.lines;
    return kExitOk;
}

int runSort(Context& context, Arguments& args) {
    const auto file = args.positional();
    if (!file || args.bad()) {
        return usageError(context, kSortUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    if (loadForCommand(context, *file, *database) < 0) {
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
    const auto file = args.positional();
    const auto text = args.positional();
    if (!file || !text || args.bad()) {
        return usageError(context, kFindUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database);
    SearchState search{*text, -1};
    std::string found;
    while (findInDescriptions(search, database->events, search.lastFound + 1) >= 0) {
        found += std::to_string(search.lastFound) + ": " +
                 listLine(database->events.slots[static_cast<size_t>(search.lastFound)], context.format) + '\n';
    }
    if (found.empty()) {
        context.out << kNoMatch << '\n';
        return result < 0 ? kExitLoadFailed : kExitNotFound;
    }
    context.out << found;
    return loadStatus(result);
}

int runStats(Context& context, Arguments& args) {
    const auto file = args.positional();
    if (!file || args.bad()) {
        return usageError(context, kStatsUsage);
    }
    auto database = std::make_unique<EventDatabase>();
    const int16_t result = loadForCommand(context, *file, *database);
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
        return usageError(context, kDatecalcUsage);
    }
    const auto start = parseIsoDate(*startText);
    const auto finish = parseIsoDate(*finishText);
    if (!start || !finish) {
        return usageError(context, kDatecalcUsage);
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
