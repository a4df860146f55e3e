// Reading and writing the settings in the user profile; see settings.h.
#include "shell/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "core/event_file.h"

namespace kestal {
namespace {

// The stored window values are read into a 5-byte buffer: four characters and the NUL.
constexpr size_t kWindowValueWidth = 4;

std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The keys under [Kestal] in one write of the profile (none when it holds them all already).
WriteResult writeAll(Profile& profile, std::initializer_list<std::pair<std::string_view, std::string>> keys) {
    std::vector<Profile::ProfileValue> values;
    for (const auto& [key, value] : keys) {
        values.push_back({key, value});
    }
    return profile.writeStrings(kProfileApplication, values);
}

// The cut to four characters comes before the conversion, so "12345" is read as 1234 and the minus
// sign of "-1234" uses up one place, giving -123.
std::optional<int> readWindowValue(const Profile& profile, std::string_view key) {
    const auto text = profile.queryString(kProfileApplication, key);
    if (!text) {
        return std::nullopt;
    }
    return profileInteger(std::string_view(*text).substr(0, kWindowValueWidth));
}

}  // namespace

// The search for a second slash starts at index 1, past the leading one. "/X" is an option,
// "/home/a.CAL" is not, and a lone "/" is too short to be one.
bool isOption(std::string_view argument) {
    return argument.size() >= 2 && argument.front() == '/' && argument.find('/', 1) == std::string_view::npos;
}

bool isBootOption(std::string_view argument) {
    // isOption has already made sure of two characters, so index 1 exists. The cast is needed
    // because toupper is undefined for negative char values.
    return isOption(argument) && std::toupper(static_cast<unsigned char>(argument[1])) == 'B';
}

bool isForcedBootOption(std::string_view argument) {
    // The length is tested before the third character is read, so a plain "/B" is turned down
    // without reading past its end.
    return isBootOption(argument) && argument.size() >= 3 &&
           std::toupper(static_cast<unsigned char>(argument[2])) == 'F';
}

// A missing argument arrives from makeCommandArgument as nothing but blanks, which the test of the
// first character rejects. The lone "/" needs its own test because isOption does not accept it.
bool argumentNamesFile(std::string_view argument) {
    return !argument.empty() && argument.front() != ' ' && !isOption(argument) && argument != "/";
}

NationalSettings readNationalSettings(const Profile& profile, const NationalSettings& locale) {
    const Profile::ReadingScope reading(profile);
    // Starting from the locale lets each key override its own field, so a profile with just one of
    // them still gets a usable pair.
    NationalSettings national = locale;
    if (const auto separator = profile.queryString(kNationalApplication, kDateSeparatorKey)) {
        // Only the first character counts; an empty one means the default.
        national.sDate = separator->empty() ? "-" : separator->substr(0, 1);
    }
    national.iDate = profile.queryInt(kNationalApplication, kDateOrderKey, locale.iDate);
    return national;
}

std::optional<std::string> profileDataLocation(const Profile& profile) {
    auto location = profile.queryString(kProfileApplication, kDataLocationKey);
    // An empty value names no file, the same as a missing key.
    if (location && location->empty()) {
        return std::nullopt;
    }
    return location;
}

// The order matters: the tables are emptied before anything can return, the date format is set
// before the load, and the lock is taken before the file is read. An unreadable profile is
// reported but does not stop the start, since a file named on the command line can still be
// loaded.
SettingsResult readSettings(AppState& state, const Profile& profile, const NationalSettings& locale,
                            Reporter& reporter) {
    const Profile::ReadingScope reading(profile);
    if (const auto problem = profile.readProblem()) {
        reporter.error(kProfileUnreadableText, *problem);
    }
    state.dateFormat = DateFormat{0, '-'};
    // The return for an unnamed database comes before any load, so zeroing the counts here is what
    // leaves it without events and programs.
    state.database.events.eventCount = 0;
    state.database.programs.programCount = 0;

    const NationalSettings national = readNationalSettings(profile, locale);
    state.dateFormat = DateFormat::fromNational(national.iDate, national.sDate);

    AppSettings& settings = state.settings;
    settings.saveRemovedData = static_cast<int16_t>(profile.queryInt(kProfileApplication, kSaveRemovedDataKey, 0));
    settings.dosFormatMode = static_cast<int16_t>(profile.queryInt(kProfileApplication, kDosFormatModeKey, 0));
    // The default applies to a missing key only. A stored empty value stays empty, and
    // savedEventsPath hands it on as it is.
    settings.saveFile = profile.queryString(kProfileApplication, kSaveFileKey).value_or(std::string(kDefaultSaveFile));
    settings.textViewer =
        profile.queryString(kProfileApplication, kTextViewerKey).value_or(std::string(kDefaultTextViewer));

    std::string location;
    if (argumentNamesFile(state.commandArgument)) {
        // The argument was padded with blanks to a fixed width, and with them still on it the path
        // would name another file. A blank that really ends the file name is lost too.
        location = withoutTrailingBlanks(state.commandArgument);
    } else {
        location = profileDataLocation(profile).value_or("");
    }
    // A name of 259 characters passes and one of 260 is refused. Clearing it leads into the
    // unnamed case below instead of falling back to the profile's file.
    if (location.size() > kDataLocationLimit) {
        reporter.error(kDataLocationTooLong);
        location.clear();
    }
    if (location.empty()) {
        settings.dataLocation = kUnknownDatabase;
        return {};
    }
    settings.dataLocation = location;
    SettingsResult result;
    result.databaseNamed = true;
    // Locking before the load keeps another process that honours the lock from changing the file
    // between this read and a later save. The lock travels out in the result, so dropping the
    // result releases it.
    result.lock = FileLock::forDatabase(location, kDatabaseLockWait);
    // A busy lock does not end the work: the file is still loaded so that it can be shown, and
    // busy makes whole() false.
    if (result.lock.busy()) {
        result.busy = true;
        reporter.error(result.lock.busyText(location));
    }
    const LoadDetails load = loadEventFileDetailed(location, state.database, reporter);
    result.loadResult = load.result;
    result.readWhole = load.whole();
    result.fileVersion = load.version;
    // Both identities start out the same. After its own save, runInteractiveStartup moves
    // fileOnDisk on to the new file, while loadedFrom keeps the one read here.
    state.fileOnDisk = load.identity;
    state.loadedFrom = load.identity;
    state.partialLoad = !load.whole();
    state.loadProblem = load.whole() ? std::string() : loadProblemText(location, load);
    return result;
}

// The numbers are stored as decimal text, which readSettings gets back through queryInt. A setting
// added here needs its reading there as well.
WriteResult writeExitSettings(const AppSettings& settings, Profile& profile) {
    return writeAll(profile, {{kDosFormatModeKey, std::to_string(settings.dosFormatMode)},
                              {kSaveRemovedDataKey, std::to_string(settings.saveRemovedData)},
                              {kSaveFileKey, settings.saveFile},
                              {kTextViewerKey, settings.textViewer}});
}

WriteResult writeOptionSettings(const AppSettings& settings, Profile& profile) {
    return writeAll(profile, {{kSaveRemovedDataKey, std::to_string(settings.saveRemovedData)},
                              {kSaveFileKey, settings.saveFile},
                              {kTextViewerKey, settings.textViewer}});
}

WriteResult writeDataLocation(Profile& profile, std::string_view path) {
    return profile.writeString(kProfileApplication, kDataLocationKey, path);
}

std::optional<std::string> eventFileUnopenable(const std::string& path) {
    // Non-blocking, so that a named pipe given as the file does not hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // errno is read at once, before another call can change it.
        return std::string(std::strerror(errno));
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so the answer is about the very file that was
    // opened. A directory opens for reading without error and is turned down here, as is a file
    // whose fstat fails.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? std::nullopt : std::optional<std::string>("it is not a regular file");
}

StoredWindowPosition readWindowPosition(const Profile& profile) {
    const Profile::ReadingScope reading(profile);
    // The values fill the struct by position, so height has to come before width. Each is read on
    // its own and a missing one does not discard the rest; any maximised value other than 1 counts
    // as false.
    return {readWindowValue(profile, kMainWindowXPosKey), readWindowValue(profile, kMainWindowYPosKey),
            readWindowValue(profile, kMainWindowHeightKey), readWindowValue(profile, kMainWindowWidthKey),
            profile.queryInt(kProfileApplication, kMainWindowMaximizedKey, 0) == 1};
}

WriteResult writeWindowPosition(const AppSettings& settings, const WindowPosition& position, Profile& profile) {
    // The first four entries repeat those of writeExitSettings, so that all nine keys go out in
    // one write. A key added to one list has to be added to the other.
    return writeAll(profile, {{kDosFormatModeKey, std::to_string(settings.dosFormatMode)},
                              {kSaveRemovedDataKey, std::to_string(settings.saveRemovedData)},
                              {kSaveFileKey, settings.saveFile},
                              {kTextViewerKey, settings.textViewer},
                              {kMainWindowXPosKey, std::to_string(position.x)},
                              {kMainWindowYPosKey, std::to_string(position.y)},
                              {kMainWindowHeightKey, std::to_string(position.height)},
                              {kMainWindowWidthKey, std::to_string(position.width)},
                              {kMainWindowMaximizedKey, position.maximized ? "1" : "0"}});
}

std::string savedEventsPath(const AppSettings& settings) {
    const std::filesystem::path name(settings.saveFile);
    if (name.empty() || name.is_absolute()) {
        return settings.saveFile;
    }
    std::error_code error;
    // A relative database name, "UNKNOWN.CAL" included, is taken from the current folder. The
    // error code keeps a failure from throwing.
    const std::filesystem::path database = std::filesystem::absolute(settings.dataLocation, error);
    // If the current folder cannot be found either, this is an empty path and the name stays
    // relative.
    const std::filesystem::path folder = error ? std::filesystem::current_path(error) : database.parent_path();
    // Normalising works on the text alone: "../old.TXT" beside /home/a/events.CAL becomes
    // /home/old.TXT, without following symbolic links.
    return (folder / name).lexically_normal().string();
}

namespace {
std::string recentKey(int index) {
    // Indexes count from 0 but the stored names from 1, so index 0 is "Recent Database 1".
    return "Recent Database " + std::to_string(index + 1);
}
}  // namespace

std::vector<std::string> readRecentDatabases(const Profile& profile) {
    const Profile::ReadingScope reading(profile);
    std::vector<std::string> paths;
    for (int i = 0; i < kRecentDatabaseCount; ++i) {
        if (std::optional<std::string> path = profile.queryString(kProfileApplication, recentKey(i));
            path && !path->empty()) {
            // Gaps close up: with only the first and third keys filled the list has two entries,
            // so a position in it need not match the key's number.
            paths.push_back(*path);
        }
    }
    return paths;
}

WriteResult noteRecentDatabase(Profile& profile, std::string_view path) {
    std::vector<std::string> paths = readRecentDatabases(profile);
    // Removing the path before putting it in front avoids a duplicate: opening C with A, B, C, D
    // stored gives C, A, B, D, while a new E gives E, A, B, C. Paths are compared as text, so two
    // spellings of one file are two entries.
    std::erase(paths, std::string(path));
    paths.insert(paths.begin(), std::string(path));
    // The oldest falls off; the slots beyond the list are stored empty.
    paths.resize(kRecentDatabaseCount);
    std::vector<std::string> keys;
    for (int i = 0; i < kRecentDatabaseCount; ++i) {
        keys.push_back(recentKey(i));
    }
    std::vector<Profile::ProfileValue> values;
    // All four keys are written each time, so an empty entry overwrites whatever a slot held
    // before, and readRecentDatabases skips it.
    for (size_t i = 0; i < keys.size(); ++i) {
        values.push_back({keys[i], paths[i]});
    }
    return profile.writeStrings(kProfileApplication, values);
}

}  // namespace kestal
