// The interactive start, the close request and Exit; see startup.h.
#include "shell/startup.h"

#include <utility>

#include "core/event_file.h"
#include "reminders/expiry.h"
#include "reminders/saved_events.h"
#include "shell/calendar_sync.h"
#include "shell/settings.h"

namespace kestal {

std::string makeCommandArgument(std::optional<std::string_view> firstArgument) {
    std::string argument(firstArgument.value_or(std::string_view{}));
    if (argument.size() < kCommandArgumentWidth) {
        argument.resize(kCommandArgumentWidth, ' ');
    }
    return argument;
}

StartupServices makeStartupServices(const Profile& profile, const NationalSettings& locale, TextOutput& lostEvents) {
    StartupServices services;
    services.readSettingsAndLoad = [&profile, locale](AppState& state, Reporter& reporter) {
        return readSettings(state, profile, locale, reporter);
    };
    if (profileCalendarFolder(profile)) {
        services.syncCalendar = [&profile](AppState& state, Reporter& reporter) {
            syncWithCalendarFolder(profile, state.settings.dataLocation, state.calendarSyncFailureShown, reporter);
        };
    }
    services.removeExpiredEvents = [&lostEvents](AppState& state, const Date& today, Reporter& reporter) {
        const std::string saveFile = savedEventsPath(state.settings);
        SavedEventsRun savedEvents(state.settings.saveRemovedData, saveFile, state.dateFormat, lostEvents);
        const int removed =
            removeExpiredEvents(today, state.database.events, state.undelete, state.listChanged, savedEvents);
        // One box for the whole pass, however many events the saved-events file could not take.
        if (savedEvents.failures() > 0) {
            reporter.error(kSaveRemovedEventError, savedEventsLostDetail(savedEvents.failures(), saveFile));
        }
        return removed;
    };
    return services;
}

bool saveLoadedDatabase(AppState& state, Reporter& reporter) {
    const std::string& path = state.settings.dataLocation;
    const WriteResult saved = saveDatabase(path, state.database, kCurrentFileVersion);
    if (!saved) {
        reporter.error(saveFailedText(path, saved.error));
        return false;
    }
    state.fileOnDisk = saved.identity;
    return true;
}

StartupResult runInteractiveStartup(AppState& state, std::optional<std::string_view> firstArgument, const Clock& clock,
                                    const StartupServices& services, Reporter& reporter, StartupSave save) {
    StartupResult result;
    result.today = clock.today();
    state.commandArgument = makeCommandArgument(firstArgument);
    state.settings.dosFormatMode = 0;

    SettingsResult reading = services.readSettingsAndLoad(state, reporter);
    // The sync takes the file's lock itself and may change the file: it runs between this first
    // load and the one that counts, which takes the lock again.
    if (services.syncCalendar && reading.whole()) {
        reading.lock.release();
        services.syncCalendar(state, reporter);
        reading = services.readSettingsAndLoad(state, reporter);
    }
    result.databaseNamed = reading.databaseNamed;
    if (!reading.databaseNamed) {
        state.database.events.eventCount = 0;
        state.untitledDatabase = 1;
        setNewDatabaseInfo(state.database.info);
        state.settings.dataLocation = std::string(kUnknownDatabase);
    } else {
        state.untitledDatabase = 0;
        // Any negative load result means the tables do not hold the file as it is on disk
        // (or there is no file): saving now would replace it, or create it, with that.
        // Another process's lock has been reported already.
        result.busy = reading.busy;
        if (!reading.whole()) {
            result.expirySkipped = true;
            if (!reading.busy) {
                reporter.error(kExpirySkippedText);
            }
        } else {
            // A file whose bytes would not change is not written again: every start would
            // otherwise wake whatever backs up or syncs it.
            const int removed = services.removeExpiredEvents(state, result.today, reporter);
            result.tablesChanged = removed > 0 || reading.fileVersion != kCurrentFileVersion;
            if (result.tablesChanged && save == StartupSave::Now) {
                saveLoadedDatabase(state, reporter);
            }
        }
        result.lock = std::move(reading.lock);
    }

    state.waiting.count = 0;
    state.currentEntry = 0;
    state.search.lastFound = -1;
    state.editorMode = 0;
    state.listChanged = 0;
    state.editIndex = 0;
    state.unsavedChanges = false;
    state.currentProgram = 0;
    return result;
}

bool handleCloseRequest(FileCommands& commands, Profile& profile) {
    switch (commands.saveChangesPrompt(PromptCaller::Close)) {
        case PromptOutcome::Abandon:
            return false;
        case PromptOutcome::Declined:
            return true;
        case PromptOutcome::NoChanges:
        case PromptOutcome::Saved:
            break;
    }
    // A failed write of these keys has never been reported; the next start reads the defaults.
    writeExitSettings(commands.state().settings, profile);
    return true;
}

bool exitCommand(FileCommands& commands, Profile& profile) {
    if (commands.saveChangesPrompt(PromptCaller::Exit) == PromptOutcome::Abandon) {
        return false;
    }
    // A failed write of these keys has never been reported; the next start reads the defaults.
    writeExitSettings(commands.state().settings, profile);
    commands.state().exitCode = 0;
    return true;
}

}  // namespace kestal
