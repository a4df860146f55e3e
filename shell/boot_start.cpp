// The boot start; see boot_start.h.
#include "shell/boot_start.h"

#include "core/file_lock.h"
#include "reminders/missed_days.h"
#include "reminders/occurrence_engine.h"
#include "scheduler/program_pass.h"
#include "shell/last_boot.h"
#include "shell/reminder_settings.h"

namespace kestal {
namespace {

// The program pass asks through the boot start's user, with the current program index set.
class PassPrompt final : public ProgramPrompt {
public:
    PassPrompt(AppState& state, BootStartUser& user) : m_state(state), m_user(user) {}
    bool confirmStart(int slot, const ProgramRecord& record, const ConfirmedStart& startNow) override {
        m_state.currentProgram = static_cast<int16_t>(slot);
        return m_user.confirmProgram(m_state, slot, record, startNow);
    }
    void startFailed(int slot, const ProgramRecord& record, StartVariant variant) override {
        m_user.reportFailedStart(m_state, slot, record, variant);
    }

private:
    AppState& m_state;
    BootStartUser& m_user;
};

// The boot check's lock beside the profile. Without a profile folder (the very first start)
// the lock fails and the boot start goes on without it: a boot start that names no file
// writes nothing, not even a folder.
FileLock lockBootCheck(const Profile& profile) {
    return FileLock::onLockFile(profile.path() + ".boot.lock", kDatabaseLockWait);
}

}  // namespace

BoxDescription describeNoBootDatabase() {
    return {std::string(kNoBootDatabaseText), std::string(kFixedBoxCaption), {MessageIcon::Information}};
}

BootStartResult runBootStart(AppState& state, std::optional<std::string_view> firstArgument, bool forced,
                             const Clock& clock, const StartupServices& services, Profile& profile, BootStartUser& user,
                             ProgramStarter& starter, Reporter& reporter) {
    BootStartResult result;
    const FileLock bootLock = lockBootCheck(profile);
    if (bootLock.busy()) {
        // A lock path that cannot lock ends every boot check, each as busy; only a forced one,
        // which the user asked for, says which path and why. A boot check that another one
        // holds back ends as the day's second one does, unless forced.
        const bool refused = !bootLock.error().empty();
        result.busy = forced || refused;
        if (forced) {
            reporter.error(refused ? bootLock.error() : std::string(kBootCheckBusyText));
        }
        return result;
    }
    const StartupResult start =
        runInteractiveStartup(state, firstArgument, clock, services, reporter, StartupSave::ByCaller);
    if (!start.databaseNamed) {
        result.noDatabase = true;
        return result;
    }
    result.databaseNamed = true;
    result.loaded = !start.expirySkipped;
    if (start.busy) {
        result.busy = true;
        return result;
    }

    // One save for the expiry and the check together, when either changed the tables.
    const auto saveIfChanged = [&](bool programsChanged) {
        if (start.tablesChanged || programsChanged) {
            result.saved = saveLoadedDatabase(state, reporter);
            result.saveFailed = !result.saved;
            if (result.saved) {
                state.unsavedChanges = false;
            }
        }
        return result;
    };
    const BootDay day = readBootDay(profile, clock);
    const bool newDay = day.decision.runCheck;
    const bool snoozed = !newDay && snoozePending(profile, start.today);
    if (!newDay && !forced && !snoozed) {
        return saveIfChanged(false);
    }
    user.checkStarting();
    if (day.decision.outcome == LastBootOutcome::FirstBoot) {
        user.showBox(describeFixedBox(FixedBox::NoBootData));
    }
    result.checkRan = true;
    state.waiting.count = findWaitingEvents(0, start.today, state.database.events, state.waiting, reporter);
    if (newDay) {
        result.missedDays = missedDays(day.lastCheck, start.today);
        state.waiting.count =
            addMissedDays(result.missedDays, start.today, state.database.events, state.waiting, reporter);
    }
    if (state.waiting.count > 0) {
        user.showWaitingEvents(state);
        // A forced check runs whoever sees it, as it always has.
        if (!user.remindersReached() && !forced) {
            result.unreached = true;
            return saveIfChanged(false);
        }
    }
    result.lastBootFailed = !storeBootDay(profile, day, reporter);
    // Shown again: a snooze now waits only if the user snoozes again.
    setSnoozePending(profile, std::nullopt);
    if (!newDay && !forced) {
        return saveIfChanged(false);
    }
    // Without a whole load nothing is saved, so the programs' counts could not be kept: a program
    // started now would be started again at every boot. The reminders of what was read still show.
    if (!result.loaded || result.lastBootFailed) {
        return saveIfChanged(false);
    }
    PassPrompt prompt(state, user);
    const bool programsChanged = runProgramPass(state.database.programs, prompt, starter);
    state.currentProgram = 0;
    return saveIfChanged(programsChanged);
}

}  // namespace kestal
