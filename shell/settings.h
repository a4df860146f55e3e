// The settings the program keeps in the user profile: reading them at start-up (the date format,
// AppSettings and the event file to load), writing them at exit, from the Options dialog and from
// "Save Window ~Position", and the main window's stored position. Also how the first
// command-line argument is told apart: the boot option, another option, or an event file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "core/date_format.h"
#include "core/file_lock.h"
#include "core/report.h"
#include "reminders/saved_events.h"
#include "shell/app_state.h"
#include "shell/national_format.h"
#include "shell/profile.h"

namespace kestal {

// The keys under [Kestal].
constexpr std::string_view kDataLocationKey = "Data Location";
constexpr std::string_view kDosFormatModeKey = "DOS Format Mode";
constexpr std::string_view kSaveRemovedDataKey = "Save Removed Data";
constexpr std::string_view kSaveFileKey = "Save File";
constexpr std::string_view kTextViewerKey = "Text Viewer";
constexpr std::string_view kMainWindowXPosKey = "Main Window XPos";
constexpr std::string_view kMainWindowYPosKey = "Main Window YPos";
constexpr std::string_view kMainWindowHeightKey = "Main Window Height";
constexpr std::string_view kMainWindowWidthKey = "Main Window Width";
// Our own key beside the four: "1" when the main window was maximised; the four keep the
// position and size it returns to.
constexpr std::string_view kMainWindowMaximizedKey = "Main Window Maximized";
constexpr std::string_view kLastBootKey = "LastBoot";
// Our own key: the calendar folder (one iCalendar file per event) that the database is synced with.
constexpr std::string_view kCalendarFolderKey = "Calendar Folder";
// How and when the boot check reminds (reminder_settings.h).
constexpr std::string_view kDailyCheckTimeKey = "Daily Check Time";
constexpr std::string_view kRemindWithKey = "Remind With";
constexpr std::string_view kSnoozeMinutesKey = "Snooze Minutes";
// The alerts' lead before a timed event's start, in minutes; 0 switches them off.
constexpr std::string_view kAlertMinutesKey = "Alert Minutes";
constexpr std::string_view kReminderSnoozedKey = "Reminder Snoozed";
// The keys under [PM_National].
constexpr std::string_view kDateSeparatorKey = "sDate";
constexpr std::string_view kDateOrderKey = "iDate";

constexpr std::string_view kUnknownDatabase = "UNKNOWN.CAL";

// Told, with the profile's name and the reason as its detail, when the profile exists but
// cannot be read: every setting then has its default, and the profile is never written over.
constexpr std::string_view kProfileUnreadableText =
    "The profile cannot be read, so its settings are not used and it is not written.";
constexpr std::string_view kDefaultTextViewer = "E.EXE";

// The longest event file name the program opens. A longer one is refused, never cut: a cut
// path names another file.
constexpr size_t kDataLocationLimit = 259;
constexpr std::string_view kDataLocationTooLong = "The event file name is longer than 259 characters.";

// An option is a slash and a word without another slash ("/B", "/bf", "/X"); anything else
// that starts with a slash is an absolute path.
bool isOption(std::string_view argument);
// "/B" or "/b" and whatever follows: a start that shows no main window.
bool isBootOption(std::string_view argument);
// A boot option whose third character is F or f: the boot check runs on every such start.
bool isForcedBootOption(std::string_view argument);
// The argument names the event file: it is neither empty, nor an option, nor begins with a blank.
bool argumentNamesFile(std::string_view argument);

// "iDate" and "sDate", each from [PM_National] when the profile has it, else from the locale.
NationalSettings readNationalSettings(const Profile& profile, const NationalSettings& locale);

// The profile's "Data Location"; std::nullopt when the key is missing or empty, which names no
// file.
std::optional<std::string> profileDataLocation(const Profile& profile);

struct SettingsResult {
    bool databaseNamed = false;  // false: dataLocation is "UNKNOWN.CAL" and nothing was loaded
    int16_t loadResult = 0;      // the event file's load result when one was loaded
    // The event file's lock, held from before the load (see core/file_lock.h): whoever saves
    // the tables keeps it until the save is done.
    FileLock lock;
    // Another process held the lock for the whole wait: the file was loaded to be shown, and
    // must not be saved over.
    bool busy = false;
    // The load read the file to its end (no bytes after it were left unread).
    bool readWhole = true;
    // The loaded file's version: a file of an older version is saved again in the current one.
    int fileVersion = 0;
    // The tables hold the whole file and no other process has it: saving them over it loses
    // nothing.
    bool whole() const { return databaseNamed && loadResult >= 0 && readWhole && !busy; }
};

// Reads the settings in the program's order: says so when the profile cannot be read, resets the counts, the date
// format, "Save Removed Data", "DOS Format Mode", "Save File" and "Text Viewer" (defaults 0, 0, "OLDEVTS.TXT",
// "E.EXE"), then the event file: the first argument when it names one (without its trailing
// blanks; the profile is not consulted), else "Data Location". When neither names a file
// (or the name is longer than 259 characters, which is reported) dataLocation becomes
// "UNKNOWN.CAL" and nothing is loaded. Otherwise the file's lock is taken and the file is
// loaded; a load error, or a lock another process holds, goes to the reporter. The state keeps
// the file's identity and whether the load was whole.
SettingsResult readSettings(AppState& state, const Profile& profile, const NationalSettings& locale,
                            Reporter& reporter);

// "DOS Format Mode", "Save Removed Data", "Save File" and "Text Viewer", in that order.
// The program does not report a failed write of these keys; the first failure is returned.
WriteResult writeExitSettings(const AppSettings& settings, Profile& profile);

// What the Options dialog stores: "Save Removed Data", "Save File" and "Text Viewer".
WriteResult writeOptionSettings(const AppSettings& settings, Profile& profile);

WriteResult writeDataLocation(Profile& profile, std::string_view path);

// Why an event file cannot be opened for reading: the system's reason ("No such file or
// directory"), or "it is not a regular file"; std::nullopt when it can be.
std::optional<std::string> eventFileUnopenable(const std::string& path);

// The main frame's position and size, in the window system's coordinates.
struct WindowPosition {
    int16_t x = 0;
    int16_t y = 0;
    int16_t height = 0;
    int16_t width = 0;
    bool maximized = false;
};

// The stored position: each key on its own, its first four characters read as an integer;
// a missing key leaves the window's own value (std::nullopt).
struct StoredWindowPosition {
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> height;
    std::optional<int> width;
    bool maximized = false;
};

StoredWindowPosition readWindowPosition(const Profile& profile);

// Where the saved-events file is written: "Save File" as it stands when it names a full path;
// a relative name lies in the database's folder ("OLDEVTS.TXT" beside /home/a/events.CAL is
// /home/a/OLDEVTS.TXT), so that it no longer depends on the folder the program started in.
// The profile keeps the name as the user gave it.
std::string savedEventsPath(const AppSettings& settings);

// The databases opened last, most recent first, kept under keys of our own ("Recent Database 1"
// to "Recent Database 4" under "Kestal"); missing and empty keys are left out.
constexpr int kRecentDatabaseCount = 4;
std::vector<std::string> readRecentDatabases(const Profile& profile);
// Puts path first in the list, drops it from further down, and keeps the first four.
WriteResult noteRecentDatabase(Profile& profile, std::string_view path);

// "Save Window ~Position": the exit settings, then the four "Main Window" keys.
WriteResult writeWindowPosition(const AppSettings& settings, const WindowPosition& position, Profile& profile);

}  // namespace kestal
