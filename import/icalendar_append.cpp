// Appending what an import read to the event table (icalendar_import.h), apart from the parser
// so that kestal-cli, which reads some calendars without it, appends the same way.
#include "import/icalendar_import.h"

#include <string>

namespace kestal {

int appendImported(ICalendarImport& calendar, EventTable& table) {
    int appended = 0;
    for (const ImportedEvent& e : calendar.events) {
        if (table.full()) {
            calendar.skipped.push_back(
                {e.summary, "no room: the database holds " + std::to_string(kMaxEvents) + " events"});
            continue;
        }
        table.slots[size_t(table.eventCount)] = e.record;
        ++table.eventCount;
        ++appended;
    }
    calendar.events.resize(size_t(appended));
    return appended;
}

}  // namespace kestal
