// The way between event records and the calendar folder's item files: the program's own
// iCalendar export and import, one event per file. An item's UID is the event's key, or the
// UID it came with; a repeating event without a start of its own starts on `today`, as in
// the export. An item that the import skips is one the database cannot hold, unless it is a
// once-off event that is over (Passed).
#pragma once

#include <cstdint>
#include <memory>

#include "core/dates.h"
#include "core/tables.h"
#include "sync/merge.h"

namespace kestal {

class ICalendarMapping final : public EventMapping {
public:
    // stampSeconds: the DTSTAMP of the files written (seconds since 1970, UTC).
    ICalendarMapping(const Date& today, int64_t stampSeconds);

    std::optional<std::string> itemText(const EventRecord& event, std::string_view uid) override;
    MappedItem eventOf(std::string_view itemText) override;

private:
    Date m_today;
    int64_t m_stamp;
    std::unique_ptr<EventTable> m_one;  // the table of one event that the export is given
};

}  // namespace kestal
