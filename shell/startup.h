// The interactive start and the two ways out of the main window. The main window's program
// tells a boot start from an interactive one with isBootOption() (shell/settings.h), calls
// runInteractiveStartup() once before it creates the window, handleCloseRequest() when the
// frame's close button or the system menu's Close is used, and exitCommand() for "E~xit" (F3).
//
// Start-up takes today's date, keeps the first argument, reads the settings and loads the
// event file the profile (or the argument) names, then removes the expired once-off events and,
// when that removed any or the file is of an older version, saves the file again in the current
// format; a start with nothing to remove writes nothing. When the load failed, the expiry and its save
// are skipped and the user is told: saving then would replace the file that did not load (or
// make up one that did not exist) with whatever the tables hold. The same holds when bytes
// after the file's end were not read, and when another Kestal process held the file's lock
// for the whole wait.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "core/report.h"
#include "core/text_output.h"
#include "shell/app_state.h"
#include "shell/file_commands.h"
#include "shell/national_format.h"
#include "shell/profile.h"
#include "shell/settings.h"

namespace kestal {

constexpr size_t kCommandArgumentWidth = 20;

constexpr std::string_view kExpirySkippedText =
    "The event file did not load, so expired events were not removed and the file was not saved again.";

// The first argument padded with blanks to 20 characters; 20 blanks when there is none. A
// longer argument (a file name with its folders) is kept whole rather than cut to a name that
// would name another file.
std::string makeCommandArgument(std::optional<std::string_view> firstArgument);

// What start-up needs from the settings and the list operations.
struct StartupServices {
    // Reads the national date format and the settings, decides dataLocation and loads the
    // event file unless none is named (a failing load reports its own message).
    std::function<SettingsResult(AppState& state, Reporter& reporter)> readSettingsAndLoad;
    // Removes the once-off events that have expired by today and returns how many it removed;
    // start-up saves afterwards when that is any.
    std::function<int(AppState& state, const Date& today, Reporter& reporter)> removeExpiredEvents;
    // Syncs the loaded database with the calendar folder (shell/calendar_sync.h); start-up then
    // loads it again. Empty when the profile names no folder.
    std::function<void(AppState& state, Reporter& reporter)> syncCalendar = {};
};

// The services as the program has them: the settings from the profile (the national date
// settings from the locale when the profile has none), the sync with its "Calendar Folder",
// and the expiry pass, whose removed events go to the saved-events file when the user keeps
// one. Events that file cannot take have their lines on `lostEvents` (standard error), and the
// reporter is told once per pass with their number as the detail.
StartupServices makeStartupServices(const Profile& profile, const NationalSettings& locale, TextOutput& lostEvents);

struct StartupResult {
    Date today;
    bool databaseNamed = false;
    bool expirySkipped = false;  // the load failed, so nothing expired and nothing was saved
    bool busy = false;           // another process held the event file: nothing was saved
    // The tables differ from the file: an event expired, or the file is of an older version. Start-up
    // has saved them, unless its caller saves them later (StartupSave::ByCaller).
    bool tablesChanged = false;
    // The event file's lock, held since before the load; a boot start keeps it to its last save.
    FileLock lock;
};

// Who saves what the start-up's expiry changed: start-up itself, or its caller, which changes
// more (the boot check's program pass) and then saves once.
enum class StartupSave { Now, ByCaller };

// The start-up sequence of an interactive start. Every failure has been shown to the user
// through the reporter; start-up always goes on to the main window.
StartupResult runInteractiveStartup(AppState& state, std::optional<std::string_view> firstArgument, const Clock& clock,
                                    const StartupServices& services, Reporter& reporter,
                                    StartupSave save = StartupSave::Now);

// Saves the tables over the event file in the current format and keeps the written file's identity;
// false, with the file's name and the reason told to the reporter, when the save failed.
bool saveLoadedDatabase(AppState& state, Reporter& reporter);

// The close request of the main window. Returns true when the window is to be dismissed. With
// unsaved changes it asks message 2: Cancel keeps the window open; No closes it without writing
// the exit settings; Yes saves (Save As for an untitled database), then the settings are written.
// A Yes whose save is cancelled or fails keeps the window open. The exit settings are "DOS
// Format Mode", "Save Removed Data", "Save File" and "Text Viewer".
bool handleCloseRequest(FileCommands& commands, Profile& profile);

// The Exit command. Returns true when the program is to end; the exit code is then 0 in the
// state. As the close request, except that No writes the exit settings too.
bool exitCommand(FileCommands& commands, Profile& profile);

}  // namespace kestal
