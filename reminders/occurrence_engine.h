// The occurrence engine: which events of the table fall on a given day and, when asked, which
// occur within their warning days after it. Every reminder the user sees comes from the
// waiting list it fills; the event table is only read.
//
//   // A birthday on 14 July, 5 warning days, asked on 11 July 1997:
//   findWaitingEvents(0, {11, 7, 1997}, events, list, reporter) == 1
//   // list.entries[0]: daysAhead 3, year 1997, weekday "Monday"
#pragma once

#include <cstdint>
#include <string_view>

#include "core/dates.h"
#include "core/report.h"
#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal {

// What a recurring event with an interval of 0 days reports. The text is the program's own.
constexpr std::string_view kZeroIntervalError = "Error a reoccuring event was for 0 days!";

// Rebuilds the waiting list for the asked date and returns its count.
//
// dayOnly 1: only the occurrences on the asked date, in the order they were found.
// dayOnly 0: also every occurrence within an event's warning days after the date, sorted by
// days ahead; entries that are as far ahead keep the order they were found in.
//
// The list is reset first (every entry names no event). The list holds 500 entries: the first
// found, except that an occurrence on the asked date found when the list is full takes the place
// of the last one found of a later date, so that the day's own are never dropped for later
// ones; what finds no room is dropped. list.found counts every occurrence, dropped ones too.
// A recurring event whose interval is 0 reports
// kZeroIntervalError once when the day is matched and, with dayOnly 0, once more when its
// warning days are searched, on every call; it is otherwise ignored.
//
// Odd values never read outside a table and give these results:
//  - an asked date that is not a calendar date (month outside 1 to 12, day outside the month)
//    gives an empty list;
//  - an event whose day is outside 1 to 31, or (for once-off, yearly, recurring and unknown
//    periods) whose month is outside 1 to 12, never matches a date; a monthly event ignores its
//    month: its run of several days continues in every month, into the next month too;
//  - a date that a year lacks (29 February of a common year, 31 June, a monthly 31st in April)
//    has no occurrence: it is not warned of and starts no run, and the days around it are
//    unchanged. A recurring event counts its days from its first date as day numbers do, so a
//    first date of 31 April counts as 1 May;
//  - a weekly event's weekday is (month - 1) mod 7 for month 1 and up (8 is a Sunday again);
//    0 and below name no weekday and never occur; a special monthly event occurs only for
//    weekdays 1 to 7 and weeks 1 to 5;
//  - negative warning days count as 0; a negative interval counts as its size.
int16_t findWaitingEvents(int dayOnly, const Date& asked, const EventTable& events, WaitingList& list,
                          Reporter& reporter);

}  // namespace kestal
