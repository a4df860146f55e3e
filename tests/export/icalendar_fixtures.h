// Tables for the iCalendar export's tests, whose calendars are kept byte for byte under
// tests/export/fixtures/ (exported from 22 December 2026 with the DTSTAMP 1766400000): every
// period with runs, times and dates some years lack; texts to escape and fold; the sample
// household database; the benchmarks' 500 events (bench/reminder_events.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/dates.h"
#include "core/tables.h"
#include "tests/support/event_builder.h"

namespace kestal::test {

// Supplies the event tables that the export tests write out and compare. Each function collects
// records made with EventBuilder in a vector, adds loops of systematic cases, and has tableOf turn
// the vector into a table that the caller owns. The two constants go to the export as its first
// day and its time stamp, so the output does not depend on the clock. Changing a record, a text or
// a constant changes the exported bytes that the kept calendars are compared with.
constexpr Date kFixtureFrom{22, 12, 2026};
constexpr int64_t kFixtureStamp = 1766400000;

// Every period the engine knows, each occurring between 22 December 2026 and 21 December 2028.
inline std::unique_ptr<EventTable> everyPeriod() {
    // Descriptions must stay unique, because the occurrence test collects the covered days under
    // them. It also expects every record but "once before the window" to occur in the two years.
    // What date() holds depends on the period: 'W' has the weekday in the month's place, 'S' the
    // week and then the weekday, so date(3, 2, 0) is the third Monday. A year of 0 means that none
    // is stored.
    std::vector<EventRecord> events{
        EventBuilder().date(1, 3, 2027).text("once 1 March 2027"),
        EventBuilder().date(28, 2, 2028).lasting(3).text("once over the leap day"),
        EventBuilder().date(31, 12, 2027).lasting(3).text("once over the new year"),
        EventBuilder().date(5, 5, 2026).text("once before the window"),
        EventBuilder().date(30, 12, 0).period('Y').lasting(3).text("yearly over the new year"),
        EventBuilder().date(10, 5, 1960).period('Y').text("yearly normal with a year"),
        EventBuilder().date(10, 5, 1960).period('Y').type('B').text("birthday 1960"),
        EventBuilder().date(11, 6, 2028).period('Y').type('B').text("birthday first in 2028"),
        EventBuilder().date(29, 2, 1961).period('Y').type('B').text("birthday on the leap day"),
        EventBuilder().date(25, 12, 0).period('Y').type('W').text("wedding without a year"),
        EventBuilder().date(31, 3, 0).period('Y').type('D').text("memorial 31 March"),
        EventBuilder().date(1, 3, 2026).every(1).text("every day"),
        EventBuilder().date(1, 3, 2026).every(7).text("every 7 days"),
        EventBuilder().date(1, 3, 2026).every(10).text("every 10 days"),
        EventBuilder().date(1, 3, 2026).every(45).text("every 45 days"),
        EventBuilder().date(15, 6, 2027).every(30).text("every 30 days from within"),
        EventBuilder().date(1, 1, 2026).every(400).text("every 400 days"),
        EventBuilder().date(31, 4, 2027).every(14).text("every 14 days from 31 April"),
        EventBuilder().date(0, 5, 0).period('W').starts(7, 30, 'p').ends(9, 0, 'p').text("weekly at 7:30p"),
        EventBuilder().date(3, 9, 2027).lasting(2).starts(9, 0, 'a').ends(5, 0, 'p').text("two days, 9a to 5p"),
        EventBuilder().date(3, 2, 0).period('S').starts(18, 0, ' ').text("special at 18:00"),
        EventBuilder().date(12, 2, 2027).period('M').type('H').lasting(3).text("monthly 12th for 3 days"),
        EventBuilder().date(30, 1, 0).period('M').lasting(3).text("monthly 30th for 3 days"),
        EventBuilder().date(31, 6, 0).period('M').lasting(2).text("monthly 31st for 2 days"),
        EventBuilder().date(29, 2, 0).period('Y').type('H').lasting(5).text("yearly 29 February for 5 days"),
    };
    // Weekdays count from Sunday as 1 to Saturday as 7. The loop goes on to 8, which must occur in
    // the window like the others.
    for (int weekday = 1; weekday <= 8; ++weekday) {
        events.push_back(EventBuilder().date(0, weekday, 0).period('W').text("weekly " + std::to_string(weekday)));
    }
    // Day 28 exists in every month, 29 is missing from February 2027, 30 from every February and
    // 31 from five months.
    for (const int day : {1, 15, 28, 29, 30, 31}) {
        events.push_back(EventBuilder().date(day, 0, 0).period('M').text("monthly " + std::to_string(day)));
    }
    // Week 5 exists only in months that hold the weekday five times. These 35 records bring the
    // table to 25 + 8 + 6 + 35 = 74 events.
    for (int week = 1; week <= 5; ++week) {
        for (int weekday = 1; weekday <= 7; ++weekday) {
            events.push_back(EventBuilder()
                                 .date(week, weekday, 0)
                                 .period('S')
                                 .text("special " + std::to_string(week) + "/" + std::to_string(weekday)));
        }
    }
    return test::tableOf(events);
}

// Texts that the export must escape (commas, semicolons, backslashes), fold (long lines, in the
// middle of a UTF-8 character too) and convert from code page 850, and every type's category.
inline std::unique_ptr<EventTable> everyText() {
    // 69 characters fill a description and 24 a custom type. Each \x81 becomes two bytes in UTF-8
    // and each comma gains a backslash, so 69 of them grow to 138 bytes and the folds fall among
    // pairs that must not be mangled. The empty text makes the export fall back to the type's
    // name.
    std::vector<EventRecord> events{
        EventBuilder().date(1, 5, 2027).text("Lunch, then; a \\ walk"),
        EventBuilder().date(1, 5, 2027).text(std::string(69, '\x81')),
        EventBuilder().date(1, 5, 2027).text(""),
        EventBuilder().date(1, 5, 2027).text(std::string(69, ',')),
        EventBuilder().date(1, 5, 2027).text(std::string(69, ';')),
        EventBuilder().date(1, 5, 2027).text("a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6"),
        EventBuilder().date(1, 5, 2027).text("a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u;v;w;x;y;z;0;1;2;3;4;5;6"),
        EventBuilder().date(1, 5, 2027).text("abc:def:ghi:jkl:mno:pqr:stu:vwx:yz0:123:456:789:abc:def:ghi:jkl:mn"),
        EventBuilder()
            .date(1, 5, 2027)
            .text("Ende \x84\x94\x81 \xe1 \x9b \xd5 \x9c\xbe\xfe\xff \"quoted\" 'single' <tag> & tab\there"),
        EventBuilder().date(1, 5, 2027).type('*').custom("Club, A; B \\ C: D"),
        EventBuilder().date(1, 5, 2027).type('*').custom(std::string(24, '\x81')).text(std::string(69, '\x9c')),
    };
    std::string everyByte;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int c = 1; c < 256; ++c) {
        everyByte += static_cast<char>(c);
    }
    // The 255 bytes are cut into five texts, four of 60 and one of 15, so that each fits the 69
    // characters of a description.
    for (size_t at = 0; at < everyByte.size(); at += 60) {
        events.push_back(EventBuilder().date(2, 5, 2027).text(everyByte.substr(at, 60)));
    }
    // Each letter here needs an entry in the text test's table of type names, whose at() throws
    // otherwise. The remainder spreads the warning days over 0 to 4: 'A' is 65 and gives 0, 'N' is
    // 78 and gives 3.
    for (const char type : {'N', 'M', 'A', 'T', 'H', 'C', 'E', 'S', 'B', 'W', 'D', 'X'}) {
        events.push_back(EventBuilder().date(3, 5, 2027).type(type).warning(type % 5).text(std::string(1, type)));
    }
    return tableOf(events);
}

}  // namespace kestal::test
