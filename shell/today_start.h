// The start that an alert's Show makes (`kestal --today [FILE]`): the start-up sequence, then
// the events of today in the current events dialog, as the main window's "Show todays events"
// lists them, with Edit and Delete working as in the boot check, and a save when they changed
// the table. It reads no LastBoot and runs no scheduled program: the day's check is the boot
// start's. With no event today it says "No events waiting", as the menu command does.
#pragma once

#include <optional>
#include <string_view>

#include "core/dates.h"
#include "core/report.h"
#include "shell/app_state.h"
#include "shell/boot_start.h"
#include "shell/startup.h"

namespace kestal {

struct TodayStartResult {
    bool shown = false;  // the dialog was shown
    bool saved = false;  // changes made in it were saved
};

// A table that did not load whole, or that another process holds, is shown and not saved; a
// failed save is reported.
TodayStartResult runTodayStart(AppState& state, std::optional<std::string_view> firstArgument, const Clock& clock,
                               const StartupServices& services, BootStartUser& user, Reporter& reporter);

}  // namespace kestal
