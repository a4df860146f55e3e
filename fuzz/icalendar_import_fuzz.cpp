// Any bytes at all given as an iCalendar file: the import must give a result without crashing,
// hanging or leaking, every event it takes must be a record the program can hold, and
// appending never fills the table past its last slot. A text that kestal-cli answers without
// the parser, as holding nothing to import, must be one the parser reads as nothing, and no start
// of it may look otherwise.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "import/icalendar_import.h"
#include "import/icalendar_nothing_to_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestal;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool nothingToImport = holdsNothingToImport(text) && icalendarRefusal(text).empty();
    // kestal-cli looks at a file's start first: no start of such a text may turn it away.
    if (holdsNothingToImport(text) && !mayHoldNothingToImport(text.substr(0, size / 2))) {
        std::abort();
    }
    for (const bool firstOnly : {false, true}) {
        ICalendarImport calendar = readICalendar(text, ImportOptions{Date{22, 12, 2026}, firstOnly});
        if (!calendar.error.empty() && (!calendar.events.empty() || !calendar.skipped.empty())) {
            std::abort();
        }
        if (nothingToImport && (!calendar.error.empty() || !calendar.events.empty() || !calendar.skipped.empty())) {
            std::abort();
        }
        for (const ImportedEvent& e : calendar.events) {
            const EventRecord& r = e.record;
            if (r.duration < 1 || r.duration > 99 || r.warningDays < 0 || r.warningDays > 99 || r.startHour < 0 ||
                r.startHour > 12 || r.endHour < 0 || r.endHour > 12 || r.startMinute < 0 || r.startMinute > 59 ||
                r.description[r.description.size() - 1] != '\0' || r.customType[r.customType.size() - 1] != '\0' ||
                (r.period == 'R' && (r.recurDays < 1 || r.recurDays > 9999))) {
                std::abort();
            }
        }
        auto table = std::make_unique<EventTable>();
        table->eventCount = kMaxEvents - 2;
        appendImported(calendar, *table);
        if (table->eventCount > kMaxEvents) {
            std::abort();
        }
    }
    return 0;
}
