// The occurrence engine; see occurrence_engine.h.
//
// The passes run in a fixed order, each over the events in table order: continuation days of
// multi-day events, occurrences on the asked day, weekly and recurring events, special monthly
// events, then the warning windows of dated events. Occurrences inside a window are found by
// arithmetic on day numbers rather than by walking the window a day at a time, so a call costs
// the same whatever the warning days; every date is counted on the real calendar, also after
// the window has crossed into the next year.
#include "reminders/occurrence_engine.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/text_field.h"
#include "reminders/event_kinds.h"

namespace kestal {
namespace {

using namespace event_kinds;

constexpr int kLastYear = std::numeric_limits<int16_t>::max();

int weekdayOfNumber(int32_t number) {
    return static_cast<int>(((number % 7) + 7) % 7);
}

Date makeDate(int day, int month, int year) {
    return Date{static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year)};
}

// The calendar date `days` (0 or more) after a valid date.
Date dateAfter(const Date& start, int days) {
    int day = start.day + days;
    int month = start.month;
    int year = start.year;
    for (int length = daysInMonth(month, year); day > length; length = daysInMonth(month, year)) {
        day -= length;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return makeDate(day, month, year);
}

template <size_t N>
void storeText(std::array<char, N>& field, std::string_view text) {
    storeTerminated(field, text);
}

// The type label of an entry, from its event.
std::string_view typeLabelOf(const EventRecord& e) {
    const auto type = static_cast<EventTypeCode>(e.eventType);
    if (e.hasType(EventTypeCode::Custom)) {
        return fieldText(e.customType);
    }
    if (e.hasPeriod(PeriodCode::Yearly)) {
        switch (type) {
            case EventTypeCode::Holiday:
                return "Holiday";
            case EventTypeCode::Appointment:
                return "Annual Event";
            default:
                return "<Yearly but Error>";
        }
    }
    switch (type) {
        case EventTypeCode::Normal:
            return "Event";
        case EventTypeCode::Holiday:
            return "Holiday";
        case EventTypeCode::Meeting:
            return "Meeting";
        case EventTypeCode::Appointment:
            return "Appointment";
        case EventTypeCode::Travel:
            return "Travel";
        case EventTypeCode::ClassLecture:
            return "Class/Lecture";
        case EventTypeCode::ExamTest:
            return "Exam/Test";
        case EventTypeCode::SocialEvent:
            return "Social Event";
        default:
            return "<Unknown Event Type>";
    }
}

// One call's work: the asked date, the table, and the list being filled.
class Search {
public:
    Search(int dayOnly, const Date& asked, const EventTable& events, WaitingList& list, Reporter& reporter)
        : m_dayOnly(dayOnly == 1),
          m_asked(asked),
          m_askedNumber(dayNumber(asked)),
          m_askedWeekday(weekdayOfNumber(m_askedNumber)),
          m_events(events),
          m_list(list),
          m_reporter(reporter) {
        for (int k = 0; k < 24; ++k) {
            m_monthStarts[static_cast<size_t>(k)] = dayNumber(makeDate(1, k % 12 + 1, asked.year + k / 12));
        }
    }

    void run() {
        const int count = std::clamp<int>(m_events.eventCount, 0, kMaxEvents);
        for (int i = 0; i < count; ++i) {
            continuationDays(i);
        }
        for (int i = 0; i < count; ++i) {
            onTheDay(i);
        }
        for (int i = 0; i < count; ++i) {
            weeklyAndRecurring(i);
        }
        for (int i = 0; i < count; ++i) {
            specialMonthly(i);
        }
        if (!m_dayOnly) {
            for (int i = 0; i < count; ++i) {
                warningWindow(i);
            }
        }
    }

private:
    const EventRecord& event(int i) const { return m_events.slots[static_cast<size_t>(i)]; }

    // How far a weekly or special monthly event is looked for: its warning days, or only the
    // asked day.
    int reach(const EventRecord& e) const { return m_dayOnly ? 0 : std::max<int>(e.warningDays, 0); }

    bool full() const { return m_list.count >= kMaxWaitingEntries; }

    // Appends an entry for event i, and counts it; nullptr when the list is full (and, for the
    // asked date, holds no later occurrence to give way).
    WaitingEntry* add(int i, int daysAhead = 0) {
        ++m_list.found;
        if (full() && (daysAhead != 0 || !dropLastLater())) {
            return nullptr;
        }
        WaitingEntry& entry = m_list.entries[static_cast<size_t>(m_list.count++)];
        entry.eventIndex = static_cast<int16_t>(i);
        entry.daysAhead = static_cast<int16_t>(daysAhead);
        return &entry;
    }

    // Takes out the last entry found of a date after the asked one; the entries after it move
    // up, keeping the order they were found in. False when there is none.
    bool dropLastLater() {
        const auto begin = m_list.entries.begin();
        const auto end = begin + m_list.count;
        const auto later = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(begin),
                                        [](const WaitingEntry& e) { return e.daysAhead != 0; });
        if (later == std::make_reverse_iterator(begin)) {
            return false;
        }
        std::move(later.base(), end, later.base() - 1);
        // The freed place is zero again, as the search found it, for the next entry.
        *(end - 1) = WaitingEntry{};
        --m_list.count;
        return true;
    }

    // Counts the occurrences j, j + step, ... up to last that a full list has no room for, all
    // of a later date than the asked one; true when there were any.
    bool countWhenFull(int32_t j, int32_t last, int32_t step) {
        if (!full() || j <= 0 || j > last) {
            return false;
        }
        m_list.found += (last - j) / step + 1;
        return true;
    }

    // The day number of the 1st of a month (1 to 12); the asked year and the next are looked
    // up, being where nearly every window lies.
    int32_t firstOfMonth(int month, int year) const {
        const int k = (year - m_asked.year) * 12 + month - 1;
        return (k >= 0 && k < 24) ? m_monthStarts[static_cast<size_t>(k)] : dayNumber(makeDate(1, month, year));
    }

    // The day number of a day of a month (1 to 12); a day past the month's end runs on into
    // the next, as dates do everywhere.
    int32_t numberOf(int day, int month, int year) const { return firstOfMonth(month, year) + day - 1; }

    static void setOccurrence(WaitingEntry& entry, const Date& date) {
        entry.occurrenceDay = date.day;
        entry.occurrenceMonth = date.month;
        entry.occurrenceYear = date.year;
    }

    static void setWeekday(WaitingEntry& entry, int32_t number) {
        storeText(entry.weekday, weekdayName(weekdayOfNumber(number)));
    }

    // A multi-day event's day after its first: `continuing`, the asked year, and the day the
    // run started in the occurrence fields, which the reminder's duration note prints.
    void addContinuation(int i, const Date& started) {
        if (WaitingEntry* entry = add(i)) {
            entry->continuing = 1;
            entry->year = m_asked.year;
            setOccurrence(*entry, started);
        }
    }

    // The first day of a run: `continuing` and the year only when it lasts more than a day.
    void addFirstDay(int i) {
        WaitingEntry* entry = add(i);
        if (entry != nullptr && event(i).duration != 1) {
            entry->continuing = 1;
            entry->year = m_asked.year;
            setOccurrence(*entry, m_asked);
        }
    }

    void reportZeroInterval() { m_reporter.error(kZeroIntervalError); }

    // A run that started earlier in the asked month, or in the month before and spills into
    // the asked one (one month boundary at most). A monthly event has a run in every month
    // that has its day; the others in their own month only.
    void continuationDays(int i) {
        const EventRecord& e = event(i);
        const bool monthly = e.hasPeriod(PeriodCode::Monthly);
        if (e.hasPeriod(PeriodCode::SpecialMonthly) || e.hasPeriod(PeriodCode::Weekly) || e.duration <= 1 ||
            !(monthly ? isDayOfMonth(e.day) : hasDateFields(e))) {
            return;
        }
        const int D = m_asked.day, M = m_asked.month, Y = m_asked.year;
        const bool onceOff = e.hasPeriod(PeriodCode::OnceOff);
        if ((monthly || e.month == M) && D > e.day && D <= e.day + e.duration - 1) {
            if (!onceOff || e.year == Y) {
                addContinuation(i, makeDate(e.day, M, Y));
            }
            return;
        }
        const int before = M == 1 ? 12 : M - 1;
        const int beforeYear = M == 1 ? Y - 1 : Y;
        if ((monthly || e.month == before) && hasDayIn(e, before, beforeYear) &&
            D <= e.duration - (daysInMonth(before, beforeYear) - e.day) - 1 && (!onceOff || e.year == beforeYear)) {
            addContinuation(i, makeDate(e.day, before, beforeYear));
        }
    }

    void onTheDay(int i) {
        const EventRecord& e = event(i);
        const int D = m_asked.day, M = m_asked.month, Y = m_asked.year;
        if (e.hasPeriod(PeriodCode::SpecialMonthly) || e.hasPeriod(PeriodCode::Weekly)) {
            return;
        }
        if (e.hasPeriod(PeriodCode::Recurring)) {
            if (e.recurDays == 0) {
                reportZeroInterval();
                return;
            }
            if (hasDateFields(e)) {
                const int32_t since = m_askedNumber - dayNumber(makeDate(e.day, e.month, e.year));
                if (since >= 0 && since % e.recurDays == 0) {
                    if (WaitingEntry* entry = add(i)) {
                        entry->year = m_asked.year;
                    }
                }
            }
            return;
        }
        if (e.hasPeriod(PeriodCode::Monthly)) {
            if (e.day == D) {
                addFirstDay(i);
            }
            return;
        }
        if (e.day != D || e.month != M) {
            return;
        }
        if (isAnniversary(e)) {
            if (firstYearReached(e, Y)) {
                if (WaitingEntry* entry = add(i)) {
                    entry->year = m_asked.year;
                }
            }
        } else if (!e.hasPeriod(PeriodCode::OnceOff) || e.year == Y) {
            addFirstDay(i);
        }
    }

    // Adds an occurrence found inside a window: its distance, its date, the date's year and
    // weekday.
    WaitingEntry* addAhead(int i, int daysAhead, const Date& date) {
        WaitingEntry* entry = add(i, daysAhead);
        if (entry != nullptr) {
            entry->year = date.year;
            setOccurrence(*entry, date);
            setWeekday(*entry, m_askedNumber + daysAhead);
        }
        return entry;
    }

    void weeklyAndRecurring(int i) {
        const EventRecord& e = event(i);
        if (e.hasPeriod(PeriodCode::Weekly)) {
            const int weekday = weeklyWeekday(e.month);
            if (weekday < 0) {
                return;
            }
            const int last = reach(e);
            Date date = m_asked;
            int at = 0;
            for (int j = (weekday - m_askedWeekday + 7) % 7; j <= last; j += 7) {
                if (countWhenFull(j, last, 7)) {
                    break;
                }
                date = dateAfter(date, j - at);
                at = j;
                addAhead(i, j, date);
            }
        } else if (e.hasPeriod(PeriodCode::Recurring) && !m_dayOnly) {
            if (e.recurDays == 0) {
                reportZeroInterval();
                return;
            }
            if (!hasDateFields(e) || e.warningDays < 1) {
                return;
            }
            const int interval = e.recurDays < 0 ? -e.recurDays : e.recurDays;
            const int32_t first = dayNumber(makeDate(e.day, e.month, e.year));
            // The first step j >= 1 that lands on the first date or a whole number of intervals after it.
            const int32_t sinceFirst = m_askedNumber + 1 - first;
            int32_t j = 1;
            if (sinceFirst < 0) {
                j = first - m_askedNumber;
            } else if (sinceFirst % interval != 0) {
                j = 1 + interval - sinceFirst % interval;
            }
            Date date = m_asked;
            int32_t at = 0;
            for (; j <= e.warningDays; j += interval) {
                if (countWhenFull(j, e.warningDays, interval)) {
                    break;
                }
                date = dateAfter(date, static_cast<int>(j - at));
                at = j;
                addAhead(i, static_cast<int>(j), date);
            }
        }
    }

    void specialMonthly(int i) {
        const EventRecord& e = event(i);
        if (!e.hasPeriod(PeriodCode::SpecialMonthly)) {
            return;
        }
        const int weekday = specialWeekday(e.month);
        const int week = e.day;
        if (weekday < 0 || week < 1 || week > 5) {
            return;
        }
        const int last = reach(e);
        int month = m_asked.month;
        int year = m_asked.year;
        while (year <= kLastYear) {
            const int32_t first = firstOfMonth(month, year);
            if (first - m_askedNumber > last) {
                break;
            }
            const int day = nthWeekdayDay(weekdayOfNumber(first), weekday, week);
            const int32_t j = first + day - 1 - m_askedNumber;
            if (day <= daysInMonth(month, year) && j >= 0 && j <= last) {
                WaitingEntry* entry = addAhead(i, static_cast<int>(j), makeDate(day, month, year));
                if (entry != nullptr && e.duration != 1) {
                    entry->continuing = 1;
                }
            }
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }

    // An occurrence of a dated event j days ahead, found through its warning window.
    WaitingEntry* addWarning(int i, int j, int year) {
        WaitingEntry* entry = add(i, j);
        if (entry != nullptr) {
            entry->continuing = event(i).duration != 1 ? 1 : 0;
            entry->year = static_cast<int16_t>(year);
        }
        return entry;
    }

    void warningWindow(int i) {
        const EventRecord& e = event(i);
        if (e.hasPeriod(PeriodCode::SpecialMonthly) || e.hasPeriod(PeriodCode::Weekly) ||
            e.hasPeriod(PeriodCode::Recurring) || e.warningDays < 1 || !isDayOfMonth(e.day)) {
            return;
        }
        const int window = e.warningDays;
        if (e.hasPeriod(PeriodCode::Monthly)) {
            // Every month that has the event's day, from the asked month on.
            int month = m_asked.month;
            int year = m_asked.year;
            while (year <= kLastYear) {
                const int32_t number = numberOf(e.day, month, year);
                const int32_t j = number - m_askedNumber;
                if (j > window) {
                    break;
                }
                if (j >= 1 && hasDayIn(e, month, year)) {
                    if (WaitingEntry* entry = addWarning(i, static_cast<int>(j), year)) {
                        setOccurrence(*entry, makeDate(e.day, month, year));
                        setWeekday(*entry, number);
                    }
                }
                if (++month > 12) {
                    month = 1;
                    ++year;
                }
            }
            return;
        }
        if (!isMonth(e.month)) {
            return;
        }
        // This year's occurrence and the following ones, as long as they are inside the window;
        // a year without the event's day (29 February of a common year) has none.
        for (int year = m_asked.year; year <= kLastYear; ++year) {
            const int32_t number = numberOf(e.day, e.month, year);
            const int32_t j = number - m_askedNumber;
            if (j > window) {
                break;
            }
            if (j >= 1 && hasDayIn(e, e.month, year) && (!e.hasPeriod(PeriodCode::OnceOff) || e.year == year)) {
                if (WaitingEntry* entry = addWarning(i, static_cast<int>(j), year)) {
                    setWeekday(*entry, number);
                }
            }
        }
    }

    const bool m_dayOnly;
    const Date m_asked;
    const int32_t m_askedNumber;
    const int m_askedWeekday;
    std::array<int32_t, 24> m_monthStarts{};  // the 1st of each month of the asked year and the next
    const EventTable& m_events;
    WaitingList& m_list;
    Reporter& m_reporter;
};

// Orders the entries by days ahead; entries as far ahead keep their order.
void sortByDaysAhead(WaitingList& list) {
    const auto count = static_cast<size_t>(list.count);
    const auto begin = list.entries.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(count);
    const auto nearer = [](const WaitingEntry& a, const WaitingEntry& b) { return a.daysAhead < b.daysAhead; };
    if (std::is_sorted(begin, end, nearer)) {
        return;
    }
    // Sort keys that carry the position, so a plain sort is stable and nothing is allocated.
    std::array<uint32_t, kMaxWaitingEntries> keys{};
    for (size_t k = 0; k < count; ++k) {
        keys[k] =
            (static_cast<uint32_t>(static_cast<uint16_t>(list.entries[k].daysAhead)) << 16) | static_cast<uint32_t>(k);
    }
    std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count));
    // Entry k's place takes the entry the k-th key came from: the moves follow each cycle of
    // that permutation with one entry held aside, so no second list is needed.
    std::array<uint16_t, kMaxWaitingEntries> from{};
    for (size_t k = 0; k < count; ++k) {
        from[k] = static_cast<uint16_t>(keys[k] & 0xFFFF);
    }
    for (size_t start = 0; start < count; ++start) {
        if (from[start] == start) {
            continue;
        }
        const WaitingEntry held = list.entries[start];
        size_t place = start;
        while (from[place] != start) {
            const size_t source = from[place];
            list.entries[place] = list.entries[source];
            from[place] = static_cast<uint16_t>(place);
            place = source;
        }
        list.entries[place] = held;
        from[place] = static_cast<uint16_t>(place);
    }
}

}  // namespace

int16_t findWaitingEvents(int dayOnly, const Date& asked, const EventTable& events, WaitingList& list,
                          Reporter& reporter) {
    // The entries an earlier search wrote go back to zero; the rest already are. An entry is
    // read only below the count, but a new entry takes the zeros of the fields it does not set.
    static_assert(std::is_trivially_copyable_v<WaitingEntry>);
    const auto written = static_cast<size_t>(std::clamp<int>(std::max(list.used, list.count), 0, kMaxWaitingEntries));
    std::memset(static_cast<void*>(list.entries.data()), 0, written * sizeof(WaitingEntry));
    list.count = 0;
    list.used = 0;
    list.found = 0;
    if (!isCalendarDate(asked)) {
        return 0;
    }
    Search(dayOnly, asked, events, list, reporter).run();
    list.used = list.count;
    for (int k = 0; k < list.count; ++k) {
        WaitingEntry& entry = list.entries[static_cast<size_t>(k)];
        storeText(entry.typeLabel, typeLabelOf(events.slots[static_cast<size_t>(entry.eventIndex)]));
    }
    if (dayOnly != 1) {
        sortByDaysAhead(list);
    }
    return list.count;
}

}  // namespace kestal
