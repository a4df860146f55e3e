// The iCalendar export and import as the main window runs them (the import's report is in
// icalendar_report.h). The export writes the calendar to a file the user chooses, says so, and
// changes nothing else; the import appends the events of a calendar file to the open database,
// sets unsavedChanges, refills the main list and reports what did not come over in a scrollable
// box. The calendar file is read by the iCalendar helper program in a child
// process (shell/icalendar_transfer.h), with a time limit and a Cancel button: a file that
// crashes or freezes the parser ends the child, never the window, and the import is then
// refused with its reason while the window keeps its unsaved changes.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "core/date_format.h"
#include "import/icalendar_import.h"
#include "shell/file_commands.h"
#include "shell/icalendar_report.h"

namespace kestal {

// How long the helper may take to read a calendar before the import is refused.
constexpr std::chrono::seconds kImportTimeLimit{30};

class ICalendarCommands {
public:
    // today: the day the export anchors undated events to and the import judges expiry by.
    // helper: the iCalendar helper program that reads the calendar files to import.
    ICalendarCommands(AppState& state, FileCommandUser& user, DatabaseView& view, std::function<Date()> today,
                      std::string helper, std::chrono::milliseconds timeLimit = kImportTimeLimit);

    // The save dialog "Export to iCalendar Format" (".ics" added to a name without an
    // extension), then a box that says how many events went to which file; true when the file
    // was written.
    bool exportCalendar();
    // The open dialog for .ics files, then the import; true when events were appended.
    bool importCalendar();

private:
    // What the helper read from the file; std::nullopt (after a box that says why, unless the
    // user cancelled) when it could not.
    std::optional<ICalendarImport> readThroughHelper(const std::string& path);

    AppState& m_state;
    FileCommandUser& m_user;
    DatabaseView& m_view;
    std::function<Date()> m_today;
    std::string m_helper;
    std::chrono::milliseconds m_timeLimit;
};

}  // namespace kestal
