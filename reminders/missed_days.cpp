// The missed days' occurrences; see missed_days.h.
#include "reminders/missed_days.h"

#include <algorithm>
#include <memory>

#include "core/text_field.h"
#include "reminders/occurrence_engine.h"

namespace kestal {

std::vector<Date> missedDays(std::optional<Date> lastCheck, const Date& today) {
    std::vector<Date> days;
    if (!lastCheck) {
        return days;
    }
    const int32_t todayNumber = dayNumber(today);
    // Whichever start is later wins: for a last check on 1 December and today the 25th, the cap
    // gives the 11th, so the 11th to the 24th are listed. A last check today or later puts the
    // start at or past today, and the loop adds nothing.
    const int32_t first = std::max(dayNumber(*lastCheck) + 1, todayNumber - kMaxMissedDays);
    for (int32_t number = first; number < todayNumber; ++number) {
        days.push_back(dateFromDayNumber(number));
    }
    return days;
}

int16_t addMissedDays(const std::vector<Date>& days, const Date& today, const EventTable& events, WaitingList& list,
                      Reporter& reporter) {
    if (days.empty()) {
        return list.count;
    }
    // The missed entries first, then the day's own, into a list of their own.
    auto merged = newZeroedTable<WaitingList>();
    auto day = newZeroedTable<WaitingList>();
    const int32_t todayNumber = dayNumber(today);
    for (const Date& missed : days) {
        // One scratch list serves all the days because each search resets it first.
        const int16_t found = findWaitingEvents(1, missed, events, *day, reporter);
        for (int k = 0; k < found && merged->count < kMaxWaitingEntries; ++k) {
            WaitingEntry entry = day->entries[static_cast<size_t>(k)];
            // Negative here, -3 for the 22nd seen on the 25th; together with a nonzero missedYear
            // it makes composeReminder choose the missed-day wording.
            entry.daysAhead = static_cast<int16_t>(dayNumber(missed) - todayNumber);
            entry.missedDay = missed.day;
            entry.missedMonth = missed.month;
            entry.missedYear = missed.year;
            // A day-only search leaves the weekday blank for most kinds of event.
            storeTerminated(entry.weekday, weekdayName(dayOfWeek(missed)));
            merged->entries[static_cast<size_t>(merged->count++)] = entry;
        }
    }
    for (int k = 0; k < list.count && merged->count < kMaxWaitingEntries; ++k) {
        merged->entries[static_cast<size_t>(merged->count++)] = list.entries[static_cast<size_t>(k)];
    }
    // The next search zeroes entries up to this mark, so it must cover every entry written.
    merged->used = merged->count;
    list = *merged;
    return list.count;
}

}  // namespace kestal
