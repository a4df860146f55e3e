// The iCalendar import read from small calendars: what each rule becomes, field by field, what
// is skipped and why, and the files that are refused as a whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"
#include "import/icalendar_import.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;

// Builds calendars as strings, passes them to readICalendar and checks the three things it
// returns: an error for the whole file, the events taken over and the entries skipped. Most tests
// are tables of cases run by one loop, with the case's name in the failure trace. The import day
// is always passed in, so no result depends on the clock. Cases that convert times or judge dates
// run in the BerlinTime fixture, while the refusals and the appending run in whatever zone the
// machine has. The last test carries an import on into an event table.
constexpr Date kToday{22, 12, 2026};  // a Tuesday

// The local zone for every case, so that zoned times convert the same on every machine.
class BerlinTime : public testing::Test {
protected:
    // The C library takes up a changed TZ for local time reliably only after tzset, so both SetUp
    // and TearDown call it after touching the variable.
    void SetUp() override {
        const char* tz = ::getenv("TZ");
        // The value is copied because the pointer from getenv may become invalid as soon as setenv
        // changes the variable.
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    // Puts the zone back for the tests that follow in the same process. A variable that was unset
    // is removed again rather than set to an empty string, which is a different setting.
    void TearDown() override {
        if (m_hadTz) {
            ::setenv("TZ", m_oldTz.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::string m_oldTz;
    // Tells a TZ that was unset from one that was set but empty, as m_oldTz is empty in both
    // cases.
    bool m_hadTz = false;
};

// A calendar of one VEVENT with the given lines (joined by CR LF, as files have them).
std::string calendarOf(std::string_view lines, std::string_view component = "VEVENT") {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    text += "BEGIN:" + std::string(component) + "\r\n";
    // Each '\n' becomes CR LF: "A\nB" gives "A\r\nB\r\n". Empty input adds no line, which leaves
    // the component without properties.
    for (size_t at = 0; at < lines.size();) {
        size_t end = lines.find('\n', at);
        // The last line usually has no '\n' of its own and ends with the text. The step to end + 1
        // then passes the size and stops the loop.
        if (end == std::string_view::npos) {
            end = lines.size();
        }
        text += std::string(lines.substr(at, end - at)) + "\r\n";
        at = end + 1;
    }
    return text + "END:" + std::string(component) + "\r\nEND:VCALENDAR\r\n";
}

// Compares records in their encoded form, so one check covers all the fields that are stored. The
// array starts out zeroed, which keeps any byte the encoder might leave alone equal on both sides.
std::array<uint8_t, kEventRecordSize> bytesOf(const EventRecord& r) {
    std::array<uint8_t, kEventRecordSize> bytes{};
    encodeEventRecord(r, bytes);
    return bytes;
}

// One calendar that must yield exactly one event, with the record expected from it.
struct Taken {
    std::string_view name;
    std::string lines;
    EventRecord expected;
    // Left out in most cases, which then check that the import reports no loss at all.
    std::vector<std::string> notes = {};
};

// DTEND is the first moment after the event, so 9 to 12 March as whole days lasts three days, and
// a course from 10 March to midnight at the start of 12 March lasts two and gets no end time. An
// event from 22:00 to 2:00 stays a single day and keeps its end time. Weekdays are stored from
// Sunday as 1, so BYDAY=TU becomes 3 and 2TU becomes week 2, weekday 3.
TEST_F(BerlinTime, EachRuleBecomesTheRecordTheEditorWouldStore) {
    // Eleven characters more than a description holds, so the case expects 69 of them and a note
    // about the cut.
    const std::string longSummary(80, 'x');
    // Zoned times are stored as Berlin time: 23:30 UTC on 10 March is 0:30 on 11 March, and
    // Tuesday 20:00 in New York is Wednesday 2:00, which moves the weekday from 3 to 4. Warning
    // days count calendar days back from the start. Five days before an end of 12 March is 7
    // March, two days ahead of 9 March. Fifteen minutes before a whole day falls on the previous
    // date and gives 1, but fifteen minutes before 9:00 gives 0.
    const Taken cases[] = {
        {"all-day once off", "DTSTART;VALUE=DATE:20270309\nSUMMARY:Staff meeting",
         EventBuilder().date(9, 3, 2027).text("Staff meeting")},
        {"timed, with its type", "DTSTART:20270309T091500\nDTEND:20270309T170000\nSUMMARY:Audit\nCATEGORIES:Meeting",
         EventBuilder().date(9, 3, 2027).type('M').starts(9, 15, 'a').ends(5, 0, 'p').text("Audit")},
        {"after midnight it still lasts one day", "DTSTART:20270309T220000\nDTEND:20270310T020000\nSUMMARY:Night",
         EventBuilder().date(9, 3, 2027).starts(10, 0, 'p').ends(2, 0, 'a').text("Night")},
        {"half past midnight and noon", "DTSTART:20270309T003000\nDTEND:20270309T120000\nSUMMARY:Early",
         EventBuilder().date(9, 3, 2027).starts(12, 30, 'a').ends(12, 0, 'p').text("Early")},
        {"three whole days", "DTSTART;VALUE=DATE:20270309\nDTEND;VALUE=DATE:20270312\nSUMMARY:Fair",
         EventBuilder().date(9, 3, 2027).lasting(3).text("Fair")},
        {"a duration in days", "DTSTART;VALUE=DATE:20270309\nDURATION:P2D\nSUMMARY:Fair",
         EventBuilder().date(9, 3, 2027).lasting(2).text("Fair")},
        {"up to midnight: no end time", "DTSTART:20270310T090000\nDTEND:20270312T000000\nSUMMARY:Course",
         EventBuilder().date(10, 3, 2027).lasting(2).starts(9, 0, 'a').text("Course")},
        {"two days, 9a to 5p", "DTSTART:20270310T090000\nDTEND:20270311T170000\nSUMMARY:Course",
         EventBuilder().date(10, 3, 2027).lasting(2).starts(9, 0, 'a').ends(5, 0, 'p').text("Course")},
        {"weekly on its BYDAY", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY;BYDAY=TU\nSUMMARY:Gym",
         EventBuilder().date(0, 3, 0).period('W').text("Gym")},
        {"weekly on DTSTART's weekday", "DTSTART;VALUE=DATE:20261204\nRRULE:FREQ=WEEKLY\nSUMMARY:Gym",
         EventBuilder().date(0, 6, 0).period('W').text("Gym")},
        {"every second week", "DTSTART;VALUE=DATE:20261204\nRRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=FR\nSUMMARY:Bins",
         EventBuilder().date(4, 12, 2026).every(14).text("Bins")},
        {"monthly on day 31", "DTSTART;VALUE=DATE:20261031\nRRULE:FREQ=MONTHLY;BYMONTHDAY=31\nSUMMARY:Rent",
         EventBuilder().date(31, 10, 0).period('M').text("Rent")},
        {"monthly on DTSTART's day", "DTSTART;VALUE=DATE:20261005\nRRULE:FREQ=MONTHLY\nSUMMARY:Rent",
         EventBuilder().date(5, 10, 0).period('M').text("Rent")},
        {"the second Tuesday", "DTSTART;VALUE=DATE:20261208\nRRULE:FREQ=MONTHLY;BYDAY=2TU\nSUMMARY:Club",
         EventBuilder().date(2, 3, 0).period('S').text("Club")},
        {"the fifth Friday", "DTSTART;VALUE=DATE:20261030\nRRULE:FREQ=MONTHLY;BYDAY=5FR\nSUMMARY:Club",
         EventBuilder().date(5, 6, 0).period('S').text("Club")},
        {"a birthday keeps its first year",
         "DTSTART;VALUE=DATE:19600510\nRRULE:FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=10\nSUMMARY:Anna\nCATEGORIES:Birthday",
         EventBuilder().date(10, 5, 1960).period('Y').type('B').text("Anna")},
        {"a yearly normal event has no year", "DTSTART;VALUE=DATE:20200704\nRRULE:FREQ=YEARLY\nSUMMARY:Fête",
         EventBuilder().date(4, 7, 0).period('Y').text("F\x88te")},
        {"a yearly appointment is an annual event",
         "DTSTART;VALUE=DATE:20260210\nRRULE:FREQ=YEARLY\nSUMMARY:Insurance\nCATEGORIES:Appointment",
         EventBuilder().date(10, 2, 0).period('Y').type('A').text("Insurance")},
        {"a yearly meeting keeps its name as a custom type",
         "DTSTART;VALUE=DATE:20260210\nRRULE:FREQ=YEARLY\nSUMMARY:AGM\nCATEGORIES:meeting",
         EventBuilder().date(10, 2, 0).period('Y').type('*').custom("meeting").text("AGM")},
        {"a once-off birthday is not reminded of every year",
         "DTSTART;VALUE=DATE:20270115\nSUMMARY:Party\nCATEGORIES:Birthday",
         EventBuilder().date(15, 1, 2027).type('*').custom("Birthday").text("Party")},
        {"a two-day birthday keeps its days",
         "DTSTART;VALUE=DATE:20200115\nDTEND;VALUE=DATE:20200117\nRRULE:FREQ=YEARLY\nSUMMARY:Party\nCATEGORIES:"
         "Birthday",
         EventBuilder().date(15, 1, 0).period('Y').type('*').custom("Birthday").lasting(2).text("Party")},
        {"every ten days from DTSTART", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=DAILY;INTERVAL=10\nSUMMARY:Water",
         EventBuilder().date(1, 12, 2026).every(10).text("Water")},
        {"every day", "DTSTART:20261201T073000\nRRULE:FREQ=DAILY\nSUMMARY:Pills",
         EventBuilder().date(1, 12, 2026).every(1).starts(7, 30, 'a').text("Pills")},
        {"a category of its own", "DTSTART;VALUE=DATE:20270309\nSUMMARY:Run\nCATEGORIES:Gym,Sport",
         EventBuilder().date(9, 3, 2027).type('*').custom("Gym").text("Run")},
        {"a long category name",
         "DTSTART;VALUE=DATE:20270309\nSUMMARY:Run\nCATEGORIES:A name of thirty characters..",
         EventBuilder().date(9, 3, 2027).type('*').custom("A name of thirty charact").text("Run"),
         {"type name cut to 24 characters"}},
        {"code page 850, and what it lacks", "DTSTART;VALUE=DATE:20270309\nSUMMARY:Müller zahlt 5 €",
         EventBuilder().date(9, 3, 2027).text("M\x81ller zahlt 5 ?")},
        {"a long summary",
         "DTSTART;VALUE=DATE:20270309\nSUMMARY:" + longSummary,
         EventBuilder().date(9, 3, 2027).text(std::string(69, 'x')),
         {"description cut to 69 characters"}},
        {"no summary", "DTSTART;VALUE=DATE:20270309", EventBuilder().date(9, 3, 2027).text("(no title)")},
        {"UTC converted to local time", "DTSTART:20270310T233000Z\nSUMMARY:Call",
         EventBuilder().date(11, 3, 2027).starts(12, 30, 'a').text("Call")},
        {"a zoned weekly event moves with its weekday",
         "DTSTART;TZID=America/New_York:20261201T200000\nRRULE:FREQ=WEEKLY;BYDAY=TU\nSUMMARY:Call",
         EventBuilder().date(0, 4, 0).period('W').starts(2, 0, 'a').text("Call")},
        {"alarm days before",
         "DTSTART;VALUE=DATE:20270309\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P3D\nEND:VALARM",
         EventBuilder().date(9, 3, 2027).warning(3).text("A")},
        {"a quarter of an hour before a whole day is the day before",
         "DTSTART;VALUE=DATE:20270309\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM",
         EventBuilder().date(9, 3, 2027).warning(1).text("A")},
        {"a quarter of an hour before 9:00 is the day itself",
         "DTSTART:20270309T090000\nSUMMARY:A\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM",
         EventBuilder().date(9, 3, 2027).starts(9, 0, 'a').text("A")},
        {"the earliest display alarm counts, others do not",
         "DTSTART;VALUE=DATE:20270309\nSUMMARY:A\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P2D\nEND:VALARM\n"
         "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-P9D\nEND:VALARM\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P5D\nEND:VALARM\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:PT1H\nEND:VALARM",
         EventBuilder().date(9, 3, 2027).warning(5).text("A")},
        {"an alarm from the end",
         "DTSTART;VALUE=DATE:20270309\nDTEND;VALUE=DATE:20270312\nSUMMARY:A\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;RELATED=END:-P5D\nEND:VALARM",
         EventBuilder().date(9, 3, 2027).lasting(3).warning(2).text("A")},
        {"an alarm at a fixed time",
         "DTSTART:20270309T090000\nSUMMARY:A\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER;VALUE=DATE-TIME:20270305T120000Z\nEND:VALARM",
         EventBuilder().date(9, 3, 2027).starts(9, 0, 'a').warning(4).text("A")},
        {"warning days cut to 99",
         "DTSTART;VALUE=DATE:20270309\nSUMMARY:A\n"
         "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P200D\nEND:VALARM",
         EventBuilder().date(9, 3, 2027).warning(99).text("A"),
         {"reminded 99 days ahead, not 200"}},
    };
    for (const Taken& c : cases) {
        SCOPED_TRACE(c.name);
        // The import day matters even here: the weekly cases start before 22 December 2026, and a
        // weekly record has no place for a start that is still to come.
        const ICalendarImport calendar = readICalendar(calendarOf(c.lines), ImportOptions{kToday});
        // The checks go from the widest failure to the narrowest, so the first message names the
        // cause. A failed ASSERT leaves the whole test, and the cases after it do not run.
        ASSERT_EQ(calendar.error, "");
        // The streamed reason is evaluated only when the check fails, and then there is a first
        // skipped entry to read.
        ASSERT_EQ(calendar.skipped.size(), 0u) << calendar.skipped[0].reason;
        ASSERT_EQ(calendar.events.size(), 1u);
        EXPECT_EQ(bytesOf(calendar.events[0].record), bytesOf(c.expected));
        // Notes are compared in full and in order, so an unexpected extra note fails the case too.
        EXPECT_EQ(calendar.events[0].notes, c.notes);
    }
}

// One calendar whose only component must be skipped. A case names its component only when it is
// not a VEVENT.
struct Skipped {
    std::string_view name;
    std::string lines;
    std::string_view reason;  // the start of the reason
    std::string_view component = "VEVENT";
};

// Each case has something that a record cannot express or that the import does not accept. A
// weekly rule from Tuesday 5 January 2027 is skipped because the record would hold only the
// weekday and would already occur on 22 and 29 December. From 9 March to 9 July is 22 + 30 + 31 +
// 30 + 9 = 122 days counted from the start to the excluded end, more than the 99 allowed.
TEST_F(BerlinTime, WhatNoPeriodHoldsIsSkippedWithItsReason) {
    // Only the start of each reason is given, so the import may add details after it without
    // breaking a case.
    const Skipped cases[] = {
        {"a count", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY;COUNT=10", "ends after 10 times (COUNT)"},
        {"an end", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY;UNTIL=20270301", "ends on 2027-03-01 (UNTIL)"},
        {"several weekdays", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE",
         "repeats on several weekdays"},
        {"a place in the set", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=-1",
         "picks days by their place in the set (BYSETPOS)"},
        {"left-out days", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY\nEXDATE;VALUE=DATE:20261208",
         "leaves out days (EXDATE)"},
        {"added days", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY\nRDATE;VALUE=DATE:20261209",
         "adds days or rules (RDATE)"},
        {"two rules", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY\nRRULE:FREQ=MONTHLY", "has several repeat rules"},
        {"hourly", "DTSTART:20261201T090000\nRRULE:FREQ=HOURLY;INTERVAL=4", "repeats every hour"},
        {"every second month", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=MONTHLY;INTERVAL=2", "repeats every 2 months"},
        {"the last Friday", "DTSTART;VALUE=DATE:20261225\nRRULE:FREQ=MONTHLY;BYDAY=-1FR",
         "counts its weekday from the end of the month"},
        {"every Tuesday of the month", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=MONTHLY;BYDAY=TU",
         "repeats on every TU of the month"},
        {"a weekday of the year", "DTSTART;VALUE=DATE:20261126\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH",
         "repeats on a weekday of a month or the year"},
        {"every 10000 days", "DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=DAILY;INTERVAL=10000",
         "repeats every 10000 days; at most 9999"},
        {"a weekly event that starts later", "DTSTART;VALUE=DATE:20270105\nRRULE:FREQ=WEEKLY;BYDAY=TU",
         "starts only on 2027-01-05"},
        {"a first day that is not one of its days", "DTSTART;VALUE=DATE:20270106\nRRULE:FREQ=WEEKLY;BYDAY=TU",
         "its start (DTSTART) is not one of its repeat days"},
        {"a one-day change of a repeating event", "DTSTART;VALUE=DATE:20261208\nRECURRENCE-ID;VALUE=DATE:20261208",
         "changes one day of a repeating event (RECURRENCE-ID)"},
        {"cancelled", "DTSTART;VALUE=DATE:20270309\nSTATUS:CANCELLED", "cancelled"},
        {"no start", "SUMMARY:A", "has no start (DTSTART)"},
        {"a start that is no time", "DTSTART:20270309T097200", "damaged"},
        {"an unknown zone", "DTSTART;TZID=Nowhere/Atlantis:20270309T090000", "its time zone is not known"},
        {"an end in an unknown zone", "DTSTART:20270309T090000\nDTEND;TZID=Nowhere/Atlantis:20270309T100000",
         "the time zone of its end is not known"},
        {"an end that is no time", "DTSTART:20270309T090000\nDTEND:20270309T256100",
         "its end cannot be read as a local date and time"},
        {"a zoned time far ahead", "DTSTART;TZID=America/New_York:30000309T090000",
         "its time zone is not followed beyond the year 2500"},
        {"an end before the start", "DTSTART;VALUE=DATE:20270309\nDTEND;VALUE=DATE:20270301", "ends before it starts"},
        {"a start and end of two kinds", "DTSTART;VALUE=DATE:20270309\nDTEND:20270310T100000", "damaged"},
        {"too many days", "DTSTART;VALUE=DATE:20270309\nDTEND;VALUE=DATE:20270709", "lasts 122 days; at most 99"},
        {"a recurring event of two days",
         "DTSTART;VALUE=DATE:20261201\nDTEND;VALUE=DATE:20261203\nRRULE:FREQ=DAILY;INTERVAL=5",
         "a recurring event lasts one day here"},
        {"over before the import day", "DTSTART;VALUE=DATE:20261220", "is over (2026-12-20)"},
        {"a to-do", "DTSTART;VALUE=DATE:20270309", "a to-do (VTODO)", "VTODO"},
        {"a journal entry", "DTSTART;VALUE=DATE:20270309", "a journal entry (VJOURNAL)", "VJOURNAL"},
    };
    for (const Skipped& c : cases) {
        SCOPED_TRACE(c.name);
        // The summary goes after the case's own lines, so every skipped entry has a title to
        // report.
        const ICalendarImport calendar =
            readICalendar(calendarOf(c.lines + "\nSUMMARY:The event", c.component), ImportOptions{kToday});
        ASSERT_EQ(calendar.error, "");
        // A skipped entry must not turn up among the events as well, and it must be listed exactly
        // once.
        ASSERT_EQ(calendar.events.size(), 0u);
        ASSERT_EQ(calendar.skipped.size(), 1u);
        EXPECT_EQ(calendar.skipped[0].reason.substr(0, c.reason.size()), c.reason);
        // The "no start" case brings its own SUMMARY:A and so ends up with two. The first one is
        // expected to count.
        EXPECT_EQ(calendar.skipped[0].summary, c.name == "no start" ? "A" : "The event");
    }
}

// A rule that no period can hold may still give its first day as a once-off event, but only if the
// caller opts in through the second field of ImportOptions.
TEST_F(BerlinTime, TheFirstOccurrenceAloneComesOverOnlyWhenAsked) {
    const std::string counted = calendarOf("DTSTART:20270105T190000\nRRULE:FREQ=WEEKLY;COUNT=4\nSUMMARY:Course");
    // Without the option the series is left out entirely, as in the table of skipped cases.
    const ICalendarImport plain = readICalendar(counted, ImportOptions{kToday});
    EXPECT_EQ(plain.events.size(), 0u);
    const ICalendarImport first = readICalendar(counted, ImportOptions{kToday, true});
    ASSERT_EQ(first.events.size(), 1u);
    EXPECT_TRUE(first.events[0].firstOccurrenceOnly);
    // The record is a plain event on 5 January 2027 with its start at 7:00 p.m. It has no period,
    // so the other three dates of the series are lost.
    EXPECT_EQ(bytesOf(first.events[0].record),
              bytesOf(EventBuilder().date(5, 1, 2027).starts(7, 0, 'p').text("Course")));
    // The note repeats the reason for which the whole series would have been skipped, so the user
    // learns what was dropped.
    EXPECT_EQ(first.events[0].notes, std::vector<std::string>{"first occurrence only: ends after 4 times (COUNT)"});
    // What is no rule at all stays skipped, and a first day that is over is over.
    for (const std::string& text :
         {calendarOf("DTSTART;VALUE=DATE:20270309\nSUMMARY:Milk", "VTODO"),
          calendarOf("DTSTART;VALUE=DATE:20261201\nRRULE:FREQ=WEEKLY;COUNT=4\nSUMMARY:Old")}) {
        // The option does not rescue either text. The weekly one falls on 1, 8, 15 and 22
        // December, and although the last of these is the import day, only the first date counts
        // and it is over.
        const ICalendarImport skipped = readICalendar(text, ImportOptions{kToday, true});
        EXPECT_EQ(skipped.events.size(), 0u);
        EXPECT_EQ(skipped.skipped.size(), 1u);
    }
}

// A refused file gives an error and nothing else. The texts range from empty and truncated ones to
// files far beyond the limits on events and bytes.
TEST(ICalendarFiles, BrokenOrEnormousFilesAreRefusedAsAWhole) {
    std::string manyEvents = "BEGIN:VCALENDAR\r\n";
    // Together with the calendar itself this makes 100,001 components, which is also over the
    // limit for components. The expected message names the events, so that limit has to be
    // reported first.
    for (int i = 0; i < 100000; ++i) {
        manyEvents += "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270309\r\nEND:VEVENT\r\n";
    }
    manyEvents += "END:VCALENDAR\r\n";
    // The single summary line is also far beyond the longest line allowed, but the size of the
    // whole text must be the error reported. A megabyte is 1024 * 1024 bytes here, which makes
    // this 17.0 MB.
    std::string huge = calendarOf("DTSTART;VALUE=DATE:20270309\nSUMMARY:" + std::string(17 * 1024 * 1024, 'x'));
    // Source of the truncated cases: one is cut in the middle, the other just before
    // END:VCALENDAR, when its event is already complete.
    const std::string whole = calendarOf("DTSTART;VALUE=DATE:20270309\nSUMMARY:A");
    struct Case {
        std::string_view name;
        std::string text;
        std::string_view error;  // the start of the message
    } cases[] = {
        {"empty", "", "The file is empty"},
        {"blank lines", "\r\n \r\n", "The file is empty"},
        {"not a calendar", "Subject: hello\r\n\r\nSee you", "The file is not an iCalendar file"},
        {"cut short", whole.substr(0, whole.size() / 2), "The file ends before END:VCALENDAR"},
        {"cut after the last event", whole.substr(0, whole.find("END:VCALENDAR")),
         "The file ends before END:VCALENDAR"},
        {"binary", "BEGIN:VCALENDAR\r\n" + std::string(1, '\0') + "\r\nEND:VCALENDAR\r\n",
         "The file holds binary data"},
        {"100,000 events", manyEvents, "The file holds 100000 events; at most 20000"},
        {"17 MB", huge, "The file is too large to import (17.0 MB; at most 16.0 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ICalendarImport calendar = readICalendar(c.text, ImportOptions{kToday});
        EXPECT_EQ(calendar.error.substr(0, c.error.size()), c.error);
        // No partial result is allowed: the complete event in the calendar cut after its last
        // event must not be returned either.
        EXPECT_TRUE(calendar.events.empty());
        EXPECT_TRUE(calendar.skipped.empty());
    }
    test::TempDir dir;
    // The remaining checks go through readICalendarFile, whose own errors name the path.
    EXPECT_EQ(readICalendarFile(dir.file("missing.ics"), ImportOptions{kToday}).error,
              "Cannot open \"" + dir.file("missing.ics") + "\": No such file or directory");
    // A directory exists and could even be opened for reading, so it needs its own refusal.
    EXPECT_EQ(readICalendarFile(dir.path(), ImportOptions{kToday}).error,
              "Cannot open \"" + dir.path() + "\": not a regular file");
    test::writeBytes(dir.file("big.ics"), std::vector<uint8_t>(huge.begin(), huge.end()));
    // 31 is the length of the expected text. The sizes that follow it are left out of the
    // comparison.
    EXPECT_EQ(readICalendarFile(dir.file("big.ics"), ImportOptions{kToday}).error.substr(0, 31),
              "The file is too large to import");
}

// A calendar of one time zone, whose one observance repeats by `rule`, and one event at 10:00 on
// 9 March 2027 in that zone.
std::string zonedCalendar(std::string_view rule) {
    // Both offsets are +0100, so no change ever moves the clock and the rule matters only through
    // how often it repeats between 1970 and the event. A daily rule gives roughly 20,900 changes
    // in that time, an hourly one about 500,000.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Test\r\n"
           "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nRRULE:" +
           std::string(rule) +
           "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
           "BEGIN:VEVENT\r\nDTSTART;TZID=Test:20270309T100000\r\nSUMMARY:Zoned\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Components nested `depth` deep inside the calendar (the calendar itself is one more).
std::string nestedCalendar(int depth) {
    std::string text = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < depth; ++i) {
        text += "BEGIN:X-PART\r\n";
    }
    // All levels have the same name, so the closing lines need no reversed order.
    for (int i = 0; i < depth; ++i) {
        text += "END:X-PART\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// Numbered TZIDs keep the time zones distinct. The calendar counts as one more component but not
// as one more zone, so 100,000 parts make 100,001 components while 1,001 zones remain 1,001.
std::string repeatedCalendar(std::string_view component, int count) {
    std::string text = "BEGIN:VCALENDAR\r\n";
    for (int i = 0; i < count; ++i) {
        text += "BEGIN:" + std::string(component) + "\r\nTZID:Z" + std::to_string(i) +
                "\r\nEND:" + std::string(component) + "\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// The limits must take effect before the calendar library sees the text, so the cases stay small
// enough in bytes to pass the size check and go over one other bound each.
TEST(ICalendarFiles, TextsThatWouldOverwhelmTheParserAreRefusedUnparsed) {
    std::string folded = "DTSTART;VALUE=DATE:20270309\nSUMMARY:";
    // Adds 300 * 1024 / 64 = 4800 pieces. The space after each line break marks a continuation, so
    // although every line in the file is short, they unfold to one SUMMARY line of 8 + 307,200 =
    // 307,208 bytes, above the limit of 262,144.
    for (int i = 0; i < 300 * 1024 / 64; ++i) {
        folded += std::string(64, 'x') + "\n ";
    }
    // The yearly rule with BY lists looks harmless by its frequency but gives 12 * 28 * 3 = 1008
    // changes a year, so a check of FREQ alone would let it through.
    struct Case {
        std::string_view name;
        std::string text;
        std::string_view error;  // the start of the message
    } cases[] = {
        // Each of these crashed the parser, or took it minutes or without end.
        {"nested 300,000 deep", nestedCalendar(300000), "The file's components nest more than 16 deep (line 17)"},
        {"nested 16 deep", nestedCalendar(16), "The file's components nest more than 16 deep"},
        {"a zone that changes every second", zonedCalendar("FREQ=SECONDLY"), "The file's time zones change more"},
        {"a zone that changes every hour", zonedCalendar("FREQ=HOURLY;INTERVAL=1"),
         "The file's time zones change more"},
        {"a yearly zone multiplied by its BY lists",
         zonedCalendar("FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
                       "16,17,18,19,20,21,22,23,24,25,26,27,28;BYHOUR=1,2,3"),
         "The file's time zones change more"},
        {"a 300 KB line", calendarOf("DTSTART;VALUE=DATE:20270309\nSUMMARY:" + std::string(300 * 1024, 'x')),
         "Line 6 of the file is 307208 bytes long; at most 262144"},
        {"a 300 KB line folded into short ones", calendarOf(folded), "Line 6 of the file is"},
        {"100,001 components", repeatedCalendar("X-PART", 100000), "The file holds 100001 components; at most 100000"},
        {"1,001 time zones", repeatedCalendar("VTIMEZONE", 1001), "The file holds 1001 time zones; at most 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ICalendarImport calendar = readICalendar(c.text, ImportOptions{kToday});
        EXPECT_EQ(calendar.error.substr(0, c.error.size()), c.error);
        EXPECT_TRUE(calendar.events.empty());
    }
    // Up to the bounds a calendar is read: zones of yearly and daily rules, or a fast rule that
    // COUNT ends, expand as far as the event's year.
    for (const std::string_view rule : {"FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", "FREQ=DAILY", "FREQ=SECONDLY;COUNT=50"}) {
        // The rule that repeats every second is refused above without COUNT. Here it ends after 50
        // changes, which shows that the number of changes decides and not the frequency.
        SCOPED_TRACE(rule);
        const ICalendarImport calendar = readICalendar(zonedCalendar(rule), ImportOptions{kToday});
        EXPECT_EQ(calendar.error, "");
        // The event has to come through as well, since an empty result without an error would hide
        // a zone that could not be used.
        EXPECT_EQ(calendar.events.size(), 1u);
    }
    // Fifteen parts and the calendar make exactly 16 levels, the deepest nesting accepted.
    EXPECT_EQ(readICalendar(nestedCalendar(15), ImportOptions{kToday}).error, "");
}

// Three events meet a table with a single free slot, so one is stored and two have to be reported.
TEST(ICalendarFiles, AppendingStopsAtTheLastSlotAndSaysWhatFoundNoRoom) {
    std::string text = "BEGIN:VCALENDAR\r\n";
    for (const char* name : {"one", "two", "three"}) {
        text += "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270309\r\nSUMMARY:" + std::string(name) + "\r\nEND:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    ICalendarImport calendar = readICalendar(text, ImportOptions{kToday});
    auto table = std::make_unique<EventTable>();
    // Only the count is raised and the slots before it stay unfilled, as appending goes by the
    // count to find the next free slot.
    table->eventCount = kMaxEvents - 1;
    // The return value is the number of events stored. The call also changes the calendar, moving
    // the events that found no room from its events to its skipped entries.
    EXPECT_EQ(appendImported(calendar, *table), 1);
    EXPECT_EQ(table->eventCount, kMaxEvents);
    EXPECT_EQ(readField(table->slots[kMaxEvents - 1].description), "one");
    // What stays in the list is what was really stored, so the caller can report from the same
    // object afterwards.
    ASSERT_EQ(calendar.events.size(), 1u);
    ASSERT_EQ(calendar.skipped.size(), 2u);
    // The order of the file is kept, so "three" comes second, after "two".
    EXPECT_EQ(calendar.skipped[1].summary, "three");
    EXPECT_EQ(calendar.skipped[1].reason, "no room: the database holds 500 events");
}

}  // namespace
}  // namespace kestal
