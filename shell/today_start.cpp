// The start of an alert's Show; see today_start.h.
#include "shell/today_start.h"

#include "reminders/occurrence_engine.h"
#include "shell/messages.h"

namespace kestal {

TodayStartResult runTodayStart(AppState& state, std::optional<std::string_view> firstArgument, const Clock& clock,
                               const StartupServices& services, BootStartUser& user, Reporter& reporter) {
    TodayStartResult result;
    // The lock, held from the load, keeps another process from saving in between.
    const StartupResult start = runInteractiveStartup(state, firstArgument, clock, services, reporter);
    if (!start.databaseNamed) {
        return result;
    }
    state.waiting.count = findWaitingEvents(1, start.today, state.database.events, state.waiting, reporter);
    if (state.waiting.count < 1) {
        user.showBox(describeFixedBox(FixedBox::NoEventsWaiting));
        return result;
    }
    state.unsavedChanges = false;
    user.showWaitingEvents(state);
    result.shown = true;
    if (!state.unsavedChanges || start.expirySkipped || start.busy) {
        return result;
    }
    if (!saveLoadedDatabase(state, reporter)) {
        return result;
    }
    state.unsavedChanges = false;
    result.saved = true;
    return result;
}

}  // namespace kestal
