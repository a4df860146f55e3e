// The sync while the user works: with the profile's "Calendar Folder" set, every start that
// loads the database (the main window's, the boot start's before its check looks for waiting
// events) and every save of the main window syncs the database with the folder, so that an
// appointment typed into the phone in the morning is in the evening's reminders. The sync runs
// as its own process (the iCalendar helper's "sync FILE FOLDER", the same as kestal-cli sync),
// so libical never runs in the window's process; it takes the database's lock itself, so it is
// run while this process holds none. A sync that fails is told once per run of the program, and
// never stops the save or the reminders: they go on with the database as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/report.h"
#include "shell/profile.h"

namespace kestal {

// The helper program that runs the sync, found as programHelperFile finds it.
constexpr std::string_view kCalendarSyncProgram = "kestal-icalendar";

// The profile's "Calendar Folder" under [Kestal]; std::nullopt when missing or empty.
std::optional<std::string> profileCalendarFolder(const Profile& profile);

struct CalendarSyncRun {
    int status = 0;                // the sync's exit status; -1 when it could not be started or ended by a signal
    std::string output;            // what it printed on standard error: what went wrong
    bool databaseChanged = false;  // the database on disk is no longer the file it was before
};

// Runs `program sync DATABASE FOLDER` and waits for it to end.
CalendarSyncRun runCalendarSync(const std::string& program, const std::string& database, const std::string& folder);

// Syncs the database with the profile's folder, when one is set, through `program` (empty: the
// installed helper); the first failure of a run is told to the reporter, with what the sync said
// as its detail, and `failureShown` set. Returns true when the sync changed the database on disk
// (to be loaded again).
bool syncWithCalendarFolder(const Profile& profile, const std::string& database, bool& failureShown, Reporter& reporter,
                            const std::string& program = {});

// The text of the failure's box.
std::string calendarSyncFailedText(std::string_view folder);

}  // namespace kestal
