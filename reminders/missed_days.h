// What fell on the days the boot check did not run (the machine was off, asleep, or nobody
// logged in): the first check after them lists those occurrences before the day's reminders.
//
//   // Checked last on 20 December, checked now on 25 December 2026: the 21st to the 24th.
//   missedDays({20, 12, 2026}, {25, 12, 2026}) == {21, 12, 2026} .. {24, 12, 2026}
//   // An entry of the 22nd: daysAhead -3, missed 22-12-2026, weekday "Tuesday"
#pragma once

#include <optional>
#include <vector>

#include "core/dates.h"
#include "core/report.h"
#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal {

// At most this many missed days are looked back on, the most recent ones.
constexpr int kMaxMissedDays = 14;

// The days after lastCheck and before today, oldest first, at most the last 14. None when
// there was no check before (the first ever), when lastCheck is yesterday or today, or when it
// lies after today (a clock set back).
std::vector<Date> missedDays(std::optional<Date> lastCheck, const Date& today);

// Puts the occurrences on the missed days (oldest day first, each day's in the engine's order)
// before the list's entries, which stay in their order after them; the list keeps at most 500
// entries, dropping from its end. Returns the new count.
int16_t addMissedDays(const std::vector<Date>& days, const Date& today, const EventTable& events, WaitingList& list,
                      Reporter& reporter);

}  // namespace kestal
