// A boot check's reminders shown again later, when the user asks for them from the check's
// notification ("Show", perhaps hours after it was sent): the database as it is now, loaded under
// its lock through the start-up sequence (so a change made meanwhile is what is shown), today's
// entries and those of the check's missed days, in the user's current events dialog, whose
// Edit and Delete are saved as after the boot check. Then the postponable programs that were
// due at the check and left for this moment are asked about, as the check would have asked:
// Yes starts the program and restarts its count; No leaves it due at the next check.
#pragma once

#include <vector>

#include "core/dates.h"
#include "core/report.h"
#include "scheduler/program_pass.h"
#include "shell/app_state.h"
#include "shell/boot_start.h"
#include "shell/startup.h"

namespace kestal {

struct LaterReminders {
    std::vector<Date> missedDays;     // the check's (BootStartResult::missedDays)
    std::vector<int> postponedSlots;  // due postponable programs not asked about at the check
};

struct RemindersAgainResult {
    bool loaded = false;  // the event file loaded whole and no other process held it
    int16_t shown = 0;    // entries put before the user
    bool saved = false;   // a change was saved
};

RemindersAgainResult showRemindersAgain(AppState& state, const LaterReminders& later, const Clock& clock,
                                        const StartupServices& services, BootStartUser& user, ProgramStarter& starter,
                                        Reporter& reporter);

}  // namespace kestal
