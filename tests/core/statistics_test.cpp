// Counting the events by period and type, and the date calculator's results.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/date_calculator.h"
#include "core/statistics.h"
#include "tests/support/event_builder.h"

namespace kestal {
namespace {

using test::EventBuilder;

// The rows as "label count" lines, which is how they are read.
std::string rowsText(const DatabaseStatistics& statistics) {
    // The text is one line per row in the order statisticsRows gives, so comparing it checks the
    // labels, the counts and the row order at once.
    std::string text;
    for (const StatisticsRow& row : statisticsRows(statistics)) {
        text += std::string(row.label) + " " + std::to_string(row.count) + "\n";
    }
    return text;
}

// Eight events are stored, but the period rows add up to 7 and the type rows also to 7. The event
// without a period is missing from the first group and the one of type X from the second, while
// the total still counts both.
TEST(Statistics, CountsEachEventByPeriodAndByType) {
    auto events = std::make_unique<EventTable>();
    const EventRecord list[] = {
        EventBuilder().period('Y').type('B'),  EventBuilder().period('Y').type('B'),
        EventBuilder().period('W').type('M'),  EventBuilder().period('S').type('C'),
        EventBuilder().period('R').type('*'),  EventBuilder().period('O').type('H'),
        EventBuilder().period('\0').type('N'),  // stored without a period: counted in no period row
        EventBuilder().period('M').type('X'),   // an unknown type: counted in no type row
    };
    for (const EventRecord& e : list) {
        // The old count is the slot index and is raised afterwards, so slots 0 to 7 are filled and
        // eventCount ends at 8.
        events->slots[static_cast<size_t>(events->eventCount++)] = e;
    }
    auto programs = std::make_unique<ProgramTable>();
    // Only the count is set and no program is filled in, so the expected 3 follows from
    // programCount alone.
    programs->programCount = 3;
    EXPECT_EQ(rowsText(countStatistics(*events, *programs)),
              "Event Reminder Records: 8\n"
              "Program Scheduler Records: 3\n"
              "Once off: 1\nWeekly: 1\nMonthly: 1\nSpecial Monthly: 1\nYearly: 2\nReoccuring: 1\n"
              "Normal: 1\nMeeting: 1\nAppointment: 0\nTravel: 0\nHoliday: 1\nClass/Lecture: 1\n"
              "Exam/Test: 0\nSocial Event: 0\nBirthday: 2\nWedding: 0\nDeath: 0\nCustom: 1\n");
}

TEST(Statistics, EmptyAndFullTables) {
    auto events = std::make_unique<EventTable>();
    auto programs = std::make_unique<ProgramTable>();
    const DatabaseStatistics empty = countStatistics(*events, *programs);
    for (const StatisticsRow& row : statisticsRows(empty)) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.count, 0);
    }
    // This fills every slot but leaves eventCount at its old value, so the count has to be set
    // separately below.
    for (auto& e : events->slots) {
        e = EventBuilder().period('W').type('S');
    }
    events->eventCount = kMaxEvents;
    const DatabaseStatistics full = countStatistics(*events, *programs);
    // Row 0 is the total of event records. The literal 500 also pins the value of kMaxEvents.
    EXPECT_EQ(statisticsRows(full)[0].count, 500);
    // Index 1 is the weekly count and index 7 below is the social events, the same positions these
    // have among the period and type rows.
    EXPECT_EQ(full.periods[1], 500);
    EXPECT_EQ(full.types[7], 500);
}

TEST(DateCalculator, DayNumbersDifferenceAndBreakdown) {
    struct Case {
        std::string_view name;
        Date start;
        Date finish;
        // Day numbers count from 1 January 1900 as day 1, and the difference is finishDay minus
        // startDay: 36525 - 36524 = 1 over the new year.
        int32_t startDay;
        int32_t finishDay;
        int32_t difference;
        DateBreakdown breakdown;  // days, months, years
    };
    // Borrowing takes the length of the month before the finish. From 20 October 1990 to 15
    // February 1991, 15 - 20 + 31 gives 26 days, and 2 - 10 - 1 + 12 gives 3 months. From 31
    // January to 1 March 1991, February's 28 days are not enough, so the whole 29 days are
    // expected as days and no month.
    const Case cases[] = {
        {"the first day", {1, 1, 1900}, {1, 1, 1900}, 1, 1, 0, {0, 0, 0}},
        {"over the new year", {31, 12, 1999}, {1, 1, 2000}, 36524, 36525, 1, {1, 0, 0}},
        {"borrowing January", {20, 10, 1990}, {15, 2, 1991}, 33165, 33283, 118, {26, 3, 0}},
        {"borrowing a common February", {20, 3, 1990}, {15, 3, 1991}, 32951, 33311, 360, {23, 11, 0}},
        {"no borrowing", {15, 10, 1990}, {20, 2, 1991}, 33160, 33288, 128, {5, 4, 0}},
        {"whole years", {10, 5, 1960}, {10, 5, 2000}, 22045, 36655, 14610, {0, 0, 40}},
        {"31 February is 3 March in a common year", {31, 2, 1991}, {3, 3, 1991}, 33299, 33299, 0, {0, 0, 0}},
        {"31 February is 2 March in a leap year", {31, 2, 1992}, {2, 3, 1992}, 33664, 33664, 0, {0, 0, 0}},
        {"a start day the month before lacks", {31, 1, 1991}, {1, 3, 1991}, 33268, 33297, 29, {29, 0, 0}},
        {"the same in a leap year", {31, 1, 1992}, {1, 3, 1992}, 33633, 33663, 30, {30, 0, 0}},
        {"finish before start", {20, 2, 1991}, {15, 10, 1990}, 33288, 33160, -128, {-5, -4, 0}},
        {"finish a year and a day before", {2, 1, 2001}, {1, 1, 2000}, 36892, 36525, -367, {-1, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DateCalculation result = calculateDates(c.start, c.finish);
        EXPECT_EQ(result.startDay, c.startDay);
        EXPECT_EQ(result.finishDay, c.finishDay);
        EXPECT_EQ(result.difference, c.difference);
        // With the finish before the start, the breakdown is that of the swapped dates with its
        // signs turned: {5, 4, 0} becomes {-5, -4, 0}.
        EXPECT_EQ(result.breakdown, c.breakdown);
    }
}

}  // namespace
}  // namespace kestal
