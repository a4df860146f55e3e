// The calendar's month grid: where the days fall and how each is marked, by hand from a printed
// calendar and the marking rules.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "reminders/calendar_marks.h"
#include "reminders/occurrence_engine.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using namespace test;
using enum EventTypeCode;

// Stands for a today outside the months drawn with it, which keeps the current day's mark 3 out of
// the expected grids. A case that draws January 1900 needs another date.
constexpr Date kFarAway{1, 1, 1900};

// The marks of a grid by day; days without a mark are left out.
std::map<int, int> marksOf(const CalendarGrid& grid) {
    std::map<int, int> marks;
    for (const CalendarCell& cell : grid.cells) {
        if (cell.cellDay == 0) {
            // A cell without a day is left out of the returned map, so a mark on it would be lost
            // to the callers' comparisons; it is checked here instead. A failure is recorded
            // against the running test and the walk goes on.
            EXPECT_EQ(cell.dayMark, 0);
        } else if (cell.dayMark != 0) {
            marks[cell.cellDay] = cell.dayMark;
        }
    }
    return marks;
}

TEST(CalendarMarks, NumbersTheDaysFromTheWeekdayOfTheFirst) {
    struct Case {
        int month, year;
        // Column 0 is Sunday and column 6 Saturday, so the value is also the index of the 1st
        // among the cells.
        int firstCell;  // the column of the 1st, from a printed calendar
        int days;
    };
    const Case cases[] = {
        {3, 1997, 6, 31},                                       // starts on a Saturday: cells 6 to 36
        {2, 2015, 0, 28},                                       // starts on a Sunday: exactly rows 0 to 3
        {2, 2024, 4, 29},                                       // a leap February from a Thursday
        {2, 2023, 3, 28}, {8, 1995, 2, 31}, {12, 1899, 5, 31},  // before day 1 of the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.year);
        CalendarGrid grid;
        // The nines expose a cell that markDays leaves unwritten. This covers the blank cells
        // before the 1st and after the last day as well: they must be written as 0, not left as
        // they were.
        grid.cells.fill({9, 9});
        SilentReporter reporter;
        markDays(c.month, c.year, kFarAway, EventTable{}, grid, reporter);
        for (int k = 0; k < 42; ++k) {
            // For March 1997 the 1st is in cell 6 and the month has 31 days: cell 5 wants 0, cell
            // 6 wants 6 - 6 + 1 = 1, cell 36 wants 31 and cell 37 wants 0 again. The 42 cells are
            // six weeks of seven, enough for a 31-day month that starts on a Saturday.
            const int want = (k >= c.firstCell && k < c.firstCell + c.days) ? k - c.firstCell + 1 : 0;
            EXPECT_EQ(grid.cells[static_cast<size_t>(k)].cellDay, want) << "cell " << k;
            EXPECT_EQ(grid.cells[static_cast<size_t>(k)].dayMark, 0) << "cell " << k;
        }
    }
}

TEST(CalendarMarks, MarksEventsByTheirRules) {
    struct Case {
        std::string_view name;
        std::vector<EventRecord> events;
        int month, year;
        // Day to expected mark: 1 is an event, 2 a day of a holiday of several days, 3 today. The
        // 2 needs a yearly or once-off holiday: a trip of the same length gives 1, and so do a
        // holiday of one day and a monthly one of three.
        std::map<int, int> want;
        // Cases that end with their wanted marks take this default and have no current day in the
        // grid; the cases about today add a last date.
        Date today = kFarAway;
    };
    const EventRecord anna = yearly(Birthday, 14, 7, 1960);
    // Year 0 sets no first year. The four days are 30 and 31 December and 1 and 2 January, so a
    // January grid has to look back at a run that began in the December before.
    const EventRecord newYearHoliday = yearly(Holiday, 30, 12, 0).lasting(4);
    const EventRecord skiing = onceOff(Holiday, 30, 12, 1997).lasting(4);
    const EventRecord trip = onceOff(Travel, 30, 12, 1997).lasting(4);
    // The arguments are the interval and then the first date. From 1 March the days are 1, 11, 21
    // and 31 March, then 10, 20 and 30 April: the count runs on over the month's end and does not
    // restart at the 1st.
    const EventRecord every10 = recurring(10, 1, 3, 1997);
    // Weekdays count from 1 for Sunday, so 2 is Monday. A weekly event folds larger numbers back
    // by sevens (9 gives 2), while a special one does not: its weekday 8 gives no day. A special
    // event takes the week first: special(5, 2) is the fifth Monday, found on 29 September 1997
    // and absent in July, whose Mondays are 7, 14, 21 and 28.
    const std::vector<Case> cases = {
        {"birthday from its first year", {anna}, 7, 1960, {{14, 1}}},
        {"birthday in a later year", {anna}, 7, 2000, {{14, 1}}},
        {"birthday not before its first year", {anna}, 7, 1959, {}},
        {"birthday without a year", {yearly(Birthday, 14, 7, 0)}, 7, 1959, {{14, 1}}},
        {"once-off day in its year", {onceOff(Normal, 5, 3, 1997)}, 3, 1997, {{5, 1}}},
        {"once-off day not in another year", {onceOff(Normal, 5, 3, 1997)}, 3, 1998, {}},
        {"a holiday of one day is an event", {onceOff(Holiday, 5, 3, 1997)}, 3, 1997, {{5, 1}}},
        {"yearly holiday over the year end: December", {newYearHoliday}, 12, 1997, {{30, 2}, {31, 2}}},
        {"yearly holiday over the year end: every January", {newYearHoliday}, 1, 2030, {{1, 2}, {2, 2}}},
        {"once-off holiday: its December", {skiing}, 12, 1997, {{30, 2}, {31, 2}}},
        {"once-off holiday: the January after", {skiing}, 1, 1998, {{1, 2}, {2, 2}}},
        {"once-off holiday: not a year later", {skiing}, 12, 1998, {}},
        {"once-off holiday: not the January before", {skiing}, 1, 1997, {}},
        {"once-off trip of four days is an event", {trip}, 1, 1998, {{1, 1}, {2, 1}}},
        {"once-off holiday into March of a common year",
         {onceOff(Holiday, 28, 2, 1997).lasting(3)},
         3,
         1997,
         {{1, 2}, {2, 2}}},
        {"once-off holiday into March of a leap year", {onceOff(Holiday, 28, 2, 1996).lasting(3)}, 3, 1996, {{1, 2}}},
        {"yearly event spills into the next month", {yearly(Normal, 30, 6, 0).lasting(3)}, 7, 1997, {{1, 1}, {2, 1}}},
        {"a yearly spill waits for its first year", {yearly(Normal, 30, 6, 2000).lasting(3)}, 7, 1997, {}},
        {"a yearly run in its own month does not", {yearly(Normal, 30, 6, 2000).lasting(3)}, 6, 1997, {{30, 1}}},
        {"a yearly holiday spills whatever its year",
         {yearly(Holiday, 30, 6, 2000).lasting(3)},
         7,
         1997,
         {{1, 2}, {2, 2}}},
        {"an anniversary of two days waits for its first year",
         {yearly(Birthday, 14, 7, 2000).lasting(2)},
         7,
         1997,
         {}},
        {"29 February in a leap year", {yearly(Birthday, 29, 2, 0)}, 2, 2024, {{29, 1}}},
        {"29 February has no cell in a common year", {yearly(Birthday, 29, 2, 0)}, 2, 2023, {}},
        {"29 February is not carried into March", {yearly(Birthday, 29, 2, 0)}, 3, 2023, {}},
        {"second Monday", {special(2, 2)}, 7, 1997, {{14, 1}}},
        {"no fifth Monday in a month of four", {special(5, 2)}, 7, 1997, {}},
        {"a fifth Monday", {special(5, 2)}, 9, 1997, {{29, 1}}},
        {"special weekday 8 and week 0 never", {special(2, 8), special(0, 2)}, 9, 1997, {}},
        {"weekly Monday", {weekly(2)}, 7, 1997, {{7, 1}, {14, 1}, {21, 1}, {28, 1}}},
        {"weekly weekday 9 is a Monday", {weekly(9)}, 7, 1997, {{7, 1}, {14, 1}, {21, 1}, {28, 1}}},
        {"weekly weekday 0 is none", {weekly(0), weekly(-3)}, 7, 1997, {}},
        {"recurring in its first month", {every10}, 3, 1997, {{1, 1}, {11, 1}, {21, 1}, {31, 1}}},
        {"recurring in the next month", {every10}, 4, 1997, {{10, 1}, {20, 1}, {30, 1}}},
        {"recurring not before its first day", {every10}, 2, 1997, {}},
        {"monthly 31st has no cell in April", {monthly(Normal, 31)}, 4, 1997, {}},
        {"monthly 31st in May", {monthly(Normal, 31)}, 5, 1997, {{31, 1}}},
        {"monthly run spills from the month before and is cut at the month's end",
         {monthly(Normal, 30).lasting(3)},
         5,
         1997,
         {{1, 1}, {2, 1}, {30, 1}, {31, 1}}},
        {"monthly run is carried into the next month", {monthly(Normal, 30).lasting(3)}, 6, 1997, {{1, 1}, {30, 1}}},
        {"monthly run of a later stored month",
         {monthly(Holiday, 12).lasting(3).date(12, 2, 2027)},
         1,
         2027,
         {{12, 1}, {13, 1}, {14, 1}}},
        {"monthly 31st spills only from a month that has it", {monthly(Holiday, 31).lasting(3)}, 7, 1997, {{31, 1}}},
        {"monthly 31st spills from July into August",
         {monthly(Holiday, 31).lasting(3)},
         8,
         1997,
         {{1, 1}, {2, 1}, {31, 1}}},
        {"29 February starts no run in a common year", {yearly(Holiday, 29, 2, 0).lasting(5)}, 3, 1999, {}},
        {"29 February starts a run in a leap year",
         {yearly(Holiday, 29, 2, 0).lasting(5)},
         3,
         2000,
         {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"a run from 31 June is never marked", {onceOff(Holiday, 31, 6, 1999).lasting(3)}, 7, 1999, {}},
        {"a later event's mark replaces an earlier one",
         {yearly(Holiday, 14, 7, 0).lasting(3), onceOff(Normal, 15, 7, 1997)},
         7,
         1997,
         {{14, 2}, {15, 1}, {16, 2}}},
        {"and the other way round",
         {onceOff(Normal, 15, 7, 1997), yearly(Holiday, 14, 7, 0).lasting(3)},
         7,
         1997,
         {{14, 2}, {15, 2}, {16, 2}}},
        {"today is marked whatever falls on it",
         {anna, weekly(2)},
         7,
         1997,
         {{7, 1}, {14, 3}, {21, 1}, {28, 1}},
         {14, 7, 1997}},
        {"today in another month marks nothing", {}, 7, 1997, {}, {14, 8, 1997}},
        {"odd dates name no day",
         {onceOff(Normal, 0, 7, 1997).lasting(3), yearly(Holiday, 5, 13, 0).lasting(40),
          yearly(Holiday, 30, 0, 0).lasting(9), monthly(Normal, 0).lasting(3), recurring(3, 0, 7, 1997),
          recurring(3, 1, 13, 1996)},
         1,
         1997,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto events = std::make_unique<EventTable>();
        for (const EventRecord& e : c.events) {
            // Keeps the order of the case, which decides the two cases where a holiday and an
            // event share 15 July: the one later in the table sets the mark, 1 in one order and 2
            // in the other.
            events->slots[static_cast<size_t>(events->eventCount++)] = e;
        }
        CalendarGrid grid;
        RecordingReporter reporter;
        markDays(c.month, c.year, c.today, *events, grid, reporter);
        EXPECT_EQ(marksOf(grid), c.want);
        EXPECT_TRUE(reporter.messages.empty());
    }
}

// The calendar colours a run's days by rules of its own, but for these events they must be the
// days the engine lists when each day is opened: runs of every period over month and year ends,
// and dates that some years lack.
TEST(CalendarMarks, MarksTheDaysTheEngineListsForRunsAndMissingDates) {
    // No yearly event here has a first year after 2027, so the first-year rules tested in the case
    // table above do not come into this comparison. 29 February is missing in 2027, 31 April and
    // 31 June in both years; neither the calendar nor the engine may put another day in their
    // place.
    const EventRecord events[] = {
        monthly(Holiday, 12).lasting(3).date(12, 2, 2027),
        monthly(Normal, 30).lasting(3),
        monthly(Holiday, 31).lasting(2),
        monthly(Normal, 28).lasting(5),
        monthly(Normal, 29),
        yearly(Holiday, 29, 2, 0).lasting(5),
        yearly(Normal, 30, 12, 0).lasting(4),
        yearly(Normal, 31, 4, 0).lasting(2),
        yearly(Birthday, 29, 2, 1980),
        onceOff(Holiday, 31, 6, 2027).lasting(3),
        onceOff(Normal, 30, 2, 2027),
        onceOff(Travel, 28, 2, 2028).lasting(3),
        onceOff(Normal, 30, 12, 2027).lasting(4),
    };
    for (const EventRecord& e : events) {
        SCOPED_TRACE(testing::Message() << e.period << " " << e.day << "." << e.month << "." << e.year << " lasting "
                                        << e.duration);
        const auto table = tableOf({e});
        auto list = std::make_unique<WaitingList>();
        SilentReporter reporter;
        // A common year followed by a leap year: 29 February is absent and then present, and a run
        // from 30 December 2027 is followed into January 2028.
        for (int year = 2027; year <= 2028; ++year) {
            for (int month = 1; month <= 12; ++month) {
                CalendarGrid grid;
                markDays(month, year, kFarAway, *table, grid, reporter);
                const std::map<int, int> marks = marksOf(grid);
                for (int day = 1; day <= daysInMonth(month, year); ++day) {
                    const Date date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
                    // The 1 asks for the day itself, without the warning window; otherwise an
                    // event could be listed ahead of its day, where the calendar has no mark. The
                    // table holds one event, so a count above 0 means this event.
                    const bool listed = findWaitingEvents(1, date, *table, *list, reporter) > 0;
                    EXPECT_EQ(marks.contains(day), listed) << day << "." << month << "." << year;
                }
            }
        }
    }
}

TEST(CalendarMarks, ReportsAZeroIntervalOncePerEventAndMonth) {
    // Two of the three events have the interval 0. The second of these starts in September 1999,
    // long after the months drawn, and is reported all the same.
    const auto events = tableOf({recurring(0, 1, 3, 1997), onceOff(Normal, 5, 3, 1997), recurring(0, 9, 9, 1999)});
    CalendarGrid grid;
    RecordingReporter reporter;
    markDays(3, 1997, kFarAway, *events, grid, reporter);
    EXPECT_EQ(reporter.messages, (std::vector<std::string>(2, "Error a reoccuring event was for 0 days!")));
    // Reporting does not end the walk over the table: the once-off event between the two keeps its
    // mark.
    EXPECT_EQ(marksOf(grid), (std::map<int, int>{{5, 1}}));
    markDays(4, 1997, kFarAway, *events, grid, reporter);  // the next month drawn reports again
    EXPECT_EQ(reporter.messages.size(), 4u);
}

TEST(CalendarMarks, AMonthOutsideTheYearGivesAnEmptyGrid) {
    // For a real month the first event would be reported and the second would mark the Mondays.
    // The missing messages and marks below therefore mean that the events have no effect once the
    // month is outside 1 to 12.
    const auto events = tableOf({recurring(0, 1, 3, 1997), weekly(2)});
    for (const int month : {0, 13, -1, 32767}) {
        SCOPED_TRACE(month);
        CalendarGrid grid;
        // The grid has to be cleared for such a month too, so the nines must not survive an early
        // return.
        grid.cells.fill({9, 9});
        RecordingReporter reporter;
        markDays(month, 1997, kFarAway, *events, grid, reporter);
        for (const CalendarCell& cell : grid.cells) {
            EXPECT_EQ(cell.cellDay, 0);
            EXPECT_EQ(cell.dayMark, 0);
        }
        EXPECT_TRUE(reporter.messages.empty());
    }
}

// Whatever the fields hold, marks stay inside the grid and are 0 to 3.
TEST(CalendarMarks, OddFieldsGiveMarksInsideTheGrid) {
    const char periods[] = {'O', 'W', 'M', 'S', 'Y', 'R', 'X'};
    const int values[] = {-32768, -1, 0, 1, 7, 8, 12, 13, 29, 31, 32, 32767};
    auto events = std::make_unique<EventTable>();
    int n = 0;
    for (const char period : periods) {
        for (const int day : values) {
            for (const int month : values) {
                EventBuilder e(period, n % 2 == 0 ? 'H' : 'D', day, month, values[n % 12]);
                e.lasting(values[(n / 3) % 12]).interval(values[(n / 5) % 12]);
                // The 7 periods by 12 days by 12 months make 1008 events. Wrapping the index at
                // the table's size keeps the writes inside it; a later event overwrites an earlier
                // one in a slot they share.
                events->slots[static_cast<size_t>(n++ % kMaxEvents)] = e;
            }
        }
    }
    events->eventCount = kMaxEvents;
    // The lowest and highest years a 16-bit field can hold, with a leap year between them. January
    // has its previous month in the year before, which for -32768 lies below the 16-bit range.
    for (const int year : {-32768, 1996, 32767}) {
        for (const int month : {1, 2, 12}) {
            CalendarGrid grid;
            SilentReporter reporter;
            // Today is the 1st of the month drawn, so the mark 3 can take part in the range check.
            markDays(month, year, Date{1, static_cast<int16_t>(month), static_cast<int16_t>(year)}, *events, grid,
                     reporter);
            for (const CalendarCell& cell : grid.cells) {
                EXPECT_GE(cell.dayMark, 0);
                EXPECT_LE(cell.dayMark, 3);
            }
        }
    }
}

}  // namespace
}  // namespace kestal
