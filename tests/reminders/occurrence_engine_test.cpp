// Which events the engine finds for a day, in which order, and what it records of each. The
// expected entries are worked out by hand from the calendar (weekdays checked against a
// printed calendar), never taken from the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reminders/occurrence_engine.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using namespace test;
using enum EventTypeCode;

// What an entry records depends on how it was found. On its day, a dated one-day event has year 0
// and no date, and a birthday or recurring event has the year as well. Weekly and special events
// add date and weekday, and a day of a run gives the date on which the run began. Fields that a
// case leaves out are expected to be zero or empty, not ignored.
struct Want {
    int event;
    int daysAhead;
    int year;
    int continuing = 0;
    Date occurrence{};
    std::string_view weekday{};
};

struct Case {
    std::string_view name;
    std::vector<EventRecord> events;
    // A nonzero value searches the asked day alone; 0 also searches the days after it, as far as
    // the warning days of an event reach.
    int dayOnly;
    Date asked;
    std::vector<Want> want;
};

// Hides the helper of the same name in the test namespace, which is visible here only through the
// using directive. The events keep their order, so the event number in a Want is the position in
// the case's list.
std::unique_ptr<EventTable> tableOf(const std::vector<EventRecord>& events) {
    auto t = std::make_unique<EventTable>();
    for (const EventRecord& e : events) {
        t->slots[static_cast<size_t>(t->eventCount++)] = e;
    }
    return t;
}

void expectEntries(const WaitingList& list, int16_t count, const std::vector<Want>& want) {
    // The returned count and the list's own must both agree with the case. A failed ASSERT leaves
    // this helper, so that no entry beyond those listed is compared; the caller goes on.
    ASSERT_EQ(count, static_cast<int16_t>(want.size()));
    ASSERT_EQ(list.count, count);
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "entry " << k);
        const WaitingEntry& got = list.entries[k];
        EXPECT_EQ(got.eventIndex, want[k].event);
        EXPECT_EQ(got.daysAhead, want[k].daysAhead);
        EXPECT_EQ(got.year, want[k].year);
        EXPECT_EQ(got.continuing, want[k].continuing);
        EXPECT_EQ((Date{got.occurrenceDay, got.occurrenceMonth, got.occurrenceYear}), want[k].occurrence);
        // Read as a C string: the weekday has to end with a zero, and an entry without one has to
        // start with it.
        EXPECT_EQ(std::string(got.weekday.data()), want[k].weekday);
    }
}

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto events = tableOf(c.events);
        auto list = std::make_unique<WaitingList>();
        RecordingReporter reporter;
        const int16_t count = findWaitingEvents(c.dayOnly, c.asked, *events, *list, reporter);
        expectEntries(*list, count, c.want);
        // The engine reports recurring events with an interval of 0. The cases run through here
        // have none, so a message is a failure.
        EXPECT_TRUE(reporter.messages.empty());
    }
}

TEST(OccurrenceEngine, FindsEventsOnTheAskedDay) {
    // The third number tells the kinds apart: birthdays, recurring events and runs carry the asked
    // year, other dated events of one day carry 0. A birthday comes back from its stored year on
    // even when it is stored as once-off. Ten days from 1 March is the 11th, so the 12th finds
    // nothing.
    runCases({
        {"birthday from its first year on", {yearly(Birthday, 14, 7, 1960)}, 1, {14, 7, 1997}, {{0, 0, 1997}}},
        {"birthday not before its first year", {yearly(Birthday, 14, 7, 1960)}, 1, {14, 7, 1959}, {}},
        {"birthday without a year every year", {yearly(Birthday, 14, 7, 0)}, 1, {14, 7, 1959}, {{0, 0, 1959}}},
        {"one-day yearly event carries no year", {yearly(Normal, 14, 7, 1990)}, 1, {14, 7, 1997}, {{0, 0, 0}}},
        {"first day of a yearly holiday of three days",
         {yearly(Holiday, 14, 7, 0).lasting(3)},
         1,
         {14, 7, 1997},
         {{0, 0, 1997, 1, {14, 7, 1997}}}},
        {"once-off event in its year", {onceOff(Normal, 5, 3, 1997)}, 1, {5, 3, 1997}, {{0, 0, 0}}},
        {"once-off event not in another year", {onceOff(Normal, 5, 3, 1997)}, 1, {5, 3, 1998}, {}},
        {"monthly event in any month", {monthly(Appointment, 15)}, 1, {15, 7, 1997}, {{0, 0, 0}}},
        {"monthly event of two days starts in any month",
         {monthly(Normal, 15).lasting(2)},
         1,
         {15, 7, 1997},
         {{0, 0, 1997, 1, {15, 7, 1997}}}},
        {"recurring event on its first day", {recurring(10, 1, 3, 1997)}, 1, {1, 3, 1997}, {{0, 0, 1997}}},
        {"recurring event ten days on", {recurring(10, 1, 3, 1997)}, 1, {11, 3, 1997}, {{0, 0, 1997}}},
        {"recurring event between its days", {recurring(10, 1, 3, 1997)}, 1, {12, 3, 1997}, {}},
        {"recurring event never before its first day", {recurring(10, 1, 3, 1997)}, 1, {19, 2, 1997}, {}},
        {"event of another day", {onceOff(Normal, 6, 3, 1997), yearly(Birthday, 5, 4, 0)}, 1, {5, 3, 1997}, {}},
        {"once-off birthday every year from its year",
         {onceOff(Birthday, 14, 7, 1960)},
         1,
         {14, 7, 1997},
         {{0, 0, 1997}}},
        {"once-off birthday not before its year", {onceOff(Birthday, 14, 7, 1960)}, 1, {14, 7, 1959}, {}},
    });
}

TEST(OccurrenceEngine, FindsTheFurtherDaysOfEventsOfSeveralDays) {
    // Covers 30 and 31 December and 1 January. On the last day the entry's year is 1998, that of
    // the asked day, while its occurrence stays 30 December 1997.
    const EventRecord newYear = onceOff(Holiday, 30, 12, 1997).lasting(3);
    // The length is counted in days, so a leap day moves the end: 28 February to 2 March in a
    // common year, 28 February to 1 March in a leap year.
    const EventRecord leapHoliday = yearly(Holiday, 28, 2, 0).lasting(3);
    const EventRecord trip = onceOff(Travel, 30, 4, 1997).lasting(3);
    const EventRecord rent = monthly(Normal, 15).lasting(2);  // stored in January
    // Runs from 29 February to 4 March in a leap year. In a common year it has no first day and
    // therefore no further ones; the start is not moved to 1 March.
    const EventRecord leapDayHoliday = yearly(Holiday, 29, 2, 0).lasting(5);
    // June has no 31st, but a monthly event takes just the day from its stored date: the run from
    // 31 March goes on to 2 April.
    const EventRecord lastOfMonth = monthly(Holiday, 31).lasting(3).date(31, 6, 1997);  // stored in June
    // From 30 June the three days reach 2 July. From 30 January, with a 31st still to come, they
    // end on 1 February.
    const EventRecord monthEnd = monthly(Holiday, 30).lasting(3);
    runCases({
        {"second day in the same month", {newYear}, 1, {31, 12, 1997}, {{0, 0, 1997, 1, {30, 12, 1997}}}},
        {"third day in the new year", {newYear}, 1, {1, 1, 1998}, {{0, 0, 1998, 1, {30, 12, 1997}}}},
        {"no fourth day", {newYear}, 1, {2, 1, 1998}, {}},
        {"once-off spill not in a later year", {newYear}, 1, {1, 1, 1999}, {}},
        {"once-off spill not in an earlier year", {newYear}, 1, {1, 1, 1997}, {}},
        {"common year: 28 February, 1 and 2 March", {leapHoliday}, 1, {2, 3, 1997}, {{0, 0, 1997, 1, {28, 2, 1997}}}},
        {"common year: not 3 March", {leapHoliday}, 1, {3, 3, 1997}, {}},
        {"leap year: 29 February", {leapHoliday}, 1, {29, 2, 1996}, {{0, 0, 1996, 1, {28, 2, 1996}}}},
        {"leap year: 1 March", {leapHoliday}, 1, {1, 3, 1996}, {{0, 0, 1996, 1, {28, 2, 1996}}}},
        {"leap year: not 2 March", {leapHoliday}, 1, {2, 3, 1996}, {}},
        {"spill into the next month", {trip}, 1, {2, 5, 1997}, {{0, 0, 1997, 1, {30, 4, 1997}}}},
        {"spill ends", {trip}, 1, {3, 5, 1997}, {}},
        {"once-off spill not in another year", {trip}, 1, {2, 5, 1998}, {}},
        {"a yearly run continues before its first year",
         {yearly(Normal, 14, 7, 2000).lasting(3)},
         1,
         {15, 7, 1997},
         {{0, 0, 1997, 1, {14, 7, 1997}}}},
        {"special monthly events have no further days", {special(2, 7).lasting(3)}, 1, {3, 7, 1997}, {}},
        {"monthly event continues in its stored month", {rent}, 1, {16, 1, 1997}, {{0, 0, 1997, 1, {15, 1, 1997}}}},
        {"monthly event continues in every month", {rent}, 1, {16, 7, 1997}, {{0, 0, 1997, 1, {15, 7, 1997}}}},
        {"monthly run of a later stored month",
         {monthly(Holiday, 12).lasting(3).date(12, 2, 2027)},
         1,
         {13, 1, 2027},
         {{0, 0, 2027, 1, {12, 1, 2027}}}},
        {"monthly run spills into every next month", {monthEnd}, 1, {2, 7, 1997}, {{0, 0, 1997, 1, {30, 6, 1997}}}},
        {"monthly spill ends", {monthEnd}, 1, {3, 7, 1997}, {}},
        {"monthly spill over the year end",
         {monthly(Normal, 31).lasting(2)},
         1,
         {1, 1, 1998},
         {{0, 0, 1998, 1, {31, 12, 1997}}}},
        {"monthly spill from a month that has the day",
         {lastOfMonth},
         1,
         {2, 4, 1997},
         {{0, 0, 1997, 1, {31, 3, 1997}}}},
        // Dates a year lacks start no run; the days around them are unchanged.
        {"monthly 31st starts no run in June", {lastOfMonth}, 1, {1, 7, 1997}, {}},
        {"monthly 30th starts no run in February", {monthEnd}, 1, {1, 3, 1997}, {}},
        {"monthly 30th of January spills into February", {monthEnd}, 1, {1, 2, 1997}, {{0, 0, 1997, 1, {30, 1, 1997}}}},
        {"29 February starts no run in a common year", {leapDayHoliday}, 1, {1, 3, 1999}, {}},
        {"29 February starts no run in a common year: the second day", {leapDayHoliday}, 1, {2, 3, 1999}, {}},
        {"29 February starts a run in a leap year",
         {leapDayHoliday},
         1,
         {4, 3, 2000},
         {{0, 0, 2000, 1, {29, 2, 2000}}}},
        {"31 June starts no run", {onceOff(Normal, 31, 6, 1999).lasting(3)}, 1, {1, 7, 1999}, {}},
    });
}

TEST(OccurrenceEngine, FindsWeeklyAndRecurringEventsInTheirWindows) {
    // The window includes the asked day and the last warning day. From Thursday 25 December 1997,
    // 20 days reach 14 January: Fridays lie 1, 8 and 15 days ahead, and each entry has the year of
    // its own date. A negative warning counts as 0. Weekday 10 folds back to 3, but 0 and below
    // are not folded up: -6 would otherwise become 1, a Sunday.
    runCases({
        {"weekly: the coming Tuesday",
         {weekly(3).warning(6)},
         0,
         {14, 7, 1997},
         {{0, 1, 1997, 0, {15, 7, 1997}, "Tuesday"}}},
        {"weekly: the asked Tuesday",
         {weekly(3).warning(6)},
         0,
         {15, 7, 1997},
         {{0, 0, 1997, 0, {15, 7, 1997}, "Tuesday"}}},
        {"weekly day only: not on Monday", {weekly(3).warning(6)}, 1, {14, 7, 1997}, {}},
        {"weekly day only: on Tuesday",
         {weekly(3).warning(6)},
         1,
         {15, 7, 1997},
         {{0, 0, 1997, 0, {15, 7, 1997}, "Tuesday"}}},
        {"weekly across the year end",
         {weekly(6).warning(20)},
         0,
         {25, 12, 1997},
         {{0, 1, 1997, 0, {26, 12, 1997}, "Friday"},
          {0, 8, 1998, 0, {2, 1, 1998}, "Friday"},
          {0, 15, 1998, 0, {9, 1, 1998}, "Friday"}}},
        {"weekday 10 is a Tuesday",
         {weekly(10).warning(13)},
         0,
         {14, 7, 1997},
         {{0, 1, 1997, 0, {15, 7, 1997}, "Tuesday"}, {0, 8, 1997, 0, {22, 7, 1997}, "Tuesday"}}},
        {"weekday 8 is a Sunday; 0 and below are no weekday",
         {weekly(8), weekly(0), weekly(-6)},
         1,
         {13, 7, 1997},
         {{0, 0, 1997, 0, {13, 7, 1997}, "Sunday"}}},
        {"weekday 0 is not a Saturday", {weekly(0), weekly(-1)}, 1, {19, 7, 1997}, {}},
        {"negative warning days still give the day itself",
         {weekly(3).warning(-4)},
         0,
         {15, 7, 1997},
         {{0, 0, 1997, 0, {15, 7, 1997}, "Tuesday"}}},
        {"recurring: two days ahead",
         {recurring(10, 1, 3, 1997).warning(2)},
         0,
         {9, 3, 1997},
         {{0, 2, 1997, 0, {11, 3, 1997}, "Tuesday"}}},
        {"recurring: the first day ahead",
         {recurring(10, 1, 3, 1997).warning(2)},
         0,
         {27, 2, 1997},
         {{0, 2, 1997, 0, {1, 3, 1997}, "Saturday"}}},
        {"recurring: nothing before the first day", {recurring(10, 1, 3, 1997).warning(2)}, 0, {19, 2, 1997}, {}},
        {"recurring: over 29 February",
         {recurring(7, 1, 2, 2024).warning(10)},
         0,
         {27, 2, 2024},
         {{0, 2, 2024, 0, {29, 2, 2024}, "Thursday"}, {0, 9, 2024, 0, {7, 3, 2024}, "Thursday"}}},
        {"recurring: a negative interval counts as its size",
         {recurring(-10, 1, 3, 1997).warning(2)},
         0,
         {9, 3, 1997},
         {{0, 2, 1997, 0, {11, 3, 1997}, "Tuesday"}}},
        {"recurring: day only has no window", {recurring(10, 1, 3, 1997).warning(2)}, 1, {9, 3, 1997}, {}},
    });
}

TEST(OccurrenceEngine, FindsTheNthWeekdayOfTheMonth) {
    // July and August 1997 have four Mondays each. The fifth Monday of September, the 29th, is 30
    // + 31 + 29 = 90 days after 1 July and so within the 99. A weekday of 8 is not folded back
    // here, unlike that of a weekly event.
    runCases({
        {"second Monday on its day", {special(2, 2)}, 1, {14, 7, 1997}, {{0, 0, 1997, 0, {14, 7, 1997}, "Monday"}}},
        {"first Monday is not the second", {special(2, 2)}, 1, {7, 7, 1997}, {}},
        {"second Monday a week ahead",
         {special(2, 2).warning(7)},
         0,
         {7, 7, 1997},
         {{0, 7, 1997, 0, {14, 7, 1997}, "Monday"}}},
        {"a fifth Monday only where a month has one",
         {special(5, 2).warning(99).lasting(2)},
         0,
         {1, 7, 1997},
         {{0, 90, 1997, 1, {29, 9, 1997}, "Monday"}}},
        {"weekday 8, week 0 and week 6 never occur",
         {special(2, 8).warning(40), special(0, 2).warning(40), special(6, 2).warning(40)},
         0,
         {1, 7, 1997},
         {}},
    });
}

TEST(OccurrenceEngine, WarnsOfDatedEventsWithinTheirWarningDays) {
    // A once-off or yearly event ahead gets year and weekday; a monthly one also gets its date,
    // which its record cannot tell. From 20 December 2023 to 5 March 2024 is 11 + 31 + 29 + 5 = 76
    // days; a year later February is a day shorter and it is 75. From 26 February 1999 to 29
    // February 2000 is 365 + 3 = 368 days, inside a window of 400.
    runCases({
        {"once-off event in the new year",
         {onceOff(Normal, 2, 1, 1998).warning(3)},
         0,
         {30, 12, 1997},
         {{0, 3, 1998, 0, {}, "Friday"}}},
        {"once-off event of this year is past", {onceOff(Normal, 10, 1, 1997).warning(20)}, 0, {30, 12, 1997}, {}},
        {"monthly event early next month",
         {monthly(Normal, 3).warning(5)},
         0,
         {30, 4, 1997},
         {{0, 3, 1997, 0, {3, 5, 1997}, "Saturday"}}},
        {"monthly event twice in a long window",
         {monthly(Normal, 15).warning(60)},
         0,
         {20, 4, 1997},
         {{0, 25, 1997, 0, {15, 5, 1997}, "Thursday"}, {0, 56, 1997, 0, {15, 6, 1997}, "Sunday"}}},
        {"monthly event after a short month is still on its day",
         {monthly(Normal, 15).warning(60)},
         0,
         {20, 3, 1997},
         {{0, 26, 1997, 0, {15, 4, 1997}, "Tuesday"}, {0, 56, 1997, 0, {15, 5, 1997}, "Thursday"}}},
        {"monthly 31st skips the months without one",
         {monthly(Normal, 31).warning(40)},
         0,
         {25, 4, 1997},
         {{0, 36, 1997, 0, {31, 5, 1997}, "Saturday"}}},
        {"monthly event in the new year",
         {monthly(Normal, 15).warning(40)},
         0,
         {20, 12, 1997},
         {{0, 26, 1998, 0, {15, 1, 1998}, "Thursday"}}},
        {"birthday warned of before its first year",
         {yearly(Birthday, 14, 7, 1960).warning(5)},
         0,
         {11, 7, 1959},
         {{0, 3, 1959, 0, {}, "Tuesday"}}},
        {"29 February is not warned of in a common year",
         {yearly(Birthday, 29, 2, 1980).warning(5)},
         0,
         {26, 2, 1999},
         {}},
        {"29 February in a common year: not tomorrow on the 28th",
         {yearly(Birthday, 29, 2, 1980).warning(3)},
         0,
         {28, 2, 1997},
         {}},
        {"29 February is warned of in a leap year",
         {yearly(Birthday, 29, 2, 1980).warning(5)},
         0,
         {25, 2, 2000},
         {{0, 4, 2000, 0, {}, "Tuesday"}}},
        {"a window over a common February reaches the next 29 February",
         {yearly(Birthday, 29, 2, 1980).warning(400)},
         0,
         {26, 2, 1999},
         {{0, 368, 2000, 0, {}, "Tuesday"}}},
        {"31 June is never warned of", {onceOff(Normal, 31, 6, 1999).warning(5)}, 0, {28, 6, 1999}, {}},
        {"29 February in a leap year is on its day",
         {yearly(Birthday, 29, 2, 1980).warning(3)},
         0,
         {29, 2, 1996},
         {{0, 0, 1996}}},
        {"window from a common year over a leap February",
         {yearly(Normal, 5, 3, 0).warning(99)},
         0,
         {20, 12, 2023},
         {{0, 76, 2024, 0, {}, "Tuesday"}}},
        {"window from a leap year over a common February",
         {yearly(Normal, 5, 3, 0).warning(99)},
         0,
         {20, 12, 2024},
         {{0, 75, 2025, 0, {}, "Wednesday"}}},
        {"an event of several days ahead is continuing",
         {onceOff(Holiday, 20, 7, 1997).warning(10).lasting(14)},
         0,
         {14, 7, 1997},
         {{0, 6, 1997, 1, {}, "Sunday"}}},
        {"no window on a day-only query", {yearly(Birthday, 15, 7, 1960).warning(3)}, 1, {14, 7, 1997}, {}},
    });
}

TEST(OccurrenceEngine, SortsByDaysAheadKeepingTheOrderFound) {
    // Stored in an order that matches neither the days ahead nor the passes, so table order alone
    // cannot give the wanted list. Three of the events fall on Thursday 17 July, 3 days after the
    // asked Monday.
    const std::vector<EventRecord> events = {
        onceOff(Normal, 17, 7, 1997).warning(5),   // window: 3 days ahead
        weekly(5).warning(6),                      // Thursday: 3 days ahead
        onceOff(Normal, 14, 7, 1997),              // on the day
        special(3, 5).warning(5),                  // third Thursday: 3 days ahead
        yearly(Birthday, 15, 7, 1960).warning(3),  // window: tomorrow
    };
    // Among equal days ahead the order found holds: weekly, then special monthly, then the dated
    // events of the window. Event 0 therefore comes last although it is first in the table. A sort
    // that is not stable could swap these three.
    runCases({
        {"whole window: by days ahead, then by pass",
         events,
         0,
         {14, 7, 1997},
         {{2, 0, 0},
          {4, 1, 1997, 0, {}, "Tuesday"},
          {1, 3, 1997, 0, {17, 7, 1997}, "Thursday"},
          {3, 3, 1997, 0, {17, 7, 1997}, "Thursday"},
          {0, 3, 1997, 0, {}, "Thursday"}}},
    });
}

TEST(OccurrenceEngine, DayOnlyKeepsThePassOrder) {
    // Nothing lies ahead here, so sorting could change nothing and the passes show: further days
    // of runs, events of the day, weekly, special. The holiday of the 16th is last in the table
    // and first in the list.
    runCases({
        {"continuation, day, weekly, special",
         {onceOff(Normal, 17, 7, 1997), weekly(5), special(3, 5), onceOff(Holiday, 16, 7, 1997).lasting(2)},
         1,
         {17, 7, 1997},
         {{3, 0, 1997, 1, {16, 7, 1997}},
          {0, 0, 0},
          {1, 0, 1997, 0, {17, 7, 1997}, "Thursday"},
          {2, 0, 1997, 0, {17, 7, 1997}, "Thursday"}}},
    });
}

TEST(OccurrenceEngine, GivesEveryEntryTheLabelOfItsType) {
    struct LabelCase {
        char period;
        char type;
        std::string_view label;
    };
    // The label depends on the period as well as the type: A is an annual event under Y and an
    // appointment under O. The period X takes the same label for N as O does, and * gives the
    // event's own name under both Y and M.
    const LabelCase cases[] = {
        {'Y', 'H', "Holiday"},
        {'Y', 'A', "Annual Event"},
        {'Y', 'N', "<Yearly but Error>"},
        {'Y', 'B', "<Yearly but Error>"},
        {'Y', 'M', "<Yearly but Error>"},
        {'O', 'N', "Event"},
        {'O', 'H', "Holiday"},
        {'O', 'M', "Meeting"},
        {'O', 'A', "Appointment"},
        {'O', 'T', "Travel"},
        {'O', 'C', "Class/Lecture"},
        {'O', 'E', "Exam/Test"},
        {'O', 'S', "Social Event"},
        {'O', 'B', "<Unknown Event Type>"},
        {'O', 'q', "<Unknown Event Type>"},
        {'X', 'N', "Event"},
        {'Y', '*', "Name day"},
        {'M', '*', "Name day"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << c.type);
        // Each event gets the custom name, so a label that took it for a type other than * would
        // show.
        const auto events = tableOf({EventBuilder(c.period, c.type, 14, 7, 1997).custom("Name day")});
        auto list = std::make_unique<WaitingList>();
        SilentReporter reporter;
        ASSERT_EQ(findWaitingEvents(1, {14, 7, 1997}, *events, *list, reporter), 1);
        EXPECT_EQ(std::string(list->entries[0].typeLabel.data()), c.label);
    }
    // A custom name that fills its field without a terminator is taken whole.
    auto events = tableOf({onceOff(Custom, 14, 7, 1997)});
    // Leaves the field without a closing zero. The label is read below up to a zero, so the copy
    // must stop after the 25 characters and add its own.
    events->slots[0].customType.fill('x');
    auto list = std::make_unique<WaitingList>();
    SilentReporter reporter;
    ASSERT_EQ(findWaitingEvents(1, {14, 7, 1997}, *events, *list, reporter), 1);
    EXPECT_EQ(std::string(list->entries[0].typeLabel.data()), std::string(25, 'x'));
}

TEST(OccurrenceEngine, ReportsAZeroIntervalOnEveryCall) {
    // The once-off event stands behind the one with interval 0 and must still be found: that
    // interval drops its own event without ending the search.
    const auto events = tableOf({recurring(0, 1, 3, 1997).warning(5), onceOff(Normal, 14, 7, 1997)});
    auto list = std::make_unique<WaitingList>();
    RecordingReporter reporter;
    EXPECT_EQ(findWaitingEvents(1, {14, 7, 1997}, *events, *list, reporter), 1);
    EXPECT_EQ(reporter.messages, std::vector<std::string>{"Error a reoccuring event was for 0 days!"});
    EXPECT_EQ(list->entries[0].eventIndex, 1);

    reporter.messages.clear();
    EXPECT_EQ(findWaitingEvents(0, {14, 7, 1997}, *events, *list, reporter), 1);
    EXPECT_EQ(reporter.messages.size(), 2u);  // the day, then the window
    // The messages are not cleared before this call, so the 4 are two from the call before and two
    // new ones: a reported event is not remembered between calls.
    EXPECT_EQ(findWaitingEvents(0, {14, 7, 1997}, *events, *list, reporter), 1);
    EXPECT_EQ(reporter.messages.size(), 4u);
}

TEST(OccurrenceEngine, EveryCallStartsFromAnEmptyList) {
    // A list reused after a longer search, its count also set back from outside (as the current
    // events dialog does before it searches again), holds what a fresh list would, zeros after.
    const auto many = tableOf({weekly(3).warning(99).lasting(2)});
    const auto one = tableOf({onceOff(Normal, 15, 7, 1997).warning(3)});
    auto reused = std::make_unique<WaitingList>();
    auto fresh = std::make_unique<WaitingList>();
    SilentReporter reporter;
    ASSERT_EQ(findWaitingEvents(0, {14, 7, 1997}, *many, *reused, reporter), 15);
    for (const bool countSetBack : {false, true}) {
        ASSERT_EQ(findWaitingEvents(0, {14, 7, 1997}, *many, *reused, reporter), 15);
        if (countSetBack) {
            // Setting the count to 0 leaves the old entries in place, so a search cannot rely on
            // the count to know how far the list was used.
            reused->count = 0;
        }
        ASSERT_EQ(findWaitingEvents(0, {14, 7, 1997}, *one, *reused, reporter), 1);
        ASSERT_EQ(findWaitingEvents(0, {14, 7, 1997}, *one, *fresh, reporter), 1);
        // Compares the whole list as bytes, unused entries included. A field added to the list has
        // to be reset by each search for this to hold.
        EXPECT_EQ(std::memcmp(reused.get(), fresh.get(), sizeof(WaitingList)), 0) << countSetBack;
    }
    const auto empty = tableOf({});
    EXPECT_EQ(findWaitingEvents(0, {14, 7, 1997}, *empty, *reused, reporter), 0);
    const WaitingList zero{};
    // A search over an empty table has to clear the old entries as well, not just return 0.
    EXPECT_EQ(std::memcmp(reused->entries.data(), zero.entries.data(), sizeof zero.entries), 0);
}

TEST(OccurrenceEngine, AFullListKeepsTheDaysOwnOccurrencesBeforeLaterOnes) {
    // 250 events on the asked Monday, then 250 weekly Monday events with two occurrences each
    // in their window. The first 125 weekly events fill the list; each later one's Monday
    // takes the place of the last later occurrence found, so every Monday is kept.
    auto events = std::make_unique<EventTable>();
    for (int i = 0; i < 250; ++i) {
        events->slots[static_cast<size_t>(i)] = weekly(2).warning(13);
        // These slots lie after the weekly ones, yet their events are found first, because the
        // pass for the asked day comes before the weekly one: slots 250 to 499 become entries 0 to
        // 249.
        events->slots[static_cast<size_t>(i + 250)] = onceOff(Normal, 14, 7, 1997);
    }
    events->eventCount = 500;
    auto list = std::make_unique<WaitingList>();
    SilentReporter reporter;
    ASSERT_EQ(findWaitingEvents(0, {14, 7, 1997}, *events, *list, reporter), 500);
    // Counts the occurrences met, listed or not: 250 once-off ones and two for each of the 250
    // weekly events, at 0 and 7 days ahead. The Monday after that, 14 days ahead, is outside the
    // 13.
    EXPECT_EQ(list->found, 750);
    for (int k = 0; k < 500; ++k) {
        SCOPED_TRACE(k);
        const WaitingEntry& entry = list->entries[static_cast<size_t>(k)];
        // The once-off events were found first; then the weekly ones, in table order.
        EXPECT_EQ(entry.eventIndex, k < 250 ? 250 + k : k - 250);
        EXPECT_EQ(entry.daysAhead, 0);
        // An entry that takes the place of a later one has to be filled in completely, label
        // included.
        EXPECT_EQ(std::string(entry.typeLabel.data()), "Event");
    }
}

TEST(OccurrenceEngine, CountsWhatAFullListHasNoRoomFor) {
    struct FullCase {
        std::string_view name;
        int onTheDay;     // once-off events on the asked Monday
        int weekly;       // weekly Monday events
        int warningDays;  // of the weekly events
        int found;        // occurrences in all
        int today;        // entries of the asked day in the list
        int lastAhead;    // days ahead of the list's last entry, once sorted
    };
    // With 499 on the day, the weekly event's own Monday takes the last place and the one 7 days
    // on is counted but not listed: 501 found, 500 shown. With 498 both fit, 499 entries of today
    // and one at 7. In 99 days the Mondays lie at 0, 7 and so on to 98, 15 for each event, so 100
    // events give 1500.
    const FullCase cases[] = {
        {"500 on the day: full, nothing more", 500, 0, 0, 500, 500, 0},
        {"499 and one weekly of two", 499, 1, 13, 501, 500, 0},
        {"498 and one weekly of two: all shown", 498, 1, 13, 500, 499, 7},
        // 15 Mondays each in 99 days: 33 events and a third fill the list, the 66 after them each
        // put their Monday in; the first 28 keep all theirs.
        {"100 weekly of 99 days", 0, 100, 99, 1500, 100, 98},
        // 500 weekly events of 99 days: their Mondays fill the list, 14 more of each wait.
        {"500 weekly of 99 days", 0, 500, 99, 7500, 500, 0},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto events = std::make_unique<EventTable>();
        for (int i = 0; i < c.weekly; ++i) {
            events->slots[static_cast<size_t>(events->eventCount++)] = weekly(2).warning(c.warningDays);
        }
        for (int i = 0; i < c.onTheDay; ++i) {
            events->slots[static_cast<size_t>(events->eventCount++)] = onceOff(Normal, 14, 7, 1997);
        }
        auto list = std::make_unique<WaitingList>();
        SilentReporter reporter;
        const int16_t count = findWaitingEvents(0, {14, 7, 1997}, *events, *list, reporter);
        // The return value is the number of entries listed; that more were met can be seen from
        // the list's found count alone.
        EXPECT_EQ(count, std::min(c.found, 500));
        EXPECT_EQ(list->found, c.found);
        const auto first = list->entries.begin();
        EXPECT_EQ(std::count_if(first, first + count, [](const WaitingEntry& e) { return e.daysAhead == 0; }), c.today);
        EXPECT_EQ(list->entries[static_cast<size_t>(count - 1)].daysAhead, c.lastAhead);
        // Asked again on the same list: nothing left over from the last search.
        EXPECT_EQ(findWaitingEvents(1, {15, 7, 1997}, *events, *list, reporter), 0);
        EXPECT_EQ(list->found, 0);
    }
}

TEST(OccurrenceEngine, AnAskedDateThatIsNoDayGivesNothing) {
    // From a real day the weekly event's window of 6 days reaches a Tuesday, so an empty result
    // comes from the asked date. The last event holds 31 April itself: equal fields do not help
    // where the day does not exist.
    const auto events = tableOf({weekly(3).warning(6), monthly(Normal, 31).warning(10), onceOff(Normal, 31, 4, 1997)});
    const Date dates[] = {{31, 4, 1997}, {0, 5, 1997}, {1, 13, 1997}, {1, 0, 1997}, {-3, -3, -3}, {29, 2, 1997}};
    for (const Date& asked : dates) {
        SCOPED_TRACE(testing::Message() << asked.day << "." << asked.month << "." << asked.year);
        auto list = std::make_unique<WaitingList>();
        SilentReporter reporter;
        EXPECT_EQ(findWaitingEvents(0, asked, *events, *list, reporter), 0);
    }
}

TEST(OccurrenceEngine, EventsWithDatesThatNameNoDayNeverOccur) {
    // The windows and runs would reach the asked day if such dates were carried over into real
    // ones: day 0 of March lasting 3 would cover 28 February to 2 March, and 31 April lasting 2
    // would cover 1 and 2 May. No such carrying may take place.
    runCases({
        {"day 0 and month 13 of dated events",
         {onceOff(Normal, 0, 3, 1997).warning(10).lasting(3), yearly(Holiday, 5, 13, 0).warning(60).lasting(3),
          yearly(Holiday, 5, 0, 0).warning(60).lasting(3), monthly(Normal, 0).warning(60),
          monthly(Normal, 40).warning(60), recurring(3, 0, 3, 1997).warning(9), recurring(3, 1, 13, 1996).warning(9),
          yearly(Birthday, -5, 2, 0).warning(9)},
         0,
         {1, 3, 1997},
         {}},
        {"31 April names no day", {yearly(Normal, 31, 4, 0).warning(5)}, 0, {28, 4, 1997}, {}},
        {"31 April names no day on 1 May", {yearly(Normal, 31, 4, 0).lasting(2)}, 1, {1, 5, 1997}, {}},
    });
}

// Whatever the fields hold, the engine stays inside its tables and every entry it makes names a
// real event, lies inside that event's window and is in order.
TEST(OccurrenceEngine, OddFieldsKeepEntriesInsideTheirWindows) {
    const char periods[] = {'O', 'W', 'M', 'S', 'Y', 'R', 'X', '\0'};
    const int values[] = {-32768, -1, 0, 1, 7, 8, 12, 13, 29, 31, 32, 32767};
    const int warnings[] = {-5, 0, 99, 400};
    auto events = std::make_unique<EventTable>();
    int n = 0;
    for (const char period : periods) {
        for (const int day : values) {
            for (const int month : values) {
                EventBuilder e(period, n % 3 == 0 ? 'B' : 'H', day, month, n % 5 == 0 ? 0 : 1997);
                e.warning(warnings[n % 4]).lasting(values[(n / 4) % 12]).interval(values[(n / 7) % 12]);
                events->slots[static_cast<size_t>(n % kMaxEvents)] = e;
                // The 8 periods by 12 days by 12 months make 1152 events, searched in batches:
                // whenever the table is full, and once more after the last event.
                if (++n % kMaxEvents == 0 || n == 8 * 12 * 12) {
                    // The number of slots filled in this batch. Taking 1 off before the remainder
                    // keeps a full table from counting as 0: for a table of 500, n = 500 gives 500
                    // and n = 1152 gives 152.
                    events->eventCount = static_cast<int16_t>((n - 1) % kMaxEvents + 1);
                    // The end of a year, a leap day, and a day in the highest year a 16-bit field
                    // can hold, from which a window of 400 days would run past that year.
                    for (const Date asked : {Date{31, 12, 1997}, Date{29, 2, 1996}, Date{1, 1, 32767}}) {
                        auto list = std::make_unique<WaitingList>();
                        SilentReporter reporter;
                        const int16_t count = findWaitingEvents(0, asked, *events, *list, reporter);
                        ASSERT_GE(count, 0);
                        ASSERT_LE(count, kMaxWaitingEntries);
                        for (int k = 0; k < count; ++k) {
                            const WaitingEntry& entry = list->entries[static_cast<size_t>(k)];
                            ASSERT_GE(entry.eventIndex, 0);
                            // Asserted, not just expected, because the index is used to read the
                            // table next.
                            ASSERT_LT(entry.eventIndex, events->eventCount);
                            const EventRecord& e2 = events->slots[static_cast<size_t>(entry.eventIndex)];
                            EXPECT_GE(entry.daysAhead, 0);
                            // A negative warning stands for no window, so the bound is then 0, the
                            // asked day itself.
                            EXPECT_LE(entry.daysAhead, std::max<int>(e2.warningDays, 0));
                            if (k > 0) {
                                EXPECT_LE(list->entries[static_cast<size_t>(k - 1)].daysAhead, entry.daysAhead);
                            }
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace kestal
