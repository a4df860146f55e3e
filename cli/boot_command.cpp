// kestal-cli boot: the program's boot start on a terminal, for a text console login or a
// shell's start-up file. It shares the profile, and so the once-a-day rule ("LastBoot"), with
// the program's own boot start.
//
//   kestal-cli boot [FILE] [--force] [--yes|--no]
//
// Without FILE the profile's "Data Location" is used; when neither names a file it ends with
// status 0, printing and writing nothing. --force runs the check on a day on which it has run.
// The waiting events go to standard output as agenda prints them; a postponable program that is
// due is asked about there ("[y/N]"), answered by --yes or --no, and taken as No when standard
// input is not a terminal. Notices and failures go to standard error. Status 0, or 3 when the
// event file did not load, 4 when it could not be saved or LastBoot could not be written (then
// no program is started), 5 when another Kestal process held the
// event file (or, with --force, the boot check) for the whole wait.
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "reminders/expiry.h"
#include "scheduler/launcher.h"
#include "shell/boot_start.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/terminal_boot_user.h"

namespace kestal::cli {

int runBoot(Context& context, Arguments& args) {
    const bool forced = args.flag("--force");
    const bool yes = args.flag("--yes");
    const bool no = args.flag("--no");
    const auto file = args.positional();
    if (args.bad() || (yes && no)) {
        return usageError(context, args, "--yes and --no go one at a time");
    }
    std::optional<bool> answer;
    if (yes || no) {
        answer = yes;
    }

    Profile profile(Profile::defaultPath());
    StartupServices services = makeStartupServices(profile, nationalSettingsFromLocale(), context.err);
    // The command line's date options hold for what the boot start prints; a failed load is
    // told with its result, as every other command tells it.
    services.readSettingsAndLoad = [&profile, &context](AppState& state, Reporter& reporter) {
        SettingsResult result = readSettings(state, profile, nationalSettingsFromLocale(), reporter);
        state.dateFormat = context.format;
        if (result.databaseNamed && result.loadResult < 0) {
            context.err << "load result " << result.loadResult << '\n';
        }
        return result;
    };
    // The lines of removed events the saved-events file cannot take, and the error once, go to
    // standard error; the status says so, in place of the windows' box.
    std::optional<SavedEventsRun> savedEvents;
    services.removeExpiredEvents = [&context, &savedEvents](AppState& state, const Date& today, Reporter&) {
        savedEvents.emplace(state.settings.saveRemovedData, savedEventsPath(state.settings), state.dateFormat,
                            context.err);
        return removeExpiredEvents(today, state.database.events, state.undelete, state.listChanged, *savedEvents);
    };
    auto state = std::make_unique<AppState>();
    ProcessStarter starter;
    TerminalBootUser user(context.out, context.err, answer, ::isatty(STDIN_FILENO) == 1, "kestal-cli", starter);
    StreamReporter reporter(context.err);
    const std::optional<std::string_view> firstArgument =
        file ? std::optional<std::string_view>(*file) : std::optional<std::string_view>("/B");
    const BootStartResult result =
        runBootStart(*state, firstArgument, forced, context.clock, services, profile, user, starter, reporter);
    if (result.busy) {
        return kExitBusy;
    }
    if (result.databaseNamed && !result.loaded) {
        return kExitLoadFailed;
    }
    if (result.lastBootFailed || result.saveFailed) {
        return kExitSaveFailed;
    }
    return savedEvents && savedEvents->failures() > 0 ? kExitSavedEventsFailed : kExitOk;
}

}  // namespace kestal::cli
