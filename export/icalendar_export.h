// The iCalendar export: every event as a VEVENT that other calendar programs understand, with
// the same occurrences as the program's own reminders.
//
// Periods: a once-off event is one event on its date; weekly is FREQ=WEEKLY;BYDAY=TU, monthly
// FREQ=MONTHLY;BYMONTHDAY=d (no occurrence in months without that day), special monthly
// FREQ=MONTHLY;BYDAY=2TU (week 5 only in months with a fifth such weekday), yearly
// FREQ=YEARLY;BYMONTH=m;BYMONTHDAY=d (29 February only in leap years), recurring
// FREQ=DAILY;INTERVAL=recurDays from its date. Birthdays, wedding anniversaries and death
// memorials with a known first year start in that year; every other repeating event starts on
// its first occurrence on or after the export's `from` date, as the program knows no start
// for them.
//
// Times: without a start time the event is all-day and lasts `duration` days. With one, the
// hour is read with its marker: a/A morning (12 is midnight), p/P afternoon (12 is noon), any
// other marker a 24-hour clock; a time outside the day is dropped. The end is the end time on
// the event's last day (the next day when that is not after the start), or midnight after the
// last day without an end time, or the start itself for a one-day event without an end time.
//
// The warning days become a VALARM that triggers that many days before the start; the type
// becomes CATEGORIES (a custom type by its name, a comma in it as a blank). Times are
// floating local times, as the program has no time zones.
//
// The calendar is written as text, line by line (icalendar_lines.h), with no iCalendar library:
// dates of every year up to 9999 are written as they are, and a text's control characters other
// than tab and line feed, which an iCalendar text cannot hold, are left out.
//
// Events that never occur in the program either (an impossible date or weekday, week 0 or 6,
// an interval of 0, a year outside 1 to 9999) are left out. A negative interval counts by
// its size, as it does in the program.
#pragma once

#include <cstdint>
#include <string>

#include "core/atomic_file.h"
#include "core/dates.h"
#include "core/tables.h"

namespace kestal {

constexpr std::string_view kDefaultICalendarFileName = "Kestal.ics";

struct ICalendarText {
    std::string text;  // the whole VCALENDAR, lines ending in CR LF
    int exported = 0;  // events written as a VEVENT
    int leftOut = 0;   // events that cannot occur and were left out
};

// The calendar of the table. `from` anchors the events without a start of their own;
// `stampSeconds` (seconds since 1970, UTC) is the DTSTAMP of every VEVENT.
ICalendarText icalendarText(const EventTable& table, const Date& from, int64_t stampSeconds);

struct ICalendarResult {
    WriteResult write;
    int exported = 0;
    int leftOut = 0;
};

// Writes the calendar whole, replacing any file of that name.
ICalendarResult exportICalendar(const std::string& path, const EventTable& table, const Date& from,
                                int64_t stampSeconds);

}  // namespace kestal
