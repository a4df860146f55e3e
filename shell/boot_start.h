// The boot start: what the program does when started with /B (or `kestal-cli boot`), without
// any window of its own. The start-up sequence (settings, load, expiry), then, on the first boot
// start of a day or when forced, the boot check: the waiting events and the scheduled programs'
// pass. The event file is saved once at the end, and only when the expiry removed an event, a
// program's count changed or the file is of an older version: a boot start on a day whose check
// has run, with nothing expired, writes nothing. Everything it needs from the user goes
// through BootStartUser, which the windows implement with the current events dialog, the
// "Scheduled Program" dialog and message boxes, and kestal-cli with the terminal.
//
// A load that failed leaves the file alone: neither the expiry save nor the check's save
// replaces a file that did not load or makes up one that did not exist, and no scheduled program
// is started, since its count could not be kept; the reminders of what was read still show.
//
// Boot starts may run at once (a login's autostart and a shell's start-up file). Reading
// LastBoot, deciding, the program pass and its save happen under one lock, the boot check's
// (kestal.ini.boot.lock beside the profile), and the event file's lock is held from its load
// to the last save: a second boot start waits for the first and then finds the day's check
// done, or, when the first is still busy after the wait (its boxes are open), ends as a second
// boot start of the day does. A forced one that cannot get the lock says so and changes nothing.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/report.h"
#include "scheduler/program_pass.h"
#include "scheduler/program_record.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/profile.h"
#include "shell/startup.h"

namespace kestal {

constexpr std::string_view kBootCheckBusyText =
    "Another boot start is still running its check; this one changed nothing.";

class BootStartUser : public MessageDisplay {
public:
    // The current events dialog over state.waiting (its count is above 0); returns when closed.
    virtual void showWaitingEvents(AppState& state) = 0;
    // The "Scheduled Program" dialog for the program in `slot` (also state.currentProgram):
    // true for Yes, false for No. After a Yes, startNow makes the start (see ConfirmedStart):
    // the windows call it before the dialog closes, so that message 3 belongs to the dialog.
    virtual bool confirmProgram(AppState& state, int slot, const ProgramRecord& record,
                                const ConfirmedStart& startNow) = 0;
    // Message 3: the program in `slot` could not be started.
    virtual void reportFailedStart(AppState& state, int slot, const ProgramRecord& record, StartVariant variant) = 0;
    // After showWaitingEvents: whether the reminders reached the user (a window shown, a
    // notification delivered, lines printed where someone reads them). When they did not, the
    // day stays unchecked, so that the next boot start of the day reminds again.
    virtual bool remindersReached() const { return true; }
    // The boot check is about to run (a new day, forced, or a snooze shown again): called once,
    // before it shows anything or writes LastBoot, starts a program or saves.
    virtual void checkStarting() {}
};

// What `kestal /B` tells, once, when neither the command line nor the profile names an event
// file: the login reminder would otherwise end silently at every login.
constexpr std::string_view kNoBootDatabaseText =
    "Kestal's login reminder has no database to check: open one in Kestal, or run kestal-cli autostart on "
    "--database FILE";

// The box of kNoBootDatabaseText: information icon, one OK button.
BoxDescription describeNoBootDatabase();

struct BootStartResult {
    bool databaseNamed = false;   // false: the start ended at once, nothing written
    bool noDatabase = false;      // nothing names an event file: the day is left unchecked
    bool loaded = false;          // the event file loaded
    bool checkRan = false;        // the boot check ran (a new day, or forced)
    bool saved = false;           // the event file was saved (something in it changed)
    bool saveFailed = false;      // the event file was to be saved and could not be (reported)
    bool busy = false;            // another process held the event file or the boot check: nothing changed
    bool lastBootFailed = false;  // LastBoot could not be written: no program was started
    bool unreached = false;       // reminders were due and reached nobody: the day is left unchecked
    // The days without a check whose occurrences were listed first.
    std::vector<Date> missedDays;
};

// Runs the boot start. `firstArgument` is the program's first argument (the boot option, or an
// event file for kestal-cli); `forced` runs the check even when it has run today. A new day's
// check lists first what fell on the days since the last check (reminders/missed_days.h). The
// day counts as checked (LastBoot is stored) once its reminders reached the user, or when there
// were none; a check that reached nobody stops there, before the scheduled programs, which the
// next check then runs. When LastBoot cannot be stored, the waiting events still show but no
// scheduled program is started (the next boot start of the day would start it again). A snooze
// of today that was not answered (reminder_settings.h) shows the day's reminders again, without
// the programs, which ran at the day's first check. A save that fails is reported with the file
// and the reason.
BootStartResult runBootStart(AppState& state, std::optional<std::string_view> firstArgument, bool forced,
                             const Clock& clock, const StartupServices& services, Profile& profile, BootStartUser& user,
                             ProgramStarter& starter, Reporter& reporter);

}  // namespace kestal
