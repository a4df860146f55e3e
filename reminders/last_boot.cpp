// The once-a-day rule of the boot check; see last_boot.h.
#include "reminders/last_boot.h"

#include <cstdio>

namespace kestal {
namespace {

// Reads up to `width` digits at `at`; std::nullopt when there is none.
std::optional<int> readDigits(std::string_view text, size_t& at, size_t width) {
    int value = 0;
    size_t digits = 0;
    // The width cap ends a field even when more digits follow, and keeps the value small: four
    // digits give at most 9999.
    while (at < text.size() && digits < width && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++digits;
    }
    // The digit count, not the value, tells an absent number from a zero, so "00" yields 0.
    return digits == 0 ? std::nullopt : std::optional(value);
}

bool readSlash(std::string_view text, size_t& at) {
    if (at < text.size() && text[at] == '/') {
        ++at;
        return true;
    }
    return false;
}

}  // namespace

std::string formatLastBoot(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

// Padding is optional: "5/3/1997" and "05/03/1997" give the same date. Text after the year is not
// examined.
std::optional<Date> parseLastBoot(std::string_view text) {
    size_t at = 0;
    const auto day = readDigits(text, at, 2);
    if (!day || !readSlash(text, at)) {
        return std::nullopt;
    }
    const auto month = readDigits(text, at, 2);
    if (!month || !readSlash(text, at)) {
        return std::nullopt;
    }
    const auto year = readDigits(text, at, 4);
    if (!year || *year < 1) {
        return std::nullopt;
    }
    // The digit limits above keep all three values within int16_t; a date such as 31/02/1997 gets
    // this far and is refused by the calendar check.
    const Date date{static_cast<int16_t>(*day), static_cast<int16_t>(*month), static_cast<int16_t>(*year)};
    return isCalendarDate(date) ? std::optional<Date>(date) : std::nullopt;
}

LastBootDecision decideLastBoot(const std::optional<std::string>& stored, const Date& today) {
    if (!stored) {
        return {LastBootOutcome::FirstBoot, true, formatLastBoot(today)};
    }
    const auto last = parseLastBoot(*stored);
    // Unreadable text counts as a new day, so it gets replaced by today's date. A stored date
    // equal to or later than today counts as already run.
    if (!last || dayNumber(today) > dayNumber(*last)) {
        return {LastBootOutcome::NewDay, true, formatLastBoot(today)};
    }
    return {LastBootOutcome::AlreadyRan, false, std::nullopt};
}

}  // namespace kestal
