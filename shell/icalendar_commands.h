// The iCalendar export and import as the main window runs them, and the import's report as
// both the window and the command line show it. The export writes the calendar to a file the
// user chooses, says so, and changes nothing else; the import appends the events of a calendar file to
// the open database, sets unsavedChanges, refills the main list and reports what did not come
// over in a scrollable box.
#pragma once

#include <functional>
#include <string>

#include "core/date_format.h"
#include "import/icalendar_import.h"
#include "shell/file_commands.h"

namespace kestal {

// One line per imported event (its list line and any notes), one per skipped event with its
// summary and reason, and the counts last; lines end with '\n'.
std::string importReportText(const ICalendarImport& calendar, const DateFormat& format);

// "3 events imported, 1 skipped."
std::string importCountsText(const ICalendarImport& calendar);

class ICalendarCommands {
public:
    // today: the day the export anchors undated events to and the import judges expiry by.
    ICalendarCommands(AppState& state, FileCommandUser& user, DatabaseView& view, std::function<Date()> today);

    // The save dialog "Export to iCalendar Format" (".ics" added to a name without an
    // extension), then a box that says how many events went to which file; true when the file
    // was written.
    bool exportCalendar();
    // The open dialog for .ics files, then the import; true when events were appended.
    bool importCalendar();

private:
    AppState& m_state;
    FileCommandUser& m_user;
    DatabaseView& m_view;
    std::function<Date()> m_today;
};

}  // namespace kestal
