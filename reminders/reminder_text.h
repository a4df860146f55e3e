// The wording of one reminder: four lines built from a waiting entry and its event. The lines
// keep the record's bytes (code page 850); whoever shows them converts them.
//
//   // A birthday on 14 July (first year 1960), 3 days ahead of 11 July 1997, day first, '-':
//   //   headingLine     "Birthday on Monday, 14-07-1997:"
//   //   whenLine        "In 3 days,"
//   //   descriptionLine the description
//   //   noteLine        "will be 37 years old."
//   // The same birthday missed by the boot check, 3 days before 17 July 1997:
//   //   headingLine "Birthday", whenLine "3 days ago: Monday, 14-07-1997:", noteLine "turned 37."
#pragma once

#include <string>

#include "core/date_format.h"
#include "core/records.h"
#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal {

// Fills the four lines for an entry and the event it names. Every line holds at most 71
// characters; longer text is cut. The heading and the when line start as "<ERROR>" and the
// other two empty, and keep that where no rule writes them (a period the rules do not know).
// A time marker of 0 (none was typed) prints nothing.
void composeReminder(const WaitingEntry& entry, const EventRecord& event, const DateFormat& format, ReminderText& text);

// The same for entry entryIndex of the list and event eventIndex of the table; an index
// outside the list's count or the table's leaves the lines at their starting values.
void composeReminder(int entryIndex, int eventIndex, const WaitingList& list, const EventTable& events,
                     const DateFormat& format, ReminderText& text);

// The times of an event as its reminders word them, in the record's code page: "at 09:00a",
// "at 09:00a till 09:15a"; empty without a start time.
std::string eventTimesText(const EventRecord& event);

}  // namespace kestal
