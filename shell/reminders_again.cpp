// A boot check's reminders shown again later; see reminders_again.h.
#include "shell/reminders_again.h"

#include "core/event_file.h"
#include "reminders/missed_days.h"
#include "reminders/occurrence_engine.h"
#include "scheduler/program_record.h"
#include "scheduler/program_table.h"
#include "shell/file_commands.h"

namespace kestal {

// Runs the start-up sequence again, gathers the waiting events and missed days into one list,
// shows it, then asks about the postponed programs. Edits made in the dialog and changed program
// counts both land in state.database, and one save at the end covers them. A start that names no
// database ends at once. One that did not load whole, or was busy, still shows its entries but
// asks about no program and saves nothing.
RemindersAgainResult showRemindersAgain(AppState& state, const LaterReminders& later, const Clock& clock,
                                        const StartupServices& services, BootStartUser& user, ProgramStarter& starter,
                                        Reporter& reporter) {
    RemindersAgainResult result;
    const StartupResult start = runInteractiveStartup(state, "/B", clock, services, reporter);
    if (!start.databaseNamed) {
        return result;
    }
    result.loaded = !start.expirySkipped && !start.busy;
    // The count must be stored before the next call, which takes the same list and adds to it.
    state.waiting.count = findWaitingEvents(0, start.today, state.database.events, state.waiting, reporter);
    state.waiting.count = addMissedDays(later.missedDays, start.today, state.database.events, state.waiting, reporter);
    result.shown = state.waiting.count;
    if (state.waiting.count > 0) {
        user.showWaitingEvents(state);
    }
    if (!result.loaded) {
        return result;
    }
    bool programChanged = false;
    for (const int slot : later.postponedSlots) {
        // The slots were noted at the check, and the table loaded now may hold fewer programs.
        if (slot < 0 || slot >= state.database.programs.programCount) {
            continue;
        }
        ProgramBlock& block = state.database.programs.slots[static_cast<size_t>(slot)];
        ProgramRecord record = decodeProgramRecord(block);
        // A program removed, changed or run meanwhile is not asked about.
        if (record.postponeOption != 1 || !isProgramDue(record)) {
            continue;
        }
        // confirmProgram may call startNow itself while the question is open; the flag makes the
        // call after a Yes do nothing then. A failed start is reported once and not tried again.
        bool made = false;
        const ConfirmedStart startNow = [&]() {
            if (!made) {
                made = true;
                if (!starter.start(record, StartVariant::Confirmed)) {
                    user.reportFailedStart(state, slot, record, StartVariant::Confirmed);
                }
            }
        };
        state.currentProgram = static_cast<int16_t>(slot);
        if (user.confirmProgram(state, slot, record, startNow)) {
            startNow();
            // As the check's pass counts a confirmed start: 0, then the check's +1.
            record.checkCount = 1;
            // record is a decoded copy, so the new count reaches the table only through this call.
            // A Yes counts even when the start failed; a No leaves the block as it was.
            encodeProgramRecord(record, block);
            programChanged = true;
        }
    }
    state.currentProgram = 0;
    // unsavedChanges covers edits to the table, programChanged the counts set above; with neither,
    // the file is not rewritten.
    if (!state.unsavedChanges && !programChanged) {
        return result;
    }
    const WriteResult saved = saveDatabase(state.settings.dataLocation, state.database, kCurrentFileVersion);
    if (!saved) {
        reporter.error(saveFailedText(state.settings.dataLocation, saved.error));
        return result;
    }
    state.unsavedChanges = false;
    result.saved = true;
    return result;
}

}  // namespace kestal
