// Date arithmetic on plain (day, month, year) triples. Dates are never validated: 31 April is
// 1 May and day 0 is the last day of the month before. Day numbers count from 31 December
// 1899, which is day 0:
//
//   dayNumber({1, 1, 1900}) == 1      // a Monday: dayOfWeek(...) == 1
//   dayNumber({1, 1, 2000}) == 36525  // a Saturday: dayOfWeek(...) == 6
//   dayNumber({1, 1, 1896}) == -1460  // a Wednesday
//
// A month outside 1 to 12 is carried into the year (month 13 of 1999 is January 2000,
// month 0 is December of the year before), so no month ever reads outside the tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestal {

struct Date {
    int16_t day = 0;
    int16_t month = 0;
    int16_t year = 0;

    friend bool operator==(const Date&, const Date&) = default;
};

// 1 for a Gregorian leap year, else 0.
int isLeapYear(int year);

// The number of leap years y with min(a, b) <= y < max(a, b).
int leapYearsBetween(int a, int b);

// The length of a month, 28 to 31.
int daysInMonth(int month, int year);

// True when the date is one the calendar has: month 1 to 12 and a day of that month in that
// year. 29 February exists in leap years only, 31 June never. The arithmetic above takes any
// triple; this is the test for those who must not.
bool isCalendarDate(const Date& date);

// Days since 31 December 1899 (that day is 0).
int32_t dayNumber(const Date& date);

// The date of a day number: dateFromDayNumber(dayNumber(d)) == d for every valid date d.
Date dateFromDayNumber(int32_t number);

// 0 = Sunday .. 6 = Saturday, also for dates before 1900.
int dayOfWeek(const Date& date);

// "Sunday" .. "Saturday" for 0 to 6; empty for other numbers.
std::string_view weekdayName(int weekday);

// "2026-12-25": the date as ISO 8601 writes it, the year with at least four digits.
std::string isoDateText(const Date& date);

// "January" .. "December" for 1 to 12; empty for other numbers.
std::string_view monthName(int month);

// Where the program reads today's date. Tests and the command line replace it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() const = 0;
};

// The local calendar date of the system clock.
class SystemClock final : public Clock {
public:
    Date today() const override;
};

// A clock that always answers the same date.
class FixedClock final : public Clock {
public:
    explicit FixedClock(Date date) : m_date(date) {}
    Date today() const override { return m_date; }
    void set(Date date) { m_date = date; }

private:
    Date m_date;
};

}  // namespace kestal
