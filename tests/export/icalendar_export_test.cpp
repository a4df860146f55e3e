// The iCalendar export: read back with libical, its text byte for byte against kept calendars,
// and its content lines folded and escaped.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/reminder_events.h"
#include "export/icalendar_export.h"
#include "export/icalendar_lines.h"
#include "shell/sample_database.h"
#include "tests/export/icalendar_fixtures.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;
using test::tableOf;

// Events stored without a full date get their first occurrence on or after this day. The day
// itself counts: a weekly Tuesday event starts on 20261222.
constexpr Date kFrom{22, 12, 2026};  // a Tuesday
// Seconds since 1970 in UTC, which is 20251222T104000Z. parse() expects that very text as each
// event's DTSTAMP, so the two must be changed together.
constexpr int64_t kStamp = 1766400000;

// One parsed VEVENT, as the values a calendar program reads.
struct Parsed {
    // An empty string means that the event has no such property, as with the rule of a once-off
    // event.
    std::string start, end, rule, categories, trigger, summary;
};

// Takes the first property of the kind and gives an empty string if there is none. libical keeps
// the returned text in temporary storage of its own, so it is copied into a std::string at once.
std::string valueOf(icalcomponent* component, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(component, kind);
    return p ? icalproperty_get_value_as_string(p) : "";
}

// Reads a calendar back through libical and checks on the way what holds for each event: a UID,
// the fixed time stamp and, where there is an alarm, the action DISPLAY. It fits only calendars
// made with kStamp.
std::vector<Parsed> parse(const std::string& text) {
    std::vector<Parsed> events;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    EXPECT_NE(calendar, nullptr);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // vector, so the failure is noted above and the function leaves here by itself.
    if (calendar == nullptr) {
        return events;
    }
    // libical keeps the position of this walk inside the calendar component. The lookups in the
    // body work on the event and its alarm, so they do not disturb it.
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e != nullptr;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Parsed p{valueOf(e, ICAL_DTSTART_PROPERTY),
                 valueOf(e, ICAL_DTEND_PROPERTY),
                 valueOf(e, ICAL_RRULE_PROPERTY),
                 valueOf(e, ICAL_CATEGORIES_PROPERTY),
                 "",
                 ""};
        if (icalproperty* summary = icalcomponent_get_first_property(e, ICAL_SUMMARY_PROPERTY)) {
            p.summary = icalproperty_get_summary(summary);  // the text itself, not its escaped form
        }
        // Without an alarm the trigger stays empty. The cases below expect PT0S for events with no
        // warning days, so those need an alarm too, set at the start of the event.
        if (icalcomponent* alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT)) {
            p.trigger = valueOf(alarm, ICAL_TRIGGER_PROPERTY);
            EXPECT_EQ(valueOf(alarm, ICAL_ACTION_PROPERTY), "DISPLAY");
        }
        EXPECT_FALSE(valueOf(e, ICAL_UID_PROPERTY).empty());
        EXPECT_EQ(valueOf(e, ICAL_DTSTAMP_PROPERTY), "20251222T104000Z");
        events.push_back(p);
    }
    // Frees the calendar with all the components in it. The values were copied into the Parsed
    // structs before, so they outlive it.
    icalcomponent_free(calendar);
    return events;
}

// Each case exports one event alone and compares what libical reads back. Hours marked a or p
// become 24-hour times, so 12:15 a is 001500 and 5:00 P is 170000. Hour 13 marked p stays 13:00,
// while hour 25 leaves the event without times, as an all-day event.
TEST(ICalendarExport, EachPeriodTypeAndTime) {
    struct Case {
        std::string_view name;
        EventRecord event;
        // The end of an all-day event is the day after its last one: 9 July 1997 ends on 19970710.
        // With times, the end falls on the last day, so three days from 30 December 2026 end on 1
        // January 2027, and an end earlier than the start, 10 p to 2 a, moves to the next day. A
        // start time alone gives no end for one day, and midnight after the last day for several.
        std::string start, end, rule, categories, trigger;
    };
    // Weekdays run from 1 for Sunday, so 3 is Tuesday. Counted from 22 December 2026, the 21st and
    // the second Tuesday (the 8th) have passed and move to January, while the fifth Tuesday is
    // still to come on the 29th. Birthdays start in their own year if it is given, and 29 February
    // 1961 waits for 1964, the first year that has the day. A comma in a custom name comes back as
    // a blank, as CATEGORIES separates its entries by commas.
    const Case cases[] = {
        {"once-off, all day", EventBuilder().date(9, 7, 1997).warning(3).type('M').text("x"), "19970709", "19970710",
         "", "Meeting", "-P3D"},
        {"once-off over three days with times",
         EventBuilder().date(30, 12, 2026).lasting(3).starts(9, 5, 'a').ends(5, 0, 'P').type('T').text("x"),
         "20261230T090500", "20270101T170000", "", "Travel", "PT0S"},
        {"ends after midnight", EventBuilder().date(1, 5, 2027).starts(10, 0, 'p').ends(2, 0, 'a').text("x"),
         "20270501T220000", "20270502T020000", "", "Normal", "PT0S"},
        {"a start time only", EventBuilder().date(1, 5, 2027).starts(12, 15, 'a').text("x"), "20270501T001500", "", "",
         "Normal", "PT0S"},
        {"a start time only, two days", EventBuilder().date(1, 5, 2027).lasting(2).starts(12, 0, 'p').text("x"),
         "20270501T120000", "20270503T000000", "", "Normal", "PT0S"},
        {"a marker that is neither: a 24-hour clock", EventBuilder().date(1, 5, 2027).starts(18, 45, ' ').text("x"),
         "20270501T184500", "", "", "Normal", "PT0S"},
        {"a time outside the day is dropped", EventBuilder().date(1, 5, 2027).starts(13, 0, 'p').ends(3, 0, 'p'),
         "20270501T130000", "20270501T150000", "", "Normal", "PT0S"},
        {"an hour past the day", EventBuilder().date(1, 5, 2027).starts(25, 0, ' ').text("x"), "20270501", "20270502",
         "", "Normal", "PT0S"},
        {"weekly on Tuesdays", EventBuilder().date(0, 3, 0).period('W').warning(6).type('S'), "20261222", "20261223",
         "FREQ=WEEKLY;BYDAY=TU", "Social Event", "-P6D"},
        {"weekly on Sundays", EventBuilder().date(0, 1, 0).period('W'), "20261227", "20261228", "FREQ=WEEKLY;BYDAY=SU",
         "Normal", "PT0S"},
        {"monthly on the 31st", EventBuilder().date(31, 0, 0).period('M').type('C'), "20261231", "20270101",
         "FREQ=MONTHLY;BYMONTHDAY=31", "Class/Lecture", "PT0S"},
        {"monthly on the 21st", EventBuilder().date(21, 0, 0).period('M').type('E'), "20270121", "20270122",
         "FREQ=MONTHLY;BYMONTHDAY=21", "Exam/Test", "PT0S"},
        {"second Tuesday", EventBuilder().date(2, 3, 0).period('S').type('A'), "20270112", "20270113",
         "FREQ=MONTHLY;BYDAY=2TU", "Appointment", "PT0S"},
        {"fifth Tuesday", EventBuilder().date(5, 3, 0).period('S').type('H'), "20261229", "20261230",
         "FREQ=MONTHLY;BYDAY=5TU", "Holiday", "PT0S"},
        {"a birthday from its first year", EventBuilder().date(10, 5, 1960).period('Y').type('B').warning(14),
         "19600510", "19600511", "FREQ=YEARLY;BYMONTHDAY=10;BYMONTH=5", "Birthday", "-P14D"},
        {"a wedding without a year", EventBuilder().date(10, 5, 0).period('Y').type('W'), "20270510", "20270511",
         "FREQ=YEARLY;BYMONTHDAY=10;BYMONTH=5", "Wedding Anniversary", "PT0S"},
        {"a memorial of year 19 counts as no year", EventBuilder().date(10, 5, 19).period('Y').type('D'), "20270510",
         "20270511", "FREQ=YEARLY;BYMONTHDAY=10;BYMONTH=5", "Death Memorial", "PT0S"},
        {"a yearly event of another type ignores its year", EventBuilder().date(10, 5, 1960).period('Y'), "20270510",
         "20270511", "FREQ=YEARLY;BYMONTHDAY=10;BYMONTH=5", "Normal", "PT0S"},
        {"born on 29 February", EventBuilder().date(29, 2, 1961).period('Y').type('B'), "19640229", "19640301",
         "FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2", "Birthday", "PT0S"},
        {"every ten days", EventBuilder().date(1, 3, 2026).every(10).lasting(3), "20260301", "20260304",
         "FREQ=DAILY;INTERVAL=10", "Normal", "PT0S"},
        {"every week from 31 April, which is 1 May", EventBuilder().date(31, 4, 2026).every(7), "20260501", "20260502",
         "FREQ=DAILY;INTERVAL=7", "Normal", "PT0S"},
        {"a negative interval by its size", EventBuilder().date(1, 3, 2026).every(-3), "20260301", "20260302",
         "FREQ=DAILY;INTERVAL=3", "Normal", "PT0S"},
        {"a custom type by its name", EventBuilder().date(1, 5, 2027).type('*').custom("Club, A"), "20270501",
         "20270502", "", "Club  A", "PT0S"},
        {"a custom type without a name", EventBuilder().date(1, 5, 2027).type('*'), "20270501", "20270502", "",
         "Custom", "PT0S"},
        {"an unknown type", EventBuilder().date(1, 5, 2027).type('X'), "20270501", "20270502", "", "", "PT0S"},
        {"negative warning days", EventBuilder().date(1, 5, 2027).warning(-4), "20270501", "20270502", "", "Normal",
         "PT0S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf({c.event});
        const ICalendarText calendar = icalendarText(*table, kFrom, kStamp);
        EXPECT_EQ(calendar.exported, 1);
        const std::vector<Parsed> events = parse(calendar.text);
        // The checks below read events[0], so the test has to stop here if the event did not come
        // through.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].start, c.start);
        EXPECT_EQ(events[0].end, c.end);
        EXPECT_EQ(events[0].rule, c.rule);
        EXPECT_EQ(events[0].categories, c.categories);
        EXPECT_EQ(events[0].trigger, c.trigger);
    }
}

// Each bad event stands before a good one, so the test also shows that the export carries on after
// leaving one out and counts both correctly.
TEST(ICalendarExport, EventsThatNeverOccurAreLeftOut) {
    struct Case {
        std::string_view name;
        EventRecord event;
    };
    // The same date can be good in one period and bad in another. 31 April drops a once-off event,
    // but a recurring one starts on 1 May instead. A yearly 29 February waits for a leap year,
    // while 30 February comes in no year.
    const Case cases[] = {
        {"once-off on 31 April", EventBuilder().date(31, 4, 2027)},
        {"once-off in month 13", EventBuilder().date(1, 13, 2027)},
        {"once-off without a year", EventBuilder().date(1, 5, 0)},
        {"weekly on weekday 0", EventBuilder().date(0, 0, 0).period('W')},
        {"monthly on day 0", EventBuilder().date(0, 1, 0).period('M')},
        {"monthly on day 32", EventBuilder().date(32, 1, 0).period('M')},
        {"special monthly week 6", EventBuilder().date(6, 3, 0).period('S')},
        {"special monthly week 0", EventBuilder().date(0, 3, 0).period('S')},
        {"special monthly weekday 8", EventBuilder().date(1, 8, 0).period('S')},
        {"yearly on 30 February", EventBuilder().date(30, 2, 0).period('Y')},
        {"recurring every 0 days", EventBuilder().date(1, 5, 2027).every(0)},
        {"recurring from day 0", EventBuilder().date(0, 5, 2027).every(3)},
        {"no period", EventBuilder().date(1, 5, 2027).period('\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf({c.event, EventBuilder().date(1, 5, 2027).text("kept")});
        const ICalendarText calendar = icalendarText(*table, kFrom, kStamp);
        EXPECT_EQ(calendar.exported, 1);
        EXPECT_EQ(calendar.leftOut, 1);
        const std::vector<Parsed> events = parse(calendar.text);
        ASSERT_EQ(events.size(), 1u);
        // The counts alone would also fit if the wrong event had been kept, and the summary tells
        // which one it was.
        EXPECT_EQ(events[0].summary, "kept");
    }
}

// libical undoes the escaping and the folding when it parses, so getting the original text back
// shows that both were written in a form that other programs can read.
TEST(ICalendarExport, TextsSurviveEscapingAndFolding) {
    const std::string long850(69, '\x81');  // ü, two bytes each in UTF-8: the line must be folded
    auto table = tableOf({EventBuilder().date(1, 5, 2027).text("Lunch, then; a \\ walk"),
                          EventBuilder().date(1, 5, 2027).text(long850), EventBuilder().date(1, 5, 2027).text("")});
    const ICalendarText calendar = icalendarText(*table, kFrom, kStamp);
    const std::vector<Parsed> events = parse(calendar.text);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].summary, "Lunch, then; a \\ walk");
    // The expected text is put together from the UTF-8 bytes, without the code page conversion
    // that the export itself relies on.
    std::string longUtf8;
    for (int i = 0; i < 69; ++i) {
        longUtf8 += "\xc3\xbc";
    }
    EXPECT_EQ(events[1].summary, longUtf8);
    EXPECT_EQ(events[2].summary, "Normal") << "an event without a description is named by its type";
    // The first LF must come directly after the first CR. If there were no line break at all, find
    // would give npos and npos + 1 wraps to 0, so the check would fail then too.
    EXPECT_EQ(calendar.text.find("\n"), calendar.text.find("\r\n") + 1) << "lines end in CR LF";
}

// Calendar programs take entries with the same UID for one event, so two equal records need
// different ids. The ids must also stay the same from one export to the next, or a second import
// would add every event again.
TEST(ICalendarExport, IdenticalEventsGetDistinctStableIds) {
    const EventRecord e = EventBuilder().date(1, 5, 2027).text("same");
    auto table = tableOf({e, e});
    const std::string first = icalendarText(*table, kFrom, kStamp).text;
    // Compares the whole text of a second export with equal arguments, which covers the ids along
    // with everything else.
    EXPECT_EQ(icalendarText(*table, kFrom, kStamp).text, first);
    icalcomponent* calendar = icalparser_parse_string(first.c_str());
    ASSERT_NE(calendar, nullptr);
    icalcomponent* a = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    icalcomponent* b = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT);
    ASSERT_TRUE(a && b);
    // Both ids are read before the calendar is freed, since the components a and b belong to it.
    EXPECT_NE(valueOf(a, ICAL_UID_PROPERTY), valueOf(b, ICAL_UID_PROPERTY));
    icalcomponent_free(calendar);
}

TEST(ICalendarExport, WritesTheFileWhole) {
    test::TempDir dir;
    // The second event, on 31 April, never occurs, which gives the expected count of 1 left out.
    auto table = tableOf({EventBuilder().date(1, 5, 2027).text("x"), EventBuilder().date(31, 4, 2027)});
    const ICalendarResult result = exportICalendar(dir.file("Kestal.ics"), *table, kFrom, kStamp);
    ASSERT_TRUE(result.write);
    EXPECT_EQ(result.exported, 1);
    EXPECT_EQ(result.leftOut, 1);
    const std::vector<uint8_t> bytes = test::readBytes(dir.file("Kestal.ics"));
    // The file must hold the same text that icalendarText gives for the same table, day and stamp,
    // with nothing added or translated on the way to the disk.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), icalendarText(*table, kFrom, kStamp).text);
    // The folder does not exist, so the write has to report failure.
    EXPECT_FALSE(exportICalendar(dir.file("none/Kestal.ics"), *table, kFrom, kStamp).write);
}

// Any change in the text fails here, even one that libical reads as the same calendar, such as
// another order of properties. The kept files hold only for kFixtureFrom and kFixtureStamp and for
// tables built exactly as below.
TEST(ICalendarExport, TextIsByteForByteTheKeptCalendar) {
    struct Case {
        std::string_view fixture;
        // A function instead of a table, so that each table is built only when its case runs.
        std::function<std::unique_ptr<EventTable>()> table;
    };
    const Case cases[] = {
        {"every-period.ics", test::everyPeriod},
        {"every-text.ics", test::everyText},
        {"sample-120.ics",
         [] {
             auto database = std::make_unique<EventDatabase>();
             makeSampleDatabase(*database, 120, test::kFixtureFrom);
             // The events are copied into a table of their own, as the database is gone when the
             // lambda returns.
             return std::make_unique<EventTable>(database->events);
         }},
        // The benchmarks' 500 events, 99 warning days each: the export as it is timed.
        {"reminders-500.ics",
         [] {
             auto table = std::make_unique<EventTable>();
             bench::makeReminderEvents(*table, 500, 99, test::kFixtureFrom);
             return table;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // KESTAL_ICS_FIXTURES has to be defined as a string literal, since it is joined to the
        // slash when compiled.
        const std::vector<uint8_t> kept =
            test::readBytes(std::string(KESTAL_ICS_FIXTURES "/") + std::string(c.fixture));
        // This ends the whole test and not just this case, so the fixtures after an empty one are
        // not compared.
        ASSERT_FALSE(kept.empty());
        // The table made by c.table() is a temporary that lives until the end of this statement,
        // long enough for the export to read it.
        EXPECT_EQ(icalendarText(*c.table(), test::kFixtureFrom, test::kFixtureStamp).text,
                  std::string(kept.begin(), kept.end()));
    }
}

// The last event has a start time only and so needs no end. As an all-day event it would have to
// end on 1 January 10000, a year that does not fit the four digits of an iCalendar date.
TEST(ICalendarExport, DatesUpToTheYear9999AreWrittenAsTheyAre) {
    auto table = tableOf({EventBuilder().date(1, 5, 5000).text("far"),
                          EventBuilder().date(31, 12, 9999).starts(9, 30, 'a').text("last")});
    const std::string text = icalendarText(*table, kFrom, kStamp).text;
    // The line breaks around the searched text make sure that whole lines match, with the end
    // directly after the start.
    EXPECT_NE(text.find("\r\nDTSTART;VALUE=DATE:50000501\r\nDTEND;VALUE=DATE:50000502\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nDTSTART:99991231T093000\r\n"), std::string::npos);
}

// A line may hold 75 octets without its CR LF, and each continuation line spends one of them on
// its leading blank. Reading a folded line drops the CR LF and that one blank, so a blank of the
// text itself stays at the end of the line before, as in the third case.
TEST(ICalendarLines, FoldsAt75OctetsAndNeverSplitsTheLineBreak) {
    struct Case {
        std::string_view name;
        std::string value;
        std::string expected;
    };
    // The longest piece a continuation line can take: 74 octets and the leading blank make 75.
    // After "SUMMARY:", which has 8, it does not fit, so the first line then holds the name alone.
    const std::string a74(74, 'a');
    const Case cases[] = {
        {"short", "x", "SUMMARY:x\r\n"},
        {"72 octets and the line break fit", std::string(64, 'a'), "SUMMARY:" + std::string(64, 'a') + "\r\n"},
        {"after the last blank", std::string(60, 'a') + " bcdefghijk",
         "SUMMARY:" + std::string(60, 'a') + " \r\n bcdefghijk\r\n"},
        {"after the name when nothing else breaks", a74 + "b", "SUMMARY:\r\n " + a74 + "\r\n b\r\n"},
        {"a long run in lines of 74 octets", a74 + a74 + "c", "SUMMARY:\r\n " + a74 + "\r\n " + a74 + "\r\n c\r\n"},
        {"a last line of 73 octets keeps its CR LF", a74 + std::string(73, 'b'),
         "SUMMARY:\r\n " + a74 + "\r\n " + std::string(73, 'b') + "\r\n"},
        {"before a UTF-8 character, never inside it", std::string(75, 'a') + "\xc3\xbc\xc3\xbc",
         "SUMMARY:\r\n " + a74 + "\r\n a\xc3\xbc\xc3\xbc\r\n"},
        {"inside a run of two-octet characters",
         [] {
             std::string s;
             // Forty characters of two octets are 80 octets. A continuation line takes 37 of them,
             // 74 octets and the blank, and the other 3 go to the next line.
             for (int i = 0; i < 40; ++i) {
                 s += "\xc3\xbc";
             }
             return s;
         }(),
         [] {
             std::string first, second;
             for (int i = 0; i < 37; ++i) {
                 first += "\xc3\xbc";
             }
             for (int i = 0; i < 3; ++i) {
                 second += "\xc3\xbc";
             }
             return "SUMMARY:\r\n " + first + "\r\n " + second + "\r\n";
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        appendContentLine(out, "SUMMARY", c.value);
        EXPECT_EQ(out, c.expected);
        // Measures each physical line apart from the comparison above, so that a wrong expected
        // text could not hide a line that is too long.
        for (size_t at = 0; at < out.size();) {
            const size_t end = out.find("\r\n", at);
            // Without this stop a missing line end would give npos, and npos + 2 wraps to 1, so
            // the loop could run forever.
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - at, 75u);
            at = end + 2;
        }
    }
}

// Comma, semicolon and backslash get a backslash before them, and a line feed becomes a backslash
// and the letter n. A tab stays as it is.
TEST(ICalendarLines, EscapesWhatATextValueCannotHoldAsItIs) {
    EXPECT_EQ(escapedText("a,b;c\\d\ne\tf"), "a\\,b\\;c\\\\d\\ne\tf");
    // The other control characters, CR and DEL among them, are dropped without a replacement,
    // while colon, quotes and UTF-8 characters pass unchanged.
    EXPECT_EQ(escapedText(std::string("\x01\x08\x0c\r\x1f\x7f:\"x\"") + "\xc3\xbc"), ":\"x\"\xc3\xbc");
}

}  // namespace
}  // namespace kestal
