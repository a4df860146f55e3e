// Events for test fixtures, built field by field, tables made of them, and a removal sink
// that remembers what it was told:
//
//   EventRecord e = EventBuilder().date(9, 7, 1997).period('O').type('M').text("Staff meeting");
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/list_operations.h"
#include "core/records.h"
#include "core/tables.h"
#include "core/text_field.h"

namespace kestal::test {

class EventBuilder {
public:
    EventBuilder() {
        m_event.duration = 1;
        m_event.period = 'O';
        m_event.eventType = 'N';
    }
    EventBuilder(char period, char type, int day, int month, int year) {
        m_event.duration = 1;
        m_event.period = period;
        m_event.eventType = type;
        date(day, month, year);
    }
    EventBuilder& date(int day, int month, int year) {
        m_event.day = static_cast<int16_t>(day);
        m_event.month = static_cast<int16_t>(month);
        m_event.year = static_cast<int16_t>(year);
        return *this;
    }
    EventBuilder& period(char p) {
        m_event.period = p;
        return *this;
    }
    EventBuilder& type(char t) {
        m_event.eventType = t;
        return *this;
    }
    EventBuilder& text(std::string_view cp850) {
        storeTerminated(m_event.description, cp850);
        return *this;
    }
    EventBuilder& custom(std::string_view cp850) {
        storeTerminated(m_event.customType, cp850);
        return *this;
    }
    EventBuilder& warning(int days) {
        m_event.warningDays = static_cast<int16_t>(days);
        return *this;
    }
    EventBuilder& lasting(int days) {
        m_event.duration = static_cast<int16_t>(days);
        return *this;
    }
    // A recurring event every so many days.
    EventBuilder& every(int days) {
        m_event.period = 'R';
        return interval(days);
    }
    // Only the interval, whatever the period.
    EventBuilder& interval(int days) {
        m_event.recurDays = static_cast<int16_t>(days);
        return *this;
    }
    EventBuilder& starts(int hour, int minute, char marker) {
        m_event.startHour = static_cast<int16_t>(hour);
        m_event.startMinute = static_cast<int16_t>(minute);
        m_event.startMarker = marker;
        return *this;
    }
    EventBuilder& ends(int hour, int minute, char marker) {
        m_event.endHour = static_cast<int16_t>(hour);
        m_event.endMinute = static_cast<int16_t>(minute);
        m_event.endMarker = marker;
        return *this;
    }
    operator EventRecord() const { return m_event; }  // NOLINT: a builder reads best converting implicitly
    const EventRecord& record() const { return m_event; }

private:
    EventRecord m_event;
};

// Events of each period as a test reads them:
//   tableOf({yearly(EventTypeCode::Birthday, 14, 7, 1960).warning(5), weekly(3).warning(6)})
inline EventBuilder onceOff(EventTypeCode type, int day, int month, int year) {
    return EventBuilder('O', code(type), day, month, year);
}
inline EventBuilder yearly(EventTypeCode type, int day, int month, int year) {
    return EventBuilder('Y', code(type), day, month, year);
}
inline EventBuilder monthly(EventTypeCode type, int day) { return EventBuilder('M', code(type), day, 1, 0); }
// weekday: 1 = Sunday .. 7 = Saturday, kept in `month`.
inline EventBuilder weekly(int weekday, EventTypeCode type = EventTypeCode::Normal) {
    return EventBuilder('W', code(type), 0, weekday, 0);
}
inline EventBuilder special(int week, int weekday, EventTypeCode type = EventTypeCode::Normal) {
    return EventBuilder('S', code(type), week, weekday, 0);
}
inline EventBuilder recurring(int days, int day, int month, int year, EventTypeCode type = EventTypeCode::Normal) {
    return EventBuilder('R', code(type), day, month, year).every(days);
}

inline std::unique_ptr<EventTable> tableOf(const std::vector<EventRecord>& events) {
    auto table = std::make_unique<EventTable>();
    for (const EventRecord& e : events) {
        table->slots[static_cast<size_t>(table->eventCount++)] = e;
    }
    return table;
}

// Remembers the descriptions of the removed events it is told of, in order.
class RecordingSink final : public RemovedEventSink {
public:
    void eventRemoved(const EventRecord& event) override { removed.push_back(readField(event.description)); }
    std::vector<std::string> removed;
};

}  // namespace kestal::test
