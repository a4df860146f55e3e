// The results the reminders produce and the rest of the program reads: the waiting list (one
// entry per occurrence found), the four reminder lines of one entry, and the month grid of
// the calendar. All are fixed tables, rebuilt whole by each call that fills them.
#pragma once

#include <array>
#include <cstdint>

namespace kestal {

constexpr int kMaxWaitingEntries = 500;
constexpr int16_t kNoEvent = 501;  // an event index that names no event
constexpr int kWeekdayLabelWidth = 12;
constexpr int kTypeLabelWidth = 30;

struct WaitingEntry {
    int16_t eventIndex = 0;
    int16_t daysAhead = 0;   // days from the asked date to the occurrence
    int16_t year = 0;        // year of the occurrence, for ages and printed dates
    int16_t continuing = 0;  // 1 when the event lasts more than one day
    int16_t occurrenceDay = 0;
    int16_t occurrenceMonth = 0;
    int16_t occurrenceYear = 0;
    std::array<char, kWeekdayLabelWidth> weekday{};  // terminated text
    std::array<char, kTypeLabelWidth> typeLabel{};   // terminated text
    // An occurrence on a day the boot check missed (daysAhead below 0): that day, else zeros.
    int16_t missedDay = 0;
    int16_t missedMonth = 0;
    int16_t missedYear = 0;
};

struct WaitingList {
    std::array<WaitingEntry, kMaxWaitingEntries> entries{};
    int16_t count = 0;
    // Every occurrence the search found, those the full list had no room for included: above
    // count when more are waiting than the list shows.
    int32_t found = 0;
    // The entries from the first that an earlier search may have written; all after them are
    // zero bytes. A search clears only these, so that it touches the list's pages in proportion
    // to what it finds, not to the list's 500 places.
    int16_t used = 0;
};

constexpr int kReminderLineWidth = 72;  // at most 71 characters and a NUL

// The four lines of one reminder.
struct ReminderText {
    std::array<char, kReminderLineWidth> headingLine{};
    std::array<char, kReminderLineWidth> whenLine{};
    std::array<char, kReminderLineWidth> descriptionLine{};
    std::array<char, kReminderLineWidth> noteLine{};
};

// The calendar's month: 6 rows of 7 cells, Sunday first.
enum class DayMark : int16_t { None = 0, Event = 1, HolidaySpan = 2, Today = 3 };

struct CalendarCell {
    int16_t cellDay = 0;  // day of the month; 0 = no day in this cell
    int16_t dayMark = 0;  // a DayMark
};

struct CalendarGrid {
    std::array<CalendarCell, 42> cells{};
};

}  // namespace kestal
