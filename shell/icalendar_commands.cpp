// The iCalendar commands of the main window; see icalendar_commands.h.
#include "shell/icalendar_commands.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#include "export/icalendar_export.h"
#include "shell/helper_process.h"
#include "shell/icalendar_report.h"
#include "shell/icalendar_transfer.h"

namespace kestal {

namespace {

// "12 events exported to "/home/a/Kestal.ics".", with those that never occur counted after.
std::string exportCountsText(const ICalendarResult& result, std::string_view path) {
    // The singular is used for exactly 1, so 0 gives "0 events" and 1 gives "1 event".
    std::string text = std::to_string(result.exported) + (result.exported == 1 ? " event" : " events") +
                       " exported to \"" + std::string(path) + "\".";
    if (result.leftOut > 0) {
        text += " " + std::to_string(result.leftOut) + " left out: they never occur.";
    }
    return text;
}

}  // namespace

// The state, the user and the view are kept by reference and must outlive this object; the clock
// function and the helper's path are owned.
ICalendarCommands::ICalendarCommands(AppState& state, FileCommandUser& user, DatabaseView& view,
                                     std::function<Date()> today, std::string helper,
                                     std::chrono::milliseconds timeLimit)
    : m_state(state),
      m_user(user),
      m_view(view),
      m_today(std::move(today)),
      m_helper(std::move(helper)),
      m_timeLimit(timeLimit) {}

bool ICalendarCommands::exportCalendar() {
    const std::optional<std::string> chosen =
        m_user.chooseSaveFile({"Export to iCalendar Format", "Export", std::string(kDefaultICalendarFileName), "ics"});
    // A dismissed dialog and an empty name both end the command without a box.
    if (!chosen || chosen->empty()) {
        return false;
    }
    // An export is not a save: the current file, the profile and unsavedChanges stay.
    if (reachesOpenDatabase(m_state, *chosen)) {
        m_user.showBox(describeError(exportOverDatabaseText(*chosen)));
        return false;
    }
    // The day comes from the replaceable m_today, but the time passed last is read from the system
    // clock, so a fixed m_today does not fix that value.
    const ICalendarResult result =
        exportICalendar(*chosen, m_state.database.events, m_today(), static_cast<int64_t>(std::time(nullptr)));
    if (!result.write) {
        m_user.showBox(describeError("Cannot export to \"" + *chosen + "\": " + result.write.error));
        return false;
    }
    // describeError supplies the caption and the Ok button; the icon is then replaced so that a
    // success does not look like an error.
    BoxDescription box = describeError(exportCountsText(result, *chosen));
    box.style.icon = MessageIcon::Information;
    m_user.showBox(box);
    return true;
}

// Starts the helper, polls it from inside the user's wait loop, then decodes all it wrote in one
// go. Nothing here touches the open database, so each early return leaves it as it was.
std::optional<ICalendarImport> ICalendarCommands::readThroughHelper(const std::string& path) {
    const Date today = m_today();
    char date[32];
    // Zero-padded to the fixed form year-month-day: 7 March 2025 becomes "2025-03-07".
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
    const std::string refused = "Cannot import \"" + path + "\": the iCalendar helper program ";
    HelperProcess child;
    if (!child.start({m_helper, "read", "ics", path, "--date", date})) {
        m_user.showBox(describeError(refused + "\"" + m_helper + "\" cannot be started (" + child.startError() +
                                     "). Nothing was imported."));
        return std::nullopt;
    }
    // The steady clock keeps the limit true when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + m_timeLimit;
    bool timedOut = false;
    // The callback returns true both when the child has ended and when time is up, so that either
    // ends the wait; timedOut tells the two apart afterwards. A false result of the wait is the
    // user's cancel.
    const bool waited = m_user.waitWithCancel("Importing \"" + path + "\"...", [&] {
        // Polled before the deadline is looked at, so a child that has finished counts as finished
        // even if the limit has just passed. The short wait lets control return to the window
        // often.
        if (child.poll(std::chrono::milliseconds(10))) {
            return true;
        }
        timedOut = std::chrono::steady_clock::now() >= deadline;
        return timedOut;
    });
    if (!waited || timedOut) {
        // Killed before the box opens, so the helper does not run on while the user reads the
        // message. A cancel gets no box.
        child.kill();
        if (timedOut) {
            char seconds[32];
            // %g drops needless zeros: 30000 ms gives "30" and 1500 ms gives "1.5".
            std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(m_timeLimit.count()) / 1000.0);
            m_user.showBox(describeError(refused + "took longer than " + seconds +
                                         " seconds to read it, and was stopped. Nothing was imported."));
        }
        return std::nullopt;
    }
    std::optional<ICalendarImport> calendar = decodeImportTransfer(child.output());
    // A negative exit status means that the child did not exit by itself. It is refused even if
    // its output decodes, because output cut exactly between two fields still does. A nonzero exit
    // with a whole transfer passes, and importCalendar then looks at the error text it may carry.
    if (!calendar || child.exitStatus() < 0) {
        std::string why = child.endText();
        std::string errors = child.errors();
        // Trailing line ends would split the sentence built below. The cast is needed because
        // isspace is undefined for negative char values.
        while (!errors.empty() && std::isspace(static_cast<unsigned char>(errors.back()))) {
            errors.pop_back();
        }
        if (!errors.empty()) {
            why += ": " + errors;
        }
        m_user.showBox(describeError(refused + why + ". Nothing was imported."));
        return std::nullopt;
    }
    return calendar;
}

bool ICalendarCommands::importCalendar() {
    const std::optional<std::string> chosen = m_user.chooseOpenFile({"Import iCalendar", "Import", "*.ics"});
    if (!chosen || chosen->empty()) {
        return false;
    }
    std::optional<ICalendarImport> read = readThroughHelper(*chosen);
    if (!read) {
        return false;
    }
    ICalendarImport& calendar = *read;
    // Here the helper worked but refused the calendar as a whole, with its own reason; this must
    // be checked before anything is appended.
    if (!calendar.error.empty()) {
        m_user.showBox(describeError(calendar.error));
        return false;
    }
    const int appended = appendImported(calendar, m_state.database.events);
    // A calendar that adds nothing leaves unsavedChanges alone, so the user is not asked to save
    // an unchanged database.
    if (appended > 0) {
        m_state.unsavedChanges = true;
        m_view.refreshEventList();
        m_view.setEventsMenuEnabled(true);
        m_view.setWaitingItemsEnabled(true);
    }
    BoxDescription box = describeError(importCountsText(calendar));
    // One skipped entry is enough to turn the box into a warning and to show the full report
    // instead of the counts alone.
    box.style.icon = calendar.skipped.empty() ? MessageIcon::Information : MessageIcon::Warning;
    if (calendar.skipped.empty()) {
        m_user.showBox(box);
    } else {
        m_user.showReport(box, importReportText(calendar, m_state.dateFormat));
    }
    return appended > 0;
}

}  // namespace kestal
