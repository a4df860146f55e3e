// The kestal-cli commands. Each takes its own arguments (the command name removed) and
// returns the exit status.
#pragma once

#include "cli/cli_context.h"

namespace kestal::cli {

struct Command {
    std::string_view name;
    std::string_view usage;
    int (*run)(Context&, Arguments&);
};

// The database itself: list, info, convert, sample.
int runList(Context& context, Arguments& args);
int runInfo(Context& context, Arguments& args);
int runConvert(Context& context, Arguments& args);
int runSample(Context& context, Arguments& args);

// The event list and its figures: export, expire, sort, find, stats, datecalc.
int runExport(Context& context, Arguments& args);
int runExpire(Context& context, Arguments& args);
int runSort(Context& context, Arguments& args);
int runFind(Context& context, Arguments& args);
int runStats(Context& context, Arguments& args);
int runDatecalc(Context& context, Arguments& args);

// The reminders: agenda (a day's waiting events), calendar (a month's marked days).
int runAgenda(Context& context, Arguments& args);
int runCalendar(Context& context, Arguments& args);

// The events of an iCalendar file appended to an event file: 0 when all came over, 1 when
// some were skipped or came over as their first occurrence only.
int runImport(Context& context, Arguments& args);

// The boot start on a terminal: the day's reminders and the scheduled programs that are due.
int runBoot(Context& context, Arguments& args);

// The login reminder: autostart on|off|status.
int runAutostart(Context& context, Arguments& args);

}  // namespace kestal::cli
