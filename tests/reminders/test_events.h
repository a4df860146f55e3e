// Events written the way a test reads them, and tables built from a list of them:
//
//   table({yearly(Birthday, 14, 7, 1960).warn(5), weekly(3).warn(6)})
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "core/records.h"
#include "core/tables.h"
#include "core/text_field.h"

namespace kestal::test {

// Builds an EventRecord from the few values a test cares about and turns lists of them into an
// EventTable. The functions below pick the period letter and place their arguments in the day,
// month and year fields. The chained setters then change the same record in place and return it.
// The conversion to EventRecord lets an Ev stand in the list that table() takes, where the record
// is copied.
class Ev {
public:
    Ev(char period, char type, int day, int month, int year) {
        m_record.period = period;
        m_record.eventType = type;
        m_record.day = static_cast<int16_t>(day);
        m_record.month = static_cast<int16_t>(month);
        m_record.year = static_cast<int16_t>(year);
        // One day unless lasting() says otherwise.
        m_record.duration = 1;
    }
    Ev& warn(int days) {
        m_record.warningDays = static_cast<int16_t>(days);
        return *this;
    }
    Ev& lasting(int days) {
        m_record.duration = static_cast<int16_t>(days);
        return *this;
    }
    Ev& every(int days) {
        m_record.recurDays = static_cast<int16_t>(days);
        return *this;
    }
    Ev& at(int hour, int minute, char marker) {
        m_record.startHour = static_cast<int16_t>(hour);
        m_record.startMinute = static_cast<int16_t>(minute);
        m_record.startMarker = marker;
        return *this;
    }
    Ev& till(int hour, int minute, char marker) {
        m_record.endHour = static_cast<int16_t>(hour);
        m_record.endMinute = static_cast<int16_t>(minute);
        m_record.endMarker = marker;
        return *this;
    }
    Ev& described(std::string_view text) {
        storeTerminated(m_record.description, text);
        return *this;
    }
    Ev& custom(std::string_view name) {
        storeTerminated(m_record.customType, name);
        return *this;
    }
    operator const EventRecord&() const { return m_record; }
    // The reference points into this Ev, so it must not be kept beyond the statement when the Ev
    // is a temporary.
    const EventRecord& record() const { return m_record; }

private:
    EventRecord m_record;
};

inline Ev onceOff(EventTypeCode type, int day, int month, int year) {
    return Ev('O', code(type), day, month, year);
}
inline Ev yearly(EventTypeCode type, int day, int month, int year) {
    return Ev('Y', code(type), day, month, year);
}
inline Ev monthly(EventTypeCode type, int day) {
    return Ev('M', code(type), day, 1, 0);
}
// weekday: 1 = Sunday .. 7 = Saturday, kept in `month`.
inline Ev weekly(int weekday, EventTypeCode type = EventTypeCode::Normal) {
    return Ev('W', code(type), 0, weekday, 0);
}
// The week goes into day and the weekday into month: special(2, 5) stores day 2, month 5, year 0.
inline Ev special(int week, int weekday, EventTypeCode type = EventTypeCode::Normal) {
    return Ev('S', code(type), week, weekday, 0);
}
inline Ev recurring(int days, int day, int month, int year, EventTypeCode type = EventTypeCode::Normal) {
    return Ev('R', code(type), day, month, year).every(days);
}

inline std::unique_ptr<EventTable> table(std::initializer_list<EventRecord> events) {
    auto t = std::make_unique<EventTable>();
    // Slots fill from 0 in list order, so a test can name an event by its place in the list. The
    // list must not be longer than slots.
    for (const EventRecord& e : events) {
        t->slots[static_cast<size_t>(t->eventCount++)] = e;
    }
    return t;
}

}  // namespace kestal::test
