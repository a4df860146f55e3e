// Day numbers, weekdays, month lengths and the printed date forms.
#include <gtest/gtest.h>

#include "core/date_format.h"
#include "core/dates.h"
#include "core/text_field.h"

namespace kestal {
namespace {

// Checks the calendar arithmetic and then the text made from dates. Fixed days with known numbers
// anchor the count, and a walk over four centuries shows that numbers, weekdays and month lengths
// agree from one day to the next. Other tests pin what happens outside the calendar: day numbers
// carry over, isCalendarDate refuses, and name lookups give empty text. The last two cover how
// national settings choose the printed form and how a list line is put together.
TEST(Dates, DayNumbersAndWeekdaysOfKnownDays) {
    struct Case {
        Date date;
        int32_t number;
        std::string_view weekday;
    };
    // Day 1 is 1 January 1900, so earlier days are zero or negative: 1896 to 1899 hold 366 + 3 *
    // 365 = 1461 days, and 1 - 1461 = -1460. 1900 has no 29 February, hence 59 is followed
    // directly by 60 on 1 March.
    const Case cases[] = {
        {{1, 1, 1900}, 1, "Monday"},        {{31, 12, 1899}, 0, "Sunday"},    {{1, 1, 1896}, -1460, "Wednesday"},
        {{1, 1, 2000}, 36525, "Saturday"},  {{28, 2, 1900}, 59, "Wednesday"}, {{1, 3, 1900}, 60, "Thursday"},
        {{29, 2, 1904}, 1520, "Monday"},    {{1, 3, 1904}, 1521, "Tuesday"},  {{22, 12, 2026}, 46377, "Tuesday"},
        {{1, 3, 2000}, 36585, "Wednesday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
        EXPECT_EQ(dayNumber(c.date), c.number);
        EXPECT_EQ(weekdayName(dayOfWeek(c.date)), c.weekday);
        EXPECT_EQ(dateFromDayNumber(c.number), c.date);
    }
}

// dayNumber simply counts on from the month: 31 April is the day after 30 April, and day 0 is the
// last day of the month before, leap years included. Callers that must refuse such dates need
// isCalendarDate.
TEST(Dates, InvalidDatesAreNotValidated) {
    EXPECT_EQ(dayNumber({31, 4, 1997}), dayNumber({1, 5, 1997}));
    EXPECT_EQ(dayNumber({0, 3, 1997}), dayNumber({28, 2, 1997}));
    EXPECT_EQ(dayNumber({0, 3, 1996}), dayNumber({29, 2, 1996}));
}

TEST(Dates, OnlyDaysOfTheCalendarAreCalendarDates) {
    struct Case {
        Date date;
        bool exists;
    };
    // Day and month must both be in range, with February following the century rule (1900 no, 2000
    // yes). The year is not limited: -5 passes.
    const Case cases[] = {
        {{29, 2, 1996}, true},  {{29, 2, 1997}, false}, {{29, 2, 1900}, false}, {{29, 2, 2000}, true},
        {{28, 2, 1997}, true},  {{31, 6, 1999}, false}, {{30, 6, 1999}, true},  {{31, 12, 1999}, true},
        {{32, 1, 1999}, false}, {{0, 1, 1999}, false},  {{-1, 1, 1999}, false}, {{1, 0, 1999}, false},
        {{1, 13, 1999}, false}, {{31, 1, -5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
        EXPECT_EQ(isCalendarDate(c.date), c.exists);
    }
}

TEST(Dates, MonthsOutsideTheYearCarryIntoIt) {
    EXPECT_EQ(dayNumber({1, 13, 1999}), dayNumber({1, 1, 2000}));
    EXPECT_EQ(dayNumber({5, 0, 2000}), dayNumber({5, 12, 1999}));
    // Month -23 is 24 months before month 1, so January 2000 becomes January 1998.
    EXPECT_EQ(dayNumber({1, -23, 2000}), dayNumber({1, 1, 1998}));
    EXPECT_EQ(daysInMonth(14, 2000), 28);  // February 2001
    // The largest int16_t month: 32766 months after January are 2730 years and 6 months, giving
    // July 4730.
    EXPECT_EQ(daysInMonth(32767, 2000), daysInMonth(7, 4730));
}

TEST(Dates, LeapYearsAndMonthLengths) {
    EXPECT_EQ(isLeapYear(1900), 0);
    EXPECT_EQ(isLeapYear(2000), 1);
    EXPECT_EQ(isLeapYear(1996), 1);
    EXPECT_EQ(isLeapYear(1997), 0);
    // The earlier year counts and the later does not, whichever comes first in the call: 1904 to
    // 1996 gives 24, leaving out 2000 itself.
    EXPECT_EQ(leapYearsBetween(1900, 2000), 24);
    EXPECT_EQ(leapYearsBetween(2000, 1900), 24);
    EXPECT_EQ(leapYearsBetween(1896, 1900), 1);
    EXPECT_EQ(leapYearsBetween(2000, 2001), 1);
    EXPECT_EQ(leapYearsBetween(2000, 2000), 0);
    const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(daysInMonth(m, 1997), common[m - 1]) << m;
        EXPECT_EQ(daysInMonth(m, 2000), common[m - 1] + (m == 2 ? 1 : 0)) << m;
    }
    EXPECT_EQ(daysInMonth(2, 1900), 28);
}

TEST(Dates, EveryDayFrom1800To2200RoundTripsThroughItsNumber) {
    // The start values come from the functions under test, so this loop proves only that days
    // follow one another without gaps; the known days above fix the absolute numbers. A wrong
    // month length would show as a jump at the next month's first day.
    int32_t expected = dayNumber({1, 1, 1800});
    int weekday = dayOfWeek({1, 1, 1800});
    for (int year = 1800; year <= 2200; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysInMonth(month, year); ++day) {
                const Date date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
                // ASSERT rather than EXPECT: one slip would otherwise be reported again for every
                // later day.
                ASSERT_EQ(dayNumber(date), expected);
                ASSERT_EQ(dayOfWeek(date), weekday);
                ASSERT_EQ(dateFromDayNumber(expected), date);
                ++expected;
                weekday = (weekday + 1) % 7;
            }
        }
    }
}

// Months are numbered from 1, while weekdays run from 0 to 6, so 7 is already outside.
TEST(Dates, NamesOutsideTheirTablesAreEmpty) {
    EXPECT_EQ(weekdayName(7), "");
    EXPECT_EQ(weekdayName(-1), "");
    EXPECT_EQ(monthName(0), "");
    EXPECT_EQ(monthName(13), "");
    EXPECT_EQ(monthName(1), "January");
    EXPECT_EQ(monthName(12), "December");
}

TEST(DateFormat, NationalSettingsMapToOrderAndSeparator) {
    struct Case {
        int iDate;
        std::string_view sDate;
        int16_t order;
        char separator;
        std::string_view printed;  // 5 March 1997
    };
    // Settings 1 and 0 come out swapped as orders 0 and 1, 2 also becomes 1, and 7 is kept and
    // prints month first. Only one separator character is used, so "::" gives ':'; an empty or
    // non-ASCII one falls back to '-'.
    const Case cases[] = {
        {1, ".", 0, '.', "05.03.1997"}, {0, "/", 1, '/', "03/05/1997"},  {2, "-", 1, '-', "03-05-1997"},
        {0, "", 1, '-', "03-05-1997"},  {7, "::", 7, ':', "03:05:1997"}, {1, "\xC3\xA9", 0, '-', "05-03-1997"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        const DateFormat f = DateFormat::fromNational(c.iDate, c.sDate);
        EXPECT_EQ(f.dateOrder, c.order);
        EXPECT_EQ(f.dateSeparator, c.separator);
        EXPECT_EQ(formatDate({5, 3, 1997}, f), c.printed);
    }
    // The year is padded to four digits, not taken as a short form of 1997.
    EXPECT_EQ(formatDate({5, 3, 97}, DateFormat::fromNational(1, ".")), "05.03.0097");
}

TEST(DateFormat, ListLineShowsDateTwoBlanksAndDescription) {
    EventRecord r;
    r.day = 24;
    r.month = 12;
    r.year = 2026;
    storeTerminated(r.description, "Christmas Eve \x81");  // 0x81 is u-umlaut in code page 850
    // The stored single byte comes out as the two UTF-8 bytes C3 BC, whichever date order is used.
    EXPECT_EQ(listLine(r, DateFormat::fromNational(1, ".")), "24.12.2026  Christmas Eve \xC3\xBC");
    EXPECT_EQ(listLine(r, DateFormat::fromNational(0, "/")), "12/24/2026  Christmas Eve \xC3\xBC");
}

}  // namespace
}  // namespace kestal
