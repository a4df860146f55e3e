// An exported calendar read by another calendar implementation (python3-icalendar with
// python3-dateutil's rrule expansion, run with the system's own /usr/bin/python3) covers the
// same days over two years as the program's own occurrence engine, for every period, runs of
// several days and dates that some years lack included. (The engine finds no later days for
// weekly and special monthly events; a calendar rule cannot say that, so those events here
// last one day.)
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/date_format.h"
#include "export/icalendar_export.h"
#include "reminders/occurrence_engine.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;

constexpr Date kFirst{22, 12, 2026};
constexpr Date kLast{21, 12, 2028};  // two years, with 29 February 2028 inside

std::string iso(const Date& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// Days covered per event description.
using Coverage = std::map<std::string, std::set<std::string>>;

std::unique_ptr<EventTable> everyPeriod() {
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
    for (int weekday = 1; weekday <= 8; ++weekday) {
        events.push_back(EventBuilder().date(0, weekday, 0).period('W').text("weekly " + std::to_string(weekday)));
    }
    for (const int day : {1, 15, 28, 29, 30, 31}) {
        events.push_back(EventBuilder().date(day, 0, 0).period('M').text("monthly " + std::to_string(day)));
    }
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

Coverage engineCoverage(const EventTable& table) {
    Coverage coverage;
    auto list = std::make_unique<WaitingList>();
    SilentReporter silent;
    for (int32_t n = dayNumber(kFirst); n <= dayNumber(kLast); ++n) {
        const Date day = dateFromDayNumber(n);
        const int count = findWaitingEvents(1, day, table, *list, silent);
        for (int i = 0; i < count; ++i) {
            const auto& entry = list->entries[static_cast<size_t>(i)];
            coverage[readField(table.slots[static_cast<size_t>(entry.eventIndex)].description)].insert(iso(day));
        }
    }
    return coverage;
}

Coverage pythonCoverage(const std::string& icsPath, std::string& failure) {
    const std::string command =
        "/usr/bin/python3 -E -s " KESTAL_ICS_SCRIPT " '" + icsPath + "' " + iso(kFirst) + " " + iso(kLast) + " 2>&1";
    Coverage coverage;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        failure = "cannot start " + command;
        return coverage;
    }
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = output;
        return coverage;
    }
    for (size_t at = 0; at < output.size();) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) {
            coverage[line.substr(0, tab)].insert(line.substr(tab + 1));
        }
        at = end == std::string::npos ? output.size() : end + 1;
    }
    return coverage;
}

TEST(ICalendarOccurrences, AnotherCalendarReaderCoversTheSameDaysAsTheEngine) {
    auto table = everyPeriod();
    test::TempDir dir;
    const std::string path = dir.file("Kestal.ics");
    const ICalendarResult result = exportICalendar(path, *table, kFirst, 1766400000);
    ASSERT_TRUE(result.write);
    ASSERT_EQ(result.leftOut, 0);

    std::string failure;
    const Coverage theirs = pythonCoverage(path, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    const Coverage ours = engineCoverage(*table);
    for (int i = 0; i < table->eventCount; ++i) {
        const std::string name = readField(table->slots[static_cast<size_t>(i)].description);
        SCOPED_TRACE(name);
        const auto mine = ours.find(name);
        const auto other = theirs.find(name);
        const std::set<std::string> none;
        EXPECT_EQ(other == theirs.end() ? none : other->second, mine == ours.end() ? none : mine->second);
    }
    // The table was chosen so that every period occurs in the window.
    EXPECT_EQ(ours.size(), static_cast<size_t>(table->eventCount - 1));  // all but the one before it
}

}  // namespace
}  // namespace kestal
