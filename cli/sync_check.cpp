// kestal-cli sync, the part in kestal-cli: its arguments, and the quick look that finds the
// database and the folder in sync without reading an item (see sync_commands.h).
#include <sys/stat.h>

#include <filesystem>

#include "cli/sync_commands.h"
#include "core/event_file.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "sync/calendar_folder.h"
#include "sync/merge.h"
#include "sync/sync_state.h"

namespace kestal::cli {
namespace {

// The suffix is tested before the file system, so a database that does not exist yet is still
// recognised by its name. Just the two spellings ".CAL" and ".cal" count: "plan.Cal" is a database
// only if stat finds a regular file there. A directory called "x.cal" is taken for a database as
// well.
bool namesDatabase(const std::string& argument) {
    // The size test keeps the subtraction from wrapping around for arguments shorter than four
    // characters, where substr would throw.
    const std::string_view suffix = argument.size() >= 4 ? std::string_view(argument).substr(argument.size() - 4) : "";
    struct stat info {};
    return suffix == ".CAL" || suffix == ".cal" || (::stat(argument.c_str(), &info) == 0 && S_ISREG(info.st_mode));
}

}  // namespace

std::string syncedEventsText(int count) {
    return std::to_string(count) + (count == 1 ? " event" : " events");
}

std::optional<SyncArguments> syncArguments(Context& context, Arguments& args) {
    SyncArguments result;
    result.forceDelete = args.flag("--force-delete");
    std::optional<std::string> file;
    std::optional<std::string> folder;
    if (args.positionalCount() >= 2) {
        file = args.positional();
        folder = args.positional();
    } else if (args.positionalCount() == 1) {
        std::string only = *args.positional();
        (namesDatabase(only) ? file : folder) = std::move(only);
    }
    if (args.bad()) {
        usageError(context, args.problem());
        return std::nullopt;
    }
    const Profile profile(Profile::defaultPath());
    if (!folder) {
        folder = profile.queryString(kProfileApplication, kCalendarFolderKey);
        if (!folder || folder->empty()) {
            usageError(context, "no FOLDER given, and the profile " + profile.path() + " names no Calendar Folder");
            return std::nullopt;
        }
    }
    if (!file) {
        // The empty argument list makes databaseArgument fall back to the profile; the words the
        // user typed have been consumed above.
        Arguments none({});
        file = databaseArgument(context, none);
        if (!file) {
            return std::nullopt;
        }
    }
    std::error_code ignored;
    result.file = *file;
    // The folder is later compared as plain text with the one in the sync state, so its spelling
    // has to be uniform. From /home/u, "a/../cal/" becomes "/home/u/cal/", and the loop below cuts
    // it to "/home/u/cal". Symbolic links are not resolved, so two routes to one folder count as
    // different folders. The size test in the loop keeps the root "/" from becoming empty.
    result.folder = std::filesystem::absolute(*folder, ignored).lexically_normal().string();
    while (result.folder.size() > 1 && result.folder.back() == '/') {
        result.folder.pop_back();
    }
    return result;
}

int runSyncCheck(Context& context, Arguments& args) {
    const std::optional<SyncArguments> sync = syncArguments(context, args);
    if (!sync) {
        return kExitUsage;
    }
    std::string text;
    std::string problem;
    std::string stateFolder;
    std::vector<SyncEntryView> entries;
    // The order matters: scanning needs the text just read, and stateFolder is filled by the scan.
    // A state recorded for another folder says nothing about this one, so it is handed over like
    // an unreadable state.
    if (readSyncStateText(syncStatePath(sync->file), text, problem) != StateRead::Read ||
        scanSyncState(text, stateFolder, entries) != StateRead::Read || stateFolder != sync->folder) {
        return kExitHandOver;
    }
    const FolderListing folder = listCalendarFolder(sync->folder);
    if (!folder.exists || !folder.error.empty()) {
        return kExitHandOver;
    }
    // The database is loaded last, after the state and the folder have passed, and only for
    // reading; this look writes nothing and takes no lock itself.
    auto database = newZeroedTable<EventDatabase>();
    SilentReporter quiet;
    const LoadDetails load = loadEventFileDetailed(sync->file, *database, quiet, OpenMode::ReadOnly);
    // An event file that loaded only in part cannot prove agreement, so it too goes to the helper.
    if (!load.whole() || !nothingToSync(database->events, folder.entries, entries)) {
        return kExitHandOver;
    }
    context.out << "In sync: " << syncedEventsText(database->events.eventCount) << ", nothing to do.\n";
    return kExitOk;
}

}  // namespace kestal::cli
