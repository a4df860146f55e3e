// kestal-cli agenda and calendar, run on database files written for the test, with their output
// written out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/event_file.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using namespace test;
using enum EventTypeCode;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class ReminderCommands : public testing::Test {
protected:
    std::string write(const std::vector<EventRecord>& events) {
        auto database = std::make_unique<EventDatabase>();
        const auto t = tableOf(events);
        database->events = *t;
        const std::string path = m_dir.file("events.CAL");
        EXPECT_TRUE(saveDatabase(path, *database, kCurrentFileVersion).ok);
        return path;
    }

    // The arguments are views, so the strings behind them must live until the command returns. A
    // temporary such as write(events) in the call does, as it lasts to the end of the full
    // expression. With terminal set, the calendar colours its marks.
    Outcome run(int (*command)(cli::Context&, cli::Arguments&), std::vector<std::string_view> args,
                bool terminal = false) {
        TextOutput out, err;
        cli::Context context{DateFormat{0, '-'}, m_clock, out, err, terminal};
        cli::Arguments arguments(std::move(args));
        const int status = command(context, arguments);
        return {status, out.str(), err.str()};
    }

    TempDir m_dir;
    FixedClock m_clock{{11, 7, 1997}};
};

TEST_F(ReminderCommands, AgendaPrintsFiveLinesAnEntry) {
    // The appointment is second in the table but first in the output, being due today, while the
    // birthday is 3 days off and inside its 5 warning days. The age is 1997 - 1960 = 37. Byte 81
    // of code page 850 becomes the two UTF-8 bytes C3 BC.
    const std::string file = write({
        yearly(Birthday, 14, 7, 1960).warning(5).text("Anna's birthday"),
        onceOff(Appointment, 11, 7, 1997).starts(9, 5, 'a').text("Dr M\x81ller"),  // code page 850 u-umlaut
    });
    const Outcome r = run(cli::runAgenda, {file});
    EXPECT_EQ(r.status, cli::kExitOk);
    EXPECT_EQ(r.out,
              "Appointment\nToday at 09:05a:\nDr M\xC3\xBCller\n\n\n"
              "Birthday on Monday, 14-07-1997:\nIn 3 days,\nAnna's birthday\nwill be 37 years old.\n\n");
    EXPECT_EQ(r.err, "");

    const Outcome dayOnly = run(cli::runAgenda, {file, "--today-only", "--date", "1997-07-14"});
    EXPECT_EQ(dayOnly.status, cli::kExitOk);
    EXPECT_EQ(dayOnly.out, "Birthday\nToday:\nAnna's birthday\nis 37 years old today.\n\n");
}

// A full table's agenda goes out in several pieces: no line may be lost, doubled or cut where
// one piece ends, nor where code page 850 text grows as UTF-8.
TEST_F(ReminderCommands, AgendaOfAFullTableKeepsEveryLine) {
    std::vector<EventRecord> events;
    std::string expected;
    for (int i = 0; i < kMaxEvents; ++i) {
        // Adding 1000 and dropping the first digit pads to three places: 7 gives 1007, then 007.
        // No two entries are alike, so a lost or doubled one cannot pass unseen.
        const std::string number = std::to_string(1000 + i).substr(1);
        events.push_back(
            onceOff(Normal, 11, 7, 1997).text("Meeting " + number + " with Dr M\x81ller, the team and the budget"));
        expected += "Event\nToday:\nMeeting " + number + " with Dr M\xC3\xBCller, the team and the budget\n\n\n";
    }
    const Outcome r = run(cli::runAgenda, {write(events), "--today-only"});
    EXPECT_EQ(r.status, cli::kExitOk);
    // Keeps the test to its purpose: a short output might go out in one piece and would not try
    // the joins. Each entry takes 68 bytes, so 500 of them make 34,000, above the 32,768 asked
    // for.
    EXPECT_GT(r.out.size(), 32u * 1024);
    EXPECT_EQ(r.out, expected);
}

TEST_F(ReminderCommands, AgendaOfAFullListSaysHowManyMoreAreWaiting) {
    struct Case {
        int onTheDay;     // once-off events on the asked Friday
        int weekly;       // weekly Friday events, 7 warning days: today and in a week
        std::string end;  // the output's last line
    };
    // A weekly event with 7 warning days is found twice on its own weekday, so 498 + 2 fills the
    // 500 places exactly, 499 + 2 is one too many, and 500 * 2 gives the 1,000 of the last case.
    // The message counts reminders found, not events.
    const Case cases[] = {
        {498, 1, "Weekly"},  // 500 found, all shown: the last reminder is the weekly one in a week
        {499, 1, "500 of 501 reminders shown: the list is full"},
        {0, 500, "500 of 1,000 reminders shown: the list is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // Weekday 6 is Friday, with Sunday as 1. The weekly events come first in the table, yet
        // the first case expects one on the last line: reminders go out by days ahead, not by
        // table order.
        std::vector<EventRecord> events(size_t(c.weekly), weekly(6).warning(7).text("Weekly"));
        events.insert(events.end(), size_t(c.onTheDay), onceOff(Normal, 11, 7, 1997).text("Today"));
        const Outcome r = run(cli::runAgenda, {write(events)});
        EXPECT_EQ(r.status, cli::kExitOk);
        std::string out = r.out;
        // Entries end in empty lines, which must go before the last line with text can be cut out.
        // If no newline is left, rfind gives npos, and npos + 1 wraps to 0, the start of the text.
        while (!out.empty() && out.back() == '\n') {
            out.pop_back();
        }
        EXPECT_EQ(out.substr(out.rfind('\n') + 1), c.end);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(ReminderCommands, AgendaWithNothingWaiting) {
    // On 11 July the birthday is inside its warning time, so it is --today-only that leaves it
    // out. An empty agenda counts as success.
    const std::string file = write({yearly(Birthday, 14, 7, 1960).warning(5)});
    const Outcome r = run(cli::runAgenda, {file, "--today-only"});
    EXPECT_EQ(r.status, cli::kExitOk);
    EXPECT_EQ(r.out, "No events waiting\n");
}

TEST_F(ReminderCommands, AgendaReportsABrokenIntervalOnStandardError) {
    // An interval of 0 days leads to no next date. The event gives no entry and its message comes
    // twice on standard error, but the once-off event after it must still be announced.
    const std::string file = write({recurring(0, 1, 3, 1997).warning(3), onceOff(Normal, 11, 7, 1997).text("x")});
    const Outcome r = run(cli::runAgenda, {file});
    EXPECT_EQ(r.status, cli::kExitOk);
    EXPECT_EQ(r.out, "Event\nToday:\nx\n\n\n");
    EXPECT_EQ(r.err, "Error a reoccuring event was for 0 days!\nError a reoccuring event was for 0 days!\n");
}

TEST_F(ReminderCommands, BadArgumentsAndMissingFiles) {
    const std::string file = write({});
    struct Case {
        int (*command)(cli::Context&, cli::Arguments&);
        std::vector<std::string_view> args;
        int status;
    };
    const std::string missing = m_dir.file("none.CAL");
    // A year needs four plain digits: a sign or a space among them, which common number parsers
    // accept, is refused, and so are year 0 and five digits. A month needs its year, and 7x is not
    // read as 7.
    const Case cases[] = {
        {cli::runAgenda, {}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date", "1997-02-30"}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date"}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date", "-001-01-01"}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date", "+999-01-01"}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date", "0000-01-01"}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date", "32768-01-01"}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date", "99999-01-01"}, cli::kExitUsage},
        {cli::runAgenda, {file, "--date", " 997-01-01"}, cli::kExitUsage},
        {cli::runCalendar, {file, "--date", "-001-01-01"}, cli::kExitUsage},
        {cli::runAgenda, {file, "extra"}, cli::kExitUsage},
        {cli::runAgenda, {missing}, cli::kExitLoadFailed},
        {cli::runCalendar, {file, "--month", "7"}, cli::kExitUsage},
        {cli::runCalendar, {file, "--month", "13", "--year", "1997"}, cli::kExitUsage},
        {cli::runCalendar, {file, "--month", "7", "--year", "99999"}, cli::kExitUsage},
        {cli::runCalendar, {file, "--month", "7x", "--year", "1997"}, cli::kExitUsage},
        {cli::runCalendar, {missing}, cli::kExitLoadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.args.empty() ? "" : c.args.back()));
        const Outcome r = run(c.command, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

TEST_F(ReminderCommands, TheFirstAndLastStorableYearsAreDates) {
    const std::string file = write({yearly(Holiday, 1, 1, 0).text("first"), yearly(Holiday, 31, 12, 0).text("last")});
    // Years 1 and 9999 are the outermost that --date takes, so the agenda must work where the day
    // before or after lies outside the range.
    const Outcome first = run(cli::runAgenda, {file, "--date", "0001-01-01", "--today-only"});
    EXPECT_EQ(first.status, cli::kExitOk);
    EXPECT_EQ(first.out, "Holiday\nToday:\nfirst\n\n\n");
    const Outcome last = run(cli::runAgenda, {file, "--date", "9999-12-31", "--today-only"});
    EXPECT_EQ(last.status, cli::kExitOk);
    EXPECT_EQ(last.out, "Holiday\nToday:\nlast\n\n\n");
}

// Dates that a year lacks are never announced, started or marked; the days around them are.
TEST_F(ReminderCommands, DatesAYearLacksGiveNoEntryAndNoMark) {
    const std::string file = write({
        yearly(Birthday, 29, 2, 1980).warning(5).text("leap birthday"),
        onceOff(Normal, 31, 6, 1999).warning(5).text("31 June"),
        yearly(Holiday, 29, 2, 0).lasting(5).text("leap holiday"),
        monthly(Holiday, 31).lasting(3).date(31, 6, 1997).text("month end"),
    });
    struct Case {
        std::vector<std::string_view> args;
        std::string out;
    };
    // In 1999 the warning days before 29 February and 31 June stay silent, as do the days on which
    // the leap holiday would still run. In 2000 it starts on 29 February and is running on 1
    // March. The month-end event skips June 1997, so nothing runs on 1 July, but it starts on 31
    // July and runs into August.
    const Case cases[] = {
        {{"--date", "1999-02-26"}, "No events waiting\n"},
        {{"--date", "1999-06-28"}, "No events waiting\n"},
        {{"--date", "1999-03-01", "--today-only"}, "No events waiting\n"},
        {{"--date", "1999-03-02", "--today-only"}, "No events waiting\n"},
        {{"--date", "1997-07-01", "--today-only"}, "No events waiting\n"},
        {{"--date", "2000-02-26", "--today-only"}, "No events waiting\n"},
        {{"--date", "2000-03-01", "--today-only"}, "Holiday\nToday:\nleap holiday\n(Duration started: 29-02-2000)\n\n"},
        {{"--date", "1997-08-01", "--today-only"}, "Holiday\nToday:\nmonth end\n(Duration started: 31-07-1997)\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.args[1]);
        std::vector<std::string_view> args{file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = run(cli::runAgenda, args);
        EXPECT_EQ(r.status, cli::kExitOk);
        EXPECT_EQ(r.out, c.out);
    }
    // A leap holiday counted from a missing 29 February would mark the first days of March. The
    // one mark is on the 31st, where the monthly event starts.
    const Outcome march = run(cli::runCalendar, {file, "--month", "3", "--year", "1999"});
    EXPECT_EQ(march.out,
              "Calendar for the month of March, 1999:\n"
              "Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
              "       1    2    3    4    5    6\n"
              "  7    8    9   10   11   12   13\n"
              " 14   15   16   17   18   19   20\n"
              " 21   22   23   24   25   26   27\n"
              " 28   29   30   31*\n");
}

TEST_F(ReminderCommands, CalendarShowsTheMonthWithItsMarks) {
    // Weekday 2 is Monday and 7 is Saturday, both marked *. The two-day holiday gives # on the
    // 24th and 25th. The 14th is a Monday as well, but the ! for today takes the place of its *,
    // as a cell shows one mark.
    const std::string file = write({weekly(2), weekly(7), yearly(Holiday, 24, 7, 0).lasting(2)});
    const std::string july1997 =
        "Calendar for the month of July, 1997:\n"
        "Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
        "            1    2    3    4    5*\n"
        "  6    7*   8    9   10   11   12*\n"
        " 13   14!  15   16   17   18   19*\n"
        " 20   21*  22   23   24#  25#  26*\n"
        " 27   28*  29   30   31\n";
    const Outcome r = run(cli::runCalendar, {file, "--date", "1997-07-14"});
    EXPECT_EQ(r.status, cli::kExitOk);
    EXPECT_EQ(r.out, july1997);

    // The month and year options choose the page, while --date still chooses the day marked as
    // today.
    const Outcome shown = run(cli::runCalendar, {file, "--month", "7", "--year", "1997", "--date", "1997-07-14"});
    EXPECT_EQ(shown.out, july1997);

    // February 2015 fills four rows exactly; today (the clock's 11 July 1997) is not in it.
    const Outcome february = run(cli::runCalendar, {file, "--month", "2", "--year", "2015"});
    EXPECT_EQ(february.out,
              "Calendar for the month of February, 2015:\n"
              "Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
              "  1    2*   3    4    5    6    7*\n"
              "  8    9*  10   11   12   13   14*\n"
              " 15   16*  17   18   19   20   21*\n"
              " 22   23*  24   25   26   27   28*\n");
}

TEST_F(ReminderCommands, CalendarColoursMarksOnATerminal) {
    const std::string file = write({onceOff(Normal, 2, 7, 1997), yearly(Holiday, 3, 7, 0).lasting(2)});
    const Outcome r = run(cli::runCalendar, {file, "--date", "1997-07-01"}, true);
    std::istringstream lines(r.out);
    std::string firstRow;
    for (int i = 0; i < 3; ++i) {
        std::getline(lines, firstRow);
    }
    // Codes 7, 34 and 33 are reverse video, blue and yellow, here for today, an event and a
    // holiday; 0 resets. The colour covers a number and its mark but not the space between cells.
    // Two empty cells of 5 columns stand before Tuesday.
    EXPECT_EQ(firstRow, "          \x1b[7m  1!\x1b[0m \x1b[34m  2*\x1b[0m \x1b[33m  3#\x1b[0m \x1b[33m  4#\x1b[0m   5");
}

// The program itself, as built and linked: the date options reach the agenda, and code page
// 850 text comes out as UTF-8.
TEST_F(ReminderCommands, TheBuiltProgramPrintsTheAgenda) {
    // 2 January 1998 is 3 days after the 30 December asked for, so the count of days has to cross
    // the end of the year.
    const std::string file = write({onceOff(Normal, 2, 1, 1998).warning(3).text("K\x94ln trip")});  // o-umlaut
    const std::string command =
        std::string(KESTAL_CLI_PATH) + " --date-order dmy --date-separator . agenda " + file + " --date 1997-12-30";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    // Reads to the end of the output before pclose, as closing early would break the pipe under a
    // program still writing. The length is passed to append because fread adds no terminating
    // zero. A result of 0 from pclose means a normal exit with status 0.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(out, "Event on Friday, 02.01.1998:\nIn 3 days,\nK\xC3\xB6ln trip\n\n\n");
}

}  // namespace
}  // namespace kestal
