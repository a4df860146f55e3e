// The table of events the reminder benchmarks run on: a household's mix of birthdays and other
// yearly days, once-off appointments, monthly, weekly, n-th weekday and every-N-days events,
// dated around a given day, every one with the same number of warning days. The same arguments
// always give the same table, so the micro-benchmarks and the comparison with other programs
// work on the same events.
#pragma once

#include <array>
#include <cstdio>

#include "core/dates.h"
#include "core/records.h"
#include "core/tables.h"
#include "core/text_field.h"

namespace kestal::bench {

inline void makeReminderEvents(EventTable& table, int count, int warningDays, const Date& around) {
    static constexpr std::array<char, 6> kYearlyTypes{'B', 'W', 'D', 'H', 'A', 'N'};
    static constexpr std::array<char, 6> kOnceOffTypes{'M', 'A', 'T', 'S', 'E', 'C'};
    table.eventCount = 0;
    for (int i = 0; i < count && i < kMaxEvents; ++i) {
        EventRecord e;
        e.warningDays = static_cast<int16_t>(warningDays);
        e.duration = 1;
        const int kind = i % 50;
        char text[64];
        if (kind < 30) {  // yearly: a date anywhere in the year, anniversaries with a first year
            const Date d = dateFromDayNumber(dayNumber(around) + (i * 7919) % 365);
            e.period = 'Y';
            e.eventType = kYearlyTypes[static_cast<size_t>(i % 6)];
            e.day = d.day;
            e.month = d.month;
            e.year = (i % 6 < 3) ? static_cast<int16_t>(around.year - 1 - i % 60) : 0;
            std::snprintf(text, sizeof text, "Yearly day number %03d of the family", i);
        } else if (kind < 42) {  // once-off: from a hundred days ago to three hundred ahead
            const Date d = dateFromDayNumber(dayNumber(around) + (i * 104729) % 400 - 100);
            e.period = 'O';
            e.eventType = kOnceOffTypes[static_cast<size_t>(i % 6)];
            e.day = d.day;
            e.month = d.month;
            e.year = d.year;
            e.startHour = static_cast<int16_t>(1 + i % 12);
            e.startMinute = static_cast<int16_t>(i % 4 * 15);
            e.startMarker = i % 2 == 0 ? 'a' : 'p';
            std::snprintf(text, sizeof text, "Appointment number %03d in town", i);
        } else if (kind < 46) {  // monthly
            e.period = 'M';
            e.eventType = 'N';
            e.day = static_cast<int16_t>(1 + i % 28);
            e.month = around.month;
            e.year = around.year;
            std::snprintf(text, sizeof text, "Monthly payment number %03d", i);
        } else if (kind == 46 && (i / 50) % 2 == 0) {  // weekly
            e.period = 'W';
            e.eventType = 'C';
            e.month = static_cast<int16_t>(1 + i % 7);
            std::snprintf(text, sizeof text, "Weekly class number %03d", i);
        } else if (kind < 48) {  // the n-th weekday of every month
            e.period = 'S';
            e.eventType = 'S';
            e.day = static_cast<int16_t>(1 + i % 4);
            e.month = static_cast<int16_t>(1 + i % 7);
            std::snprintf(text, sizeof text, "Club evening number %03d", i);
        } else {  // every 14 to 30 days
            const Date d = dateFromDayNumber(dayNumber(around) - i % 50);
            e.period = 'R';
            e.eventType = 'N';
            e.day = d.day;
            e.month = d.month;
            e.year = d.year;
            e.recurDays = static_cast<int16_t>(14 + i % 17);
            std::snprintf(text, sizeof text, "Chore number %03d", i);
        }
        storeTerminated(e.description, text);
        table.slots[static_cast<size_t>(table.eventCount++)] = e;
    }
}

}  // namespace kestal::bench
