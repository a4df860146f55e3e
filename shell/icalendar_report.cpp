// The iCalendar import's report; see icalendar_report.h.
#include "shell/icalendar_report.h"

namespace kestal {

std::string importCountsText(const ICalendarImport& calendar) {
    // Counts the events in the calendar, not what was appended to a database, so the text needs no
    // open database.
    const size_t imported = calendar.events.size();
    return std::to_string(imported) + (imported == 1 ? " event" : " events") + " imported, " +
           std::to_string(calendar.skipped.size()) + " skipped.";
}

std::string importReportText(const ICalendarImport& calendar, const DateFormat& format) {
    std::string text;
    for (const ImportedEvent& e : calendar.events) {
        text += "imported  " + listLine(e.record, format);
        for (size_t i = 0; i < e.notes.size(); ++i) {
            // The first note opens the bracket and later ones follow a semicolon: notes "a" and
            // "b" give "  (a; b)". The line end below closes the bracket only if a note opened it.
            text += (i == 0 ? "  (" : "; ") + e.notes[i];
        }
        text += e.notes.empty() ? "\n" : ")\n";
    }
    for (const SkippedEvent& s : calendar.skipped) {
        text += "skipped   \"" + s.summary + "\": " + s.reason + '\n';
    }
    return text + importCountsText(calendar) + '\n';
}

}  // namespace kestal
