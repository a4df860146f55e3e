// kestal-cli sync, the whole merge, in the iCalendar helper program (see sync_commands.h). The
// database is held under its lock from the load to the end; it is saved first, then the folder
// is changed item by item, then the state is written, so that a sync cut short at any point is
// finished by the next one (sync/merge.h).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "cli/sync_commands.h"
#include "core/event_file.h"
#include "reminders/saved_events.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "sync/calendar_folder.h"
#include "sync/folder_changes.h"
#include "sync/icalendar_mapping.h"
#include "sync/merge.h"
#include "sync/sync_identity.h"
#include "sync/sync_state.h"

namespace kestal::cli {
namespace {

// The version byte of an event file; 0 when it cannot be read.
int fileVersion(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return 0;
    }
    unsigned char head[2] = {0, 0};
    const size_t n = std::fread(head, 1, 2, f);
    std::fclose(f);
    // The file must begin with 'U' followed by the version byte: 'U', 10 gives 10. A shorter file
    // or another first byte gives 0, which the caller treats as unknown and leaves to the normal
    // load to judge.
    return n == 2 && head[0] == 'U' ? head[1] : 0;
}

bool missing(const std::string& path) {
    struct stat info {};
    // lstat makes a dangling symbolic link count as present, and errors other than ENOENT, such as
    // a forbidden directory, do too. Otherwise runSync would start a new, empty database for a
    // file that is merely out of reach.
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

int runSync(Context& context, Arguments& args) {
    const std::optional<SyncArguments> sync = syncArguments(context, args);
    if (!sync) {
        return kExitUsage;
    }
    const std::string& file = sync->file;
    const Profile profile(Profile::defaultPath());
    if (profile.queryInt(kProfileApplication, kDosFormatModeKey, 0) == 1) {
        context.err << context.program << ": DOS Format Mode is on, and the program's saves in the DOS format drop "
                    << "what the sync keeps with each event; switch it off in the Options dialog to sync\n";
        return kExitLoadFailed;
    }
    // Declared at function level so that it lives until every return below. It is taken before the
    // test for a missing file, so that the test, the load and the save all happen under the one
    // lock.
    FileLock lock;
    if (!lockForCommand(context, file, lock)) {
        return kExitBusy;
    }
    auto database = newZeroedTable<EventDatabase>();
    const bool create = missing(file);
    if (create) {
        setNewDatabaseInfo(database->info);
    } else {
        if (const int version = fileVersion(file); version != 0 && version != kCurrentFileVersion) {
            context.err << context.program << ": " << file << " is an event file of version " << version
                        << ", which has no room for the sync's event identities; 'kestal-cli convert " << file
                        << " NEW.CAL --version 10' writes one that has\n";
            return kExitLoadFailed;
        }
        const LoadDetails load = loadForCommand(context, file, *database, OpenMode::ReadWrite);
        // A partly loaded database is refused, because merging it would make the unread events
        // look deleted and saving it would drop them.
        if (load.result < 0 || !loadedWhole(context, file, load)) {
            return kExitLoadFailed;
        }
    }

    const std::string statePath = syncStatePath(file);
    SyncState previous;
    std::string problem;
    const StateRead stateRead = readSyncState(statePath, previous, problem);
    // A damaged state does not end the sync; the merge goes on, matching events as the message
    // says.
    if (stateRead == StateRead::Damaged) {
        context.err << context.program << ": " << problem << "; the events are matched by their UIDs and content\n";
    }
    // Taken before the folder and entries of `previous` are altered below, so that it still
    // describes the state as it was read. It is handed to writeSyncState at the end, next to the
    // new state.
    const std::string previousText = stateRead == StateRead::Read ? syncStateText(previous) : std::string();
    if (stateRead == StateRead::Read && previous.folder != sync->folder) {
        previous.entries.clear();  // the state of another folder tells nothing of this one
    }
    previous.folder = sync->folder;

    FolderListing folder = listCalendarFolder(sync->folder);
    if (!folder.exists) {
        // This has to follow the clearing of the entries above. Entries still present here mean
        // that this same folder was synced before and has vanished, so the run stops. A first
        // sync, or a change to a new folder, has no entries and gets its folder created instead.
        if (!previous.entries.empty()) {
            context.err << context.program << ": the folder " << sync->folder
                        << " is gone; nothing was changed (a folder that is not mounted would delete every event)\n";
            return kExitNotFound;
        }
        std::error_code error;
        std::filesystem::create_directories(sync->folder, error);
        if (error) {
            context.err << context.program << ": cannot make the folder " << sync->folder << ": " << error.message()
                        << '\n';
            return kExitSaveFailed;
        }
    } else if (!folder.error.empty()) {
        context.err << context.program << ": cannot read the folder " << sync->folder << ": " << folder.error << '\n';
        return kExitLoadFailed;
    }

    // Only the fields needed for the saved events are filled in; the rest keep their defaults.
    AppSettings settings;
    settings.dataLocation = file;
    settings.saveRemovedData = static_cast<int16_t>(profile.queryInt(kProfileApplication, kSaveRemovedDataKey, 0));
    settings.saveFile = profile.queryString(kProfileApplication, kSaveFileKey).value_or(std::string(kDefaultSaveFile));
    SavedEventsRun savedEvents(settings.saveRemovedData, savedEventsPath(settings), context.format, context.err);
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    ICalendarMapping mapping(context.clock.today(), static_cast<int64_t>(std::time(nullptr)));
    // Items are read one at a time when the merge asks for them, so the listing alone need not
    // hold their contents.
    const ItemReader read = [&](const std::string& href, std::string& error) {
        return readFolderItem(sync->folder, href, error);
    };
    // The merge works on the loaded events in place: the same `database` is saved and counted
    // afterwards.
    SyncInput input{database->events, undelete, listChanged,    savedEvents, folder.entries,   read,
                    previous,         mapping,  context.format, randomUuid,  sync->forceDelete};
    SyncOutcome outcome = mergeSync(input);
    for (const std::string& line : outcome.report) {
        context.out << line << '\n';
    }
    for (const std::string& line : outcome.problems) {
        context.err << context.program << ": " << line << '\n';
    }
    // A refused merge leaves here before the save, the folder changes and the state, so none of
    // these three is written. The reasons have already been printed with the problems.
    if (outcome.refused) {
        return kExitNotFound;
    }
    // `create` forces a save even when the merge brought no event in, so that a new database
    // exists on disk afterwards. If the save fails, the folder and the state are left untouched,
    // and the next run starts from the same point.
    if ((outcome.databaseChanged || create) && !saveForCommand(context, file, *database, kCurrentFileVersion)) {
        return kExitSaveFailed;
    }
    // Failures here do not stop the run at once: the state is still written, and only then does
    // the failure status go out.
    const std::vector<std::string> failures = applyFolderChanges(sync->folder, outcome);
    for (const std::string& line : failures) {
        context.err << context.program << ": " << line << '\n';
    }
    bool written = false;
    if (const WriteResult state = writeSyncState(statePath, outcome.state, previousText, written); !state) {
        context.err << context.program << ": cannot write " << statePath << ": " << state.error << '\n';
        return kExitSaveFailed;
    }
    if (!failures.empty()) {
        return kExitSaveFailed;
    }
    // Checked last, so a failed folder change or state write takes precedence in the exit status.
    if (savedEvents.failures() > 0) {
        return kExitSavedEventsFailed;
    }
    // Only whether this is zero matters, so a changed database counts as one however many events
    // changed. With no folder changes, an unchanged database and no state written, 20 events give
    // "In sync: 20 events, nothing to do."; one conflict with changes gives "In sync: 20 events, 1
    // changed on both sides."
    const size_t changes = outcome.changes.size() + (outcome.databaseChanged ? 1 : 0);
    context.out << (outcome.problems.empty() ? "In sync: " : "Synced, but not all: ")
                << syncedEventsText(database->events.eventCount) << (changes == 0 && !written ? ", nothing to do" : "")
                << (outcome.conflicts > 0 ? ", " + std::to_string(outcome.conflicts) + " changed on both sides" : "")
                << ".\n";
    // Problems with single events did not stop the rest from being synced and saved; the status
    // still tells scripts that something was left out.
    return outcome.problems.empty() ? kExitOk : kExitNotFound;
}

}  // namespace kestal::cli
