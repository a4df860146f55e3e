// An exported calendar read by another calendar implementation (python3-icalendar with
// python3-dateutil's rrule expansion, run with the system's own /usr/bin/python3) covers the
// same days over two years as the program's own occurrence engine, for every period, runs of
// several days and dates that some years lack included. (The engine finds no later days for
// weekly and special monthly events; a calendar rule cannot say that, so those events here
// last one day.)
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/date_format.h"
#include "core/text_field.h"
#include "export/icalendar_export.h"
#include "reminders/occurrence_engine.h"
#include "tests/export/icalendar_fixtures.h"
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

// The output of a script run with the system's python3; `failure` holds its output when it failed.
std::string runPython(const std::string& script, const std::string& arguments, std::string& failure) {
    const std::string command = "/usr/bin/python3 -E -s " + script + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        failure = "cannot start " + command;
        return {};
    }
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = output;
        return {};
    }
    return output;
}

// The output's lines, split at tabs.
std::vector<std::vector<std::string>> tabbedLines(const std::string& output) {
    std::vector<std::vector<std::string>> lines;
    for (size_t at = 0; at < output.size();) {
        const size_t end = std::min(output.find('\n', at), output.size());
        std::vector<std::string>& fields = lines.emplace_back();
        for (size_t field = at; field <= end;) {
            const size_t tab = std::min(output.find('\t', field), end);
            fields.push_back(output.substr(field, tab - field));
            field = tab + 1;
        }
        at = end + 1;
    }
    return lines;
}

Coverage pythonCoverage(const std::string& icsPath, std::string& failure) {
    Coverage coverage;
    const std::string output =
        runPython(KESTAL_ICS_SCRIPT, "'" + icsPath + "' " + iso(kFirst) + " " + iso(kLast), failure);
    for (const std::vector<std::string>& line : tabbedLines(output)) {
        if (line.size() == 2) {
            coverage[line[0]].insert(line[1]);
        }
    }
    return coverage;
}

std::string fromHex(std::string_view hex) {
    std::string text;
    for (size_t at = 0; at + 1 < hex.size(); at += 2) {
        text.push_back(static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)));
    }
    return text;
}

TEST(ICalendarOccurrences, AnotherCalendarReaderCoversTheSameDaysAsTheEngine) {
    auto table = test::everyPeriod();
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

// What a calendar program shows of a stored text: the UTF-8 of its code page 850 bytes, without
// the control characters other than tab and line feed, which an iCalendar text cannot hold.
std::string shownText(std::string_view cp850) {
    std::string text;
    for (const char c : toUtf8(cp850)) {
        if (static_cast<unsigned char>(c) >= 0x20 ? c != 0x7F : c == '\t' || c == '\n') {
            text.push_back(c);
        }
    }
    return text;
}

TEST(ICalendarTexts, AnotherCalendarReaderReadsEveryTextAsItWasStored) {
    auto table = test::everyText();
    test::TempDir dir;
    const std::string path = dir.file("Kestal.ics");
    ASSERT_TRUE(exportICalendar(path, *table, test::kFixtureFrom, test::kFixtureStamp).write);
    std::string failure;
    const auto lines = tabbedLines(runPython(KESTAL_ICS_TEXTS_SCRIPT, "'" + path + "'", failure));
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_EQ(lines.size(), static_cast<size_t>(table->eventCount));
    const std::map<char, std::string> typeNames{{'N', "Normal"},         {'M', "Meeting"},
                                                {'A', "Appointment"},    {'T', "Travel"},
                                                {'H', "Holiday"},        {'C', "Class/Lecture"},
                                                {'E', "Exam/Test"},      {'S', "Social Event"},
                                                {'B', "Birthday"},       {'W', "Wedding Anniversary"},
                                                {'D', "Death Memorial"}, {'X', ""}};
    for (int i = 0; i < table->eventCount; ++i) {
        const EventRecord& e = table->slots[static_cast<size_t>(i)];
        SCOPED_TRACE(testing::Message() << "event " << i);
        std::string type;
        if (e.eventType == '*') {
            type = shownText(readField(e.customType));
            std::replace(type.begin(), type.end(), ',', ' ');
        } else {
            type = typeNames.at(e.eventType);
        }
        const std::string description = shownText(readField(e.description));
        const std::string summary = description.empty() ? type : description;
        ASSERT_EQ(lines[static_cast<size_t>(i)].size(), 3u);
        EXPECT_EQ(fromHex(lines[static_cast<size_t>(i)][0]), summary);
        EXPECT_EQ(fromHex(lines[static_cast<size_t>(i)][1]), type);
        EXPECT_EQ(fromHex(lines[static_cast<size_t>(i)][2]), summary);
    }
}

}  // namespace
}  // namespace kestal
