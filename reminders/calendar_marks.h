// The calendar's month grid: which cell holds which day, and how each day is marked (an event,
// a day of a holiday of several days, today). The calendar uses these simpler rules of its own
// to colour its days; the occurrence engine lists a day's events when one is opened.
//
//   // August 1995 starts on a Tuesday: cells 0 and 1 are empty, cell 2 holds the 1st.
//   markDays(8, 1995, today, events, grid, reporter);
#pragma once

#include "core/dates.h"
#include "core/report.h"
#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal {

// Fills the 42 cells for month (1 to 12) of year: day numbers from the cell of the 1st's weekday
// (Sunday is column 0), marks by the events in table order, a later event's mark replacing an
// earlier one's. Today's cell is always marked as today. A monthly event's run of several days
// is marked in every month and spills into the next one; a date the year lacks (29 February of
// a common year, 31 June) is not marked and starts no run. A recurring event with an interval of
// 0 reports the zero-interval error of the occurrence engine once per call, however many days
// it was examined for. A month outside 1 to 12 leaves the grid empty.
void markDays(int month, int year, const Date& today, const EventTable& events, CalendarGrid& grid, Reporter& reporter);

}  // namespace kestal
