// Date arithmetic; see dates.h.
#include "core/dates.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kestal {
namespace {

// Days before each month of a common year, indexed by month number; index 13 is the whole year.
constexpr std::array<int, 14> kDaysBefore{0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

constexpr std::array<std::string_view, 7> kWeekdayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                        "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 13> kMonthNames{"",        "January",  "February", "March",  "April",
                                                       "May",     "June",     "July",     "August", "September",
                                                       "October", "November", "December"};

int floorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Leap years in [1, year) for positive years, extended to all years so that the difference
// of two values counts the leap years between them.
int leapYearsBefore(int year) {
    const int y = year - 1;
    return floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

// Carries a month outside 1 to 12 into the year.
void normaliseMonth(int& month, int& year) {
    const int zeroBased = month - 1;
    year += floorDiv(zeroBased, 12);
    month = zeroBased - floorDiv(zeroBased, 12) * 12 + 1;
}

}  // namespace

int isLeapYear(int year) {
    return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0;
}

int leapYearsBetween(int a, int b) {
    if (a > b) {
        std::swap(a, b);
    }
    return leapYearsBefore(b) - leapYearsBefore(a);
}

int daysInMonth(int month, int year) {
    normaliseMonth(month, year);
    return kDaysBefore[static_cast<size_t>(month) + 1] - kDaysBefore[static_cast<size_t>(month)] +
           ((month == 2 && isLeapYear(year)) ? 1 : 0);
}

bool isCalendarDate(const Date& date) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= daysInMonth(date.month, date.year);
}

int32_t dayNumber(const Date& date) {
    int month = date.month;
    int year = date.year;
    normaliseMonth(month, year);
    int32_t n = date.day + kDaysBefore[static_cast<size_t>(month)];
    if (isLeapYear(year) && month > 2) {
        n += 1;
    }
    n += (year - 1900) * 365;
    if (year >= 1900) {
        n += leapYearsBetween(1900, year);
    } else {
        n -= leapYearsBetween(year, 1900);
    }
    return n;
}

Date dateFromDayNumber(int32_t number) {
    // An estimate of the year that is never late, then forward a year at a time.
    int year = 1900 + static_cast<int>(std::floor((number - 1) / 365.2425)) - 1;
    while (dayNumber(Date{1, 1, static_cast<int16_t>(year + 1)}) <= number) {
        ++year;
    }
    // The month from the days before each month of the year, February's leap day counted.
    const int dayOfYear = number - dayNumber(Date{1, 1, static_cast<int16_t>(year)});
    const int leapDay = isLeapYear(year) ? 1 : 0;
    const auto monthStart = [&](int m) { return kDaysBefore[static_cast<size_t>(m)] + (m > 2 ? leapDay : 0); };
    int month = 1;
    while (month < 12 && monthStart(month + 1) <= dayOfYear) {
        ++month;
    }
    return Date{static_cast<int16_t>(dayOfYear - monthStart(month) + 1), static_cast<int16_t>(month),
                static_cast<int16_t>(year)};
}

int dayOfWeek(const Date& date) {
    return ((dayNumber(date) % 7) + 7) % 7;
}

std::string_view weekdayName(int weekday) {
    return (weekday >= 0 && weekday < 7) ? kWeekdayNames[static_cast<size_t>(weekday)] : std::string_view{};
}

std::string isoDateText(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string_view monthName(int month) {
    return (month >= 1 && month <= 12) ? kMonthNames[static_cast<size_t>(month)] : std::string_view{};
}

Date SystemClock::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Date{static_cast<int16_t>(local.tm_mday), static_cast<int16_t>(local.tm_mon + 1),
                static_cast<int16_t>(local.tm_year + 1900)};
}

}  // namespace kestal
