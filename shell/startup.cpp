// The interactive start, the close request and Exit; see startup.h.
#include "shell/startup.h"

#include <utility>

#include "core/event_file.h"
#include "reminders/expiry.h"
#include "reminders/saved_events.h"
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
    services.removeExpiredEvents = [&lostEvents](AppState& state, const Date& today, Reporter& reporter) {
        const std::string saveFile = savedEventsPath(state.settings);
        SavedEventsRun savedEvents(state.settings.saveRemovedData, saveFile, state.dateFormat, lostEvents);
        removeExpiredEvents(today, state.database.events, state.undelete, state.listChanged, savedEvents);
        // One box for the whole pass, however many events the saved-events file could not take.
        if (savedEvents.failures() > 0) {
            reporter.error(kSaveRemovedEventError, savedEventsLostDetail(savedEvents.failures(), saveFile));
        }
    };
    return services;
}

StartupResult runInteractiveStartup(AppState& state, std::optional<std::string_view> firstArgument, const Clock& clock,
                                    const StartupServices& services, Reporter& reporter) {
    StartupResult result;
    result.today = clock.today();
    state.commandArgument = makeCommandArgument(firstArgument);
    state.settings.dosFormatMode = 0;

    SettingsResult reading = services.readSettingsAndLoad(state, reporter);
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
            services.removeExpiredEvents(state, result.today, reporter);
            if (const WriteResult saved = saveCurrentDatabase(state, reporter)) {
                state.fileOnDisk = saved.identity;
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
