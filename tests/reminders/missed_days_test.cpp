// The days the boot check missed and how their occurrences are worded: which days count, in
// both date orders, across a month's and a year's end, and the cap of 14 days.
#include "reminders/missed_days.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/date_format.h"
#include "core/text_field.h"
#include "reminders/occurrence_engine.h"
#include "reminders/reminder_text.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;

// Joins the days with blanks, day first. No days give an empty text, which is what the cases
// without missed days compare with.
std::string dates(const std::vector<Date>& days) {
    std::string text;
    for (const Date& d : days) {
        text += (text.empty() ? "" : " ") + formatDate(d, DateFormat{0, '.'});
    }
    return text;
}

TEST(MissedDays, AreTheDaysBetweenTheLastCheckAndTodayAtMostFourteen) {
    struct Case {
        std::string_view name;
        std::optional<Date> lastCheck;
        Date today;
        std::string days;
    };
    // The day of the last check and today are both left out. Between 1 December and 1 January lie
    // 30 days; the cap keeps the latest 14 of them, 18 to 31 December, oldest first. A last check
    // on or after today gives no days.
    const Case cases[] = {
        {"the first check ever", std::nullopt, {25, 12, 2026}, ""},
        {"checked yesterday", Date{24, 12, 2026}, {25, 12, 2026}, ""},
        {"checked today already", Date{25, 12, 2026}, {25, 12, 2026}, ""},
        {"a clock set back a day", Date{26, 12, 2026}, {25, 12, 2026}, ""},
        {"three days asleep", Date{21, 12, 2026}, {25, 12, 2026}, "22.12.2026 23.12.2026 24.12.2026"},
        {"across a month's end", Date{29, 11, 2026}, {2, 12, 2026}, "30.11.2026 01.12.2026"},
        {"across a year's end", Date{30, 12, 2026}, {2, 1, 2027}, "31.12.2026 01.01.2027"},
        {"a leap day", Date{27, 2, 2028}, {1, 3, 2028}, "28.02.2028 29.02.2028"},
        {"a month away: the last 14 days",
         Date{1, 12, 2026},
         {1, 1, 2027},
         "18.12.2026 19.12.2026 20.12.2026 21.12.2026 22.12.2026 23.12.2026 24.12.2026 25.12.2026 26.12.2026 "
         "27.12.2026 28.12.2026 29.12.2026 30.12.2026 31.12.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dates(missedDays(c.lastCheck, c.today)), c.days);
    }
}

// A table of events and the reminders of a check after missed days, as the lines read.
class MissedReminders : public testing::Test {
protected:
    std::vector<std::string> whenLines(const DateFormat& format) {
        std::vector<std::string> lines;
        // One text serves for the whole list, so composeReminder has to rewrite each of its lines:
        // with Anna's note left in place, the party after her would also read "turned 66."
        ReminderText text;
        for (int k = 0; k < list->count; ++k) {
            composeReminder(k, list->entries[static_cast<size_t>(k)].eventIndex, *list, *events, format, text);
            lines.push_back(std::string(fieldView(text.headingLine)) + " | " + std::string(fieldView(text.whenLine)) +
                            " | " + std::string(dropTrailingBlanks(fieldView(text.descriptionLine))) + " | " +
                            std::string(fieldView(text.noteLine)));
        }
        return lines;
    }
    void check(Date lastCheck, Date today) {
        // The order matters: a search starts from an empty list, so it has to run before the
        // missed days are added. The second call takes the list with today's count already set and
        // returns the count of both together.
        list->count = findWaitingEvents(0, today, *events, *list, reporter);
        list->count = addMissedDays(missedDays(lastCheck, today), today, *events, *list, reporter);
    }
    std::unique_ptr<EventTable> events = std::make_unique<EventTable>();
    std::unique_ptr<WaitingList> list = std::make_unique<WaitingList>();
    test::RecordingReporter reporter;
};

TEST_F(MissedReminders, AreWordedWithTheirDayBeforeTodaysInBothDateOrders) {
    // The age must come from the year of the birthday missed, 2026 - 1960 = 66; today's year,
    // 2027, would give 67.
    events->slots[0] = EventBuilder().date(22, 12, 1960).period('Y').type('B').text("Anna");
    events->slots[1] = EventBuilder().date(31, 12, 2026).text("New Year's Eve party").starts(20, 0, 'p');
    events->slots[2] = EventBuilder().date(2, 1, 2027).text("Dentist");
    // This one comes from the warning window of today's search, not from the missed days: 3
    // January is one day ahead, within the warning of 3.
    events->slots[3] = EventBuilder().date(3, 1, 2027).text("Train").warning(3);
    events->eventCount = 4;
    // Asleep from the 21st of December to the 2nd of January, across the year's end.
    check({20, 12, 2026}, {2, 1, 2027});
    // The oldest missed day comes first, then today, then what lies ahead. From 22 December to 2
    // January is 9 + 2 = 11 days.
    const std::vector<std::string> dayFirst = {
        "Birthday | 11 days ago: Tuesday, 22-12-2026: | Anna | turned 66.",
        "Event | 2 days ago: Thursday, 31-12-2026 at 20:00p: | New Year's Eve party | ",
        "Event | Today: | Dentist | ",
        "Event on Sunday, 03-01-2027: | Tomorrow, | Train | ",
    };
    EXPECT_EQ(whenLines(DateFormat{0, '-'}), dayFirst);
    const std::vector<std::string> monthFirst = {
        "Birthday | 11 days ago: Tuesday, 12/22/2026: | Anna | turned 66.",
        "Event | 2 days ago: Thursday, 12/31/2026 at 20:00p: | New Year's Eve party | ",
        "Event | Today: | Dentist | ",
        "Event on Sunday, 01/03/2027: | Tomorrow, | Train | ",
    };
    EXPECT_EQ(whenLines(DateFormat{1, '/'}), monthFirst);

    // Yesterday, and the birthday's age in the past.
    check({20, 12, 2026}, {23, 12, 2026});
    ASSERT_EQ(list->count, 1);
    EXPECT_EQ(whenLines(DateFormat{0, '-'}).at(0), "Birthday | Yesterday: | Anna | turned 66.");
    // A missed day is stored as a negative number of days ahead.
    EXPECT_EQ(list->entries[0].daysAhead, -1);
}

TEST_F(MissedReminders, KeepTheListWithinItsTableDroppingFromTheEnd) {
    // 300 events every day: 14 missed days would give 4200 entries.
    for (int i = 0; i < 300; ++i) {
        events->slots[static_cast<size_t>(i)] = EventBuilder().date(1, 1, 2026).period('R').every(1).text("daily");
    }
    events->eventCount = 300;
    check({1, 11, 2026}, {1, 12, 2026});
    ASSERT_EQ(list->count, kMaxWaitingEntries);
    // The 300 entries of 17 November come first and leave 200 of the 500 places to the 18th; later
    // days and today itself find no room.
    EXPECT_EQ(list->entries[0].daysAhead, -14);
    EXPECT_EQ(list->entries[kMaxWaitingEntries - 1].daysAhead, -13);
}

}  // namespace
}  // namespace kestal
