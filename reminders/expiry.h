// The expiry pass: once-off events whose time has passed leave the table. It runs once after
// every load, before the waiting-events check; the caller saves the file afterwards. Every
// removal goes through removeEvent, so expired events reach the saved-events file, become the
// event that Undelete restores, and set `listChanged`, like deleted ones.
//
// A one-day event leaves on the day after its date. A longer event leaves on the second day
// after its last day, judged by its end mark (the day after its last day), which is found over
// at most two month boundaries; a longer event that reaches further has no end mark and stays.
// An event of an earlier year always leaves, even one that started in December and still runs.
// A date the year lacks (31 June, 29 February of a common year) starts no run, so its event
// leaves on the day after the date, whatever its duration, as a one-day event does.
//
//   on 14 March 1997 a once-off event of 10 March 1997 lasting 3 days leaves; on 13 March it stays
#pragma once

#include <optional>

#include "core/dates.h"
#include "core/list_operations.h"
#include "core/records.h"
#include "core/tables.h"

namespace kestal {

// The day after the last day of a once-off event lasting more than one day, or std::nullopt
// when that lies more than two month boundaries past its first day.
std::optional<Date> expiryEndMark(const EventRecord& event);

// True when the once-off event has expired on `today`. Events of other periods never expire.
bool hasExpired(const EventRecord& event, const Date& today);

// Removes every expired once-off event, in table order, and returns how many were removed.
int removeExpiredEvents(const Date& today, EventTable& table, UndeleteBuffer& undelete, int16_t& listChanged,
                        RemovedEventSink& sink);

}  // namespace kestal
