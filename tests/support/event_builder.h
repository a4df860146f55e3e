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

// Each setter writes into the one held record and returns the builder, so calls chain in any order
// and a later call overrides an earlier one. Numbers are narrowed to int16_t and must fit it.
class EventBuilder {
public:
    EventBuilder() {
        m_event.duration = 1;
        m_event.period = 'O';
        m_event.eventType = 'N';
    }
    // The parts are stored as given, with no calendar check.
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
    // The bytes are passed on unconverted, so text beyond ASCII must already be in the record's
    // code page.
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
    // Sets the period together with its day count; a later call of period() would replace the 'R'
    // and leave the count behind.
    EventBuilder& every(int days) {
        m_event.period = 'R';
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
    // Hands out a copy, so a builder can be changed and converted again without touching records
    // made earlier. It also lets a chain stand directly in a list of EventRecord.
    operator EventRecord() const { return m_event; }  // NOLINT: a builder reads best converting implicitly

private:
    EventRecord m_event;
};

inline std::unique_ptr<EventTable> tableOf(const std::vector<EventRecord>& events) {
    auto table = std::make_unique<EventTable>();
    for (const EventRecord& e : events) {
        // The old count is the slot and is then raised, so the events keep the list's order: two
        // events fill slots 0 and 1 and leave a count of 2. The list must not be longer than the
        // table.
        table->slots[static_cast<size_t>(table->eventCount++)] = e;
    }
    return table;
}

// Remembers the descriptions of the removed events it is told of, in order.
class RecordingSink final : public RemovedEventSink {
public:
    // The text is copied out during the call, so it stays valid when the slot is reused.
    void eventRemoved(const EventRecord& event) override { removed.push_back(readField(event.description)); }
    std::vector<std::string> removed;
};

}  // namespace kestal::test
