// The iCalendar commands of the main window and the import's report; see icalendar_commands.h.
#include "shell/icalendar_commands.h"

#include <ctime>

#include "export/icalendar_export.h"

namespace kestal {

std::string importCountsText(const ICalendarImport& calendar) {
    const size_t imported = calendar.events.size();
    return std::to_string(imported) + (imported == 1 ? " event" : " events") + " imported, " +
           std::to_string(calendar.skipped.size()) + " skipped.";
}

namespace {

// "12 events exported to "/home/a/Kestal.ics".", with those that never occur counted after.
std::string exportCountsText(const ICalendarResult& result, std::string_view path) {
    std::string text = std::to_string(result.exported) + (result.exported == 1 ? " event" : " events") +
                       " exported to \"" + std::string(path) + "\".";
    if (result.leftOut > 0) {
        text += " " + std::to_string(result.leftOut) + " left out: they never occur.";
    }
    return text;
}

}  // namespace

std::string importReportText(const ICalendarImport& calendar, const DateFormat& format) {
    std::string text;
    for (const ImportedEvent& e : calendar.events) {
        text += "imported  " + listLine(e.record, format);
        for (size_t i = 0; i < e.notes.size(); ++i) {
            text += (i == 0 ? "  (" : "; ") + e.notes[i];
        }
        text += e.notes.empty() ? "\n" : ")\n";
    }
    for (const SkippedEvent& s : calendar.skipped) {
        text += "skipped   \"" + s.summary + "\": " + s.reason + '\n';
    }
    return text + importCountsText(calendar) + '\n';
}

ICalendarCommands::ICalendarCommands(AppState& state, FileCommandUser& user, DatabaseView& view,
                                     std::function<Date()> today)
    : m_state(state), m_user(user), m_view(view), m_today(std::move(today)) {}

bool ICalendarCommands::exportCalendar() {
    const std::optional<std::string> chosen =
        m_user.chooseSaveFile({"Export to iCalendar Format", "Export", std::string(kDefaultICalendarFileName), "ics"});
    if (!chosen || chosen->empty()) {
        return false;
    }
    // An export is not a save: the current file, the profile and unsavedChanges stay.
    const ICalendarResult result =
        exportICalendar(*chosen, m_state.database.events, m_today(), static_cast<int64_t>(std::time(nullptr)));
    if (!result.write) {
        m_user.showBox(describeError("Cannot export to \"" + *chosen + "\": " + result.write.error));
        return false;
    }
    BoxDescription box = describeError(exportCountsText(result, *chosen));
    box.style.icon = MessageIcon::Information;
    m_user.showBox(box);
    return true;
}

bool ICalendarCommands::importCalendar() {
    const std::optional<std::string> chosen = m_user.chooseOpenFile({"Import iCalendar", "Import", "*.ics"});
    if (!chosen || chosen->empty()) {
        return false;
    }
    ICalendarImport calendar = readICalendarFile(*chosen, ImportOptions{m_today()});
    if (!calendar.error.empty()) {
        m_user.showBox(describeError(calendar.error));
        return false;
    }
    const int appended = appendImported(calendar, m_state.database.events);
    if (appended > 0) {
        m_state.unsavedChanges = true;
        m_view.refreshEventList();
        m_view.setEventsMenuEnabled(true);
        m_view.setWaitingItemsEnabled(true);
    }
    BoxDescription box = describeError(importCountsText(calendar));
    box.style.icon = calendar.skipped.empty() ? MessageIcon::Information : MessageIcon::Warning;
    if (calendar.skipped.empty()) {
        m_user.showBox(box);
    } else {
        m_user.showReport(box, importReportText(calendar, m_state.dateFormat));
    }
    return appended > 0;
}

}  // namespace kestal
