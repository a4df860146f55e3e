// The kestal-cli commands. Each takes its own arguments (the command name removed) and
// returns the exit status. The iCalendar import is apart, in icalendar_commands.h.
#pragma once

#include "cli/cli_context.h"

namespace kestal::cli {

// The database itself: list, info, convert, sample.
int runList(Context& context, Arguments& args);
int runInfo(Context& context, Arguments& args);
int runConvert(Context& context, Arguments& args);
int runSample(Context& context, Arguments& args);

// The event list and its figures: export (csv and duvo), expire, sort, find, stats, datecalc.
int runExport(Context& context, Arguments& args);
int runExpire(Context& context, Arguments& args);
int runSort(Context& context, Arguments& args);
int runFind(Context& context, Arguments& args);
int runStats(Context& context, Arguments& args);
int runDatecalc(Context& context, Arguments& args);

// The reminders: agenda (a day's waiting events), calendar (a month's marked days).
int runAgenda(Context& context, Arguments& args);
int runCalendar(Context& context, Arguments& args);

// The boot start on a terminal: the day's reminders and the scheduled programs that are due.
int runBoot(Context& context, Arguments& args);

// The login reminder: autostart on|off|status.
int runAutostart(Context& context, Arguments& args);

// The daily check without a login and the alerts: reminders on|off|status (a systemd user timer,
// and the alert watcher's service) and reminders watch [FILE] [--lead-seconds N] (the alert
// watcher in the foreground).
int runReminders(Context& context, Arguments& args);
int runRemindersTimer(Context& context, Arguments& args);
int runRemindersWatch(Context& context, Arguments& args);

}  // namespace kestal::cli
