// The interactive start, the close request and Exit; see startup.h.
#include "shell/startup.h"

#include <cctype>

#include "core/event_file.h"

namespace kestal {

StartKind startKind(std::string_view commandArgument) {
    if (commandArgument.size() < 2 || commandArgument[0] != '/' ||
        std::toupper(static_cast<unsigned char>(commandArgument[1])) != 'B') {
        return StartKind::Interactive;
    }
    if (commandArgument.size() > 2 && std::toupper(static_cast<unsigned char>(commandArgument[2])) == 'F') {
        return StartKind::ForcedBoot;
    }
    return StartKind::Boot;
}

std::string makeCommandArgument(std::optional<std::string_view> firstArgument) {
    std::string argument(firstArgument.value_or(std::string_view{}));
    if (argument.size() < kCommandArgumentWidth) {
        argument.resize(kCommandArgumentWidth, ' ');
    }
    return argument;
}

StartupResult runInteractiveStartup(AppState& state, std::optional<std::string_view> firstArgument, const Clock& clock,
                                    const StartupServices& services, Reporter& reporter) {
    StartupResult result;
    result.today = clock.today();
    state.commandArgument = makeCommandArgument(firstArgument);
    state.settings.dosFormatMode = 0;

    const SettingsReading reading = services.readSettingsAndLoad(state, reporter);
    result.databaseNamed = reading.databaseNamed;
    if (!reading.databaseNamed) {
        state.database.events.eventCount = 0;
        state.untitledDatabase = 1;
        setNewDatabaseInfo(state.database.info);
        state.settings.dataLocation = std::string(kUntitledFileName);
    } else {
        state.untitledDatabase = 0;
        // Any negative load result means the tables do not hold the file as it is on disk
        // (or there is no file): saving now would replace it, or create it, with that.
        if (reading.loadResult < 0) {
            result.expirySkipped = true;
            reporter.error(kExpirySkippedText);
        } else {
            services.removeExpiredEvents(state, result.today, reporter);
            const std::string& path = state.settings.dataLocation;
            const WriteResult saved = saveDatabase(path, state.database, kCurrentFileVersion);
            if (!saved) {
                reporter.error(saveFailedText(path, saved.error));
            }
        }
    }

    state.waiting.count = 0;
    state.currentEntry = 0;
    state.lastFound = -1;
    state.editorMode = 0;
    state.listChanged = 0;
    state.editIndex = 0;
    state.unsavedChanges = false;
    state.currentProgram = 0;
    return result;
}

bool handleCloseRequest(FileCommands& commands, const std::function<void()>& writeExitSettings) {
    switch (commands.saveChangesPrompt(PromptCaller::Close)) {
        case PromptOutcome::Abandon:
            return false;
        case PromptOutcome::Declined:
            return true;
        case PromptOutcome::NoChanges:
        case PromptOutcome::Saved:
            break;
    }
    writeExitSettings();
    return true;
}

bool exitCommand(FileCommands& commands, const std::function<void()>& writeExitSettings) {
    if (commands.saveChangesPrompt(PromptCaller::Exit) == PromptOutcome::Abandon) {
        return false;
    }
    writeExitSettings();
    commands.state().exitCode = 0;
    return true;
}

}  // namespace kestal
