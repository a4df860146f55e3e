// The expiry pass; see expiry.h.
#include "reminders/expiry.h"

#include "reminders/event_kinds.h"

namespace kestal {
namespace {

Date date(int day, int month, int year) {
    return Date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

// True when a lies before b (day, month and year compared as numbers).
bool before(const Date& a, const Date& b) {
    if (a.year != b.year) {
        return a.year < b.year;
    }
    if (a.month != b.month) {
        return a.month < b.month;
    }
    return a.day < b.day;
}

}  // namespace

std::optional<Date> expiryEndMark(const EventRecord& e) {
    const int end = e.day + e.duration;
    const int length = daysInMonth(e.month, e.year);
    if (end <= length) {
        return date(end, e.month, e.year);
    }
    const int r = end - length;
    if (e.month != 12 && r <= daysInMonth(e.month + 1, e.year)) {
        return date(r, e.month + 1, e.year);
    }
    if (e.month == 12 && r <= daysInMonth(1, e.year + 1)) {
        return date(r, 1, e.year + 1);
    }
    const int r2 = r - (e.month == 12 ? daysInMonth(1, e.year + 1) : daysInMonth(e.month + 1, e.year));
    if (e.month < 11 && r2 <= daysInMonth(e.month + 2, e.year)) {
        return date(r2, e.month + 2, e.year);
    }
    if (e.month == 11 && r2 <= daysInMonth(1, e.year + 1)) {
        return date(r2, 1, e.year + 1);
    }
    if (e.month == 12 && r2 <= daysInMonth(2, e.year + 1)) {
        return date(r2, 2, e.year + 1);
    }
    return std::nullopt;
}

bool hasExpired(const EventRecord& e, const Date& today) {
    if (!e.hasPeriod(PeriodCode::OnceOff)) {
        return false;
    }
    // A date the year lacks starts no run, so such an event has no days beyond the one it names.
    if (e.duration == 1 || !event_kinds::hasDayIn(e, e.month, e.year)) {
        return before(date(e.day, e.month, e.year), today);
    }
    if (e.year < today.year) {
        return true;
    }
    // Only an end mark in this year can lie before today: one of a later year has not come.
    const std::optional<Date> mark = expiryEndMark(e);
    return mark && mark->year == today.year && before(*mark, today);
}

int removeExpiredEvents(const Date& today, EventTable& table, UndeleteBuffer& undelete, int16_t& listChanged,
                        RemovedEventSink& sink) {
    int removed = 0;
    for (int i = 0; i < table.eventCount;) {
        // After a removal the next event has moved into slot i, so i is examined again.
        if (hasExpired(table.slots[static_cast<size_t>(i)], today) &&
            removeEvent(table, i, undelete, listChanged, sink)) {
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

}  // namespace kestal
