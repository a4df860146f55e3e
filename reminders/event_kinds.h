// Small questions about one event that the occurrence engine, the reminder texts, the calendar
// marks and the expiry all ask: what kind of event it is, whether its date fields can name a
// day at all, whether it has a day in a given month, and the text of a fixed field.
#pragma once

#include <array>
#include <cstring>
#include <string_view>

#include "core/dates.h"
#include "core/records.h"

namespace kestal::event_kinds {

// Birthdays, wedding anniversaries and death memorials: remembered from their first year on.
inline bool isAnniversary(const EventRecord& e) {
    return e.hasType(EventTypeCode::Birthday) || e.hasType(EventTypeCode::WeddingAnniversary) ||
           e.hasType(EventTypeCode::DeathMemorial);
}

// True when an anniversary's first year has come: no year known (0, or 19 which is below any
// year asked about), or a year not after the one asked about.
inline bool firstYearReached(const EventRecord& e, int year) {
    return e.year == 0 || e.year <= year;
}

inline bool isDayOfMonth(int day) {
    return day >= 1 && day <= 31;
}
inline bool isMonth(int month) {
    return month >= 1 && month <= 12;
}

// Whether the day and month of an event dated by them (once-off, yearly, recurring, unknown
// periods) can name a day. Such an event with day 0 or month 13 never occurs.
inline bool hasDateFields(const EventRecord& e) {
    return isDayOfMonth(e.day) && isMonth(e.month);
}

// Whether an event dated by its day (once-off, monthly, yearly and unknown periods) has that
// day in the given month of the given year. A date the year lacks (29 February of a common
// year, 31 June) has no occurrence: it is not warned of, starts no run, is not marked and
// leaves the table as a day without a run would; the days around it are unchanged.
inline bool hasDayIn(const EventRecord& e, int month, int year) {
    return isCalendarDate(Date{e.day, static_cast<int16_t>(month), static_cast<int16_t>(year)});
}

// The weekday (0 = Sunday) a weekly event's `month` names: (month - 1) mod 7 from 1 up; -1 for
// 0 and below, which name none.
inline int weeklyWeekday(int month) {
    return month >= 1 ? (month - 1) % 7 : -1;
}

// The weekday (0 = Sunday) a special monthly event's `month` names; -1 outside 1 to 7.
inline int specialWeekday(int month) {
    return (month >= 1 && month <= 7) ? month - 1 : -1;
}

// The day of a month with firstWeekday on its 1st that is the week-th such weekday, counted
// from 1; may lie beyond the month's end (a fifth Monday that does not exist).
inline int nthWeekdayDay(int firstWeekday, int weekday, int week) {
    return 1 + (weekday - firstWeekday + 7) % 7 + 7 * (week - 1);
}

// A text field's bytes up to its first NUL or its width, without copying them.
template <size_t N>
std::string_view fieldText(const std::array<char, N>& field) {
    return std::string_view(field.data(), strnlen(field.data(), N));
}

}  // namespace kestal::event_kinds
