// The commands that show what a database reminds of: agenda (the waiting events of a day, as
// the reminders word them) and calendar (a month with its marked days).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>

#include "cli/commands.h"
#include "core/codepage.h"
#include "core/event_file.h"
#include "core/text_field.h"
#include "reminders/calendar_marks.h"
#include "reminders/occurrence_engine.h"
#include "reminders/reminder_text.h"
#include "shell/reminder_output.h"

namespace kestal::cli {
namespace {

// The asked day: --date, else today. std::nullopt when --date is not a date.
std::optional<Date> askedDate(Context& context, const std::optional<std::string>& date) {
    return date ? parseIsoDate(*date) : std::optional<Date>(context.clock.today());
}

// The database of "[FILE]", once the command's options are taken: loaded read-only, with the
// load's result in `result`. nullptr when the command is to end, with `endStatus` the status to
// end with (usage, or nothing read).
ZeroedTable<EventDatabase> loadForReading(Context& context, Arguments& args, int16_t& result, int& endStatus) {
    const auto file = databaseArgument(context, args);
    if (!file || args.bad()) {
        endStatus = file ? usageError(context, args.problem()) : kExitUsage;
        return nullptr;
    }
    auto database = newZeroedTable<EventDatabase>();
    result = loadForCommand(context, *file, *database).result;
    if (nothingRead(result)) {
        endStatus = kExitLoadFailed;
        return nullptr;
    }
    return database;
}

// "%0Nd": a decimal number with leading zeros up to `width` characters.
void appendNumber(std::string& out, int value, int width) {
    const std::string digits = std::to_string(value < 0 ? -static_cast<long>(value) : value);
    if (value < 0) {
        out += '-';
    }
    const int length = static_cast<int>(digits.size()) + (value < 0 ? 1 : 0);
    out.append(static_cast<size_t>(std::max(width - length, 0)), '0');
    out += digits;
}

constexpr std::array<char, 4> kMarkCharacters{' ', '*', '#', '!'};
// Blue, yellow and inverse, like the calendar window's colours.
constexpr std::array<std::string_view, 4> kMarkColours{"", "\x1b[34m", "\x1b[33m", "\x1b[7m"};
constexpr std::string_view kColourEnd = "\x1b[0m";

// One line of the month: seven cells of four characters, one blank apart, trailing blanks
// dropped; nothing for a row without a day.
void appendCalendarRow(std::string& out, const CalendarGrid& grid, int row, bool colours) {
    int last = -1;  // the last cell of the row that holds a day
    for (int column = 0; column < 7; ++column) {
        if (grid.cells[static_cast<size_t>(row * 7 + column)].cellDay != 0) {
            last = column;
        }
    }
    if (last < 0) {
        return;
    }
    for (int column = 0; column <= last; ++column) {
        const CalendarCell& cell = grid.cells[static_cast<size_t>(row * 7 + column)];
        if (column > 0) {
            out += ' ';
        }
        if (cell.cellDay == 0) {
            out += "    ";
            continue;
        }
        const auto mark = static_cast<size_t>(std::clamp<int>(cell.dayMark, 0, 3));
        const bool coloured = colours && mark != 0;
        if (coloured) {
            out += kMarkColours[mark];
        }
        out.append(cell.cellDay < 10 ? 2 : 1, ' ');
        appendNumber(out, cell.cellDay, 1);
        if (column < last || mark != 0) {
            out += kMarkCharacters[mark];
        }
        if (coloured) {
            out += kColourEnd;
        }
    }
    out += '\n';
}

}  // namespace

int runAgenda(Context& context, Arguments& args) {
    const auto date = args.option("--date");
    const bool todayOnly = args.flag("--today-only");
    const auto asked = askedDate(context, date);
    if (!asked) {
        return usageError(context, notADate("--date", *date));
    }
    int16_t result = 0;
    int endStatus = kExitOk;
    const auto database = loadForReading(context, args, result, endStatus);
    if (!database) {
        return endStatus;
    }
    const auto list = newZeroedTable<WaitingList>();
    StreamReporter reporter(context.err);
    const int16_t count = findWaitingEvents(todayOnly ? 1 : 0, *asked, database->events, *list, reporter);
    if (count == 0 && result >= 0) {
        context.out << "No events waiting\n";
    }
    writeReminders(context.out, *list, database->events, context.format);
    return loadStatus(result);
}

int runCalendar(Context& context, Arguments& args) {
    const auto monthText = args.option("--month");
    const auto yearText = args.option("--year");
    const auto date = args.option("--date");
    if (monthText.has_value() != yearText.has_value()) {
        return usageError(context, "--month and --year go together");
    }
    const auto today = askedDate(context, date);
    if (!today) {
        return usageError(context, notADate("--date", *date));
    }
    int month = today->month;
    int year = today->year;
    if (monthText) {
        const auto m = numberIn(*monthText, 1, 12);
        const auto y = numberIn(*yearText, INT16_MIN, INT16_MAX);
        if (!m || !y) {
            return usageError(context, !m ? "--month takes 1 to 12, not '" + *monthText + "'"
                                          : "--year takes a number from -32768 to 32767, not '" + *yearText + "'");
        }
        month = *m;
        year = *y;
    }
    int16_t result = 0;
    int endStatus = kExitOk;
    const auto database = loadForReading(context, args, result, endStatus);
    if (!database) {
        return endStatus;
    }
    CalendarGrid grid;
    StreamReporter reporter(context.err);
    markDays(month, year, *today, database->events, grid, reporter);
    std::string out = "Calendar for the month of ";
    out += monthName(month);
    out += ", ";
    appendNumber(out, year, 4);
    out += ":\n";
    out += "Sun  Mon  Tue  Wed  Thu  Fri  Sat\n";
    for (int row = 0; row < 6; ++row) {
        appendCalendarRow(out, grid, row, context.outIsTerminal);
    }
    context.out << out;
    return loadStatus(result);
}

}  // namespace kestal::cli
