// The recovery file: where unsaved changes go when the main window is ended without being
// asked (SIGTERM, SIGHUP, SIGINT, the end of the desktop session). It is a complete event file
// under $XDG_STATE_HOME/kestal/ (default ~/.local/state/kestal/), named after the database
// ("events.CAL.9c3e5a0b1d2f4e6a.recovery": the name, then a hash of the database's full path,
// so that two databases of one name in different folders keep apart). The database itself is
// never saved over without the user's word. At the next start on the same database the
// program offers the recovered table (open it, or discard it) and removes the recovery file
// once the user has chosen.
#pragma once

#include <optional>
#include <string>

#include "core/atomic_file.h"
#include "shell/app_state.h"
#include "shell/messages.h"

namespace kestal {

// $XDG_STATE_HOME/kestal, or ~/.local/state/kestal.
std::string recoveryFolder();

// The recovery file of the database at `databasePath` (relative paths from the current folder).
std::string recoveryFilePath(const std::string& databasePath);

// Writes the tables (events, programs, description and owner) to the recovery file of the
// current database, making the folder (mode 0700) when needed.
WriteResult writeRecoveryFile(const AppState& state);

// The question of the next start, for the recovery file of the database.
BoxDescription describeRecoveryOffer(const std::string& databasePath, const std::string& recoveryPath);

// At a start on state.settings.dataLocation: when a recovery file of it exists, asks whether to
// open the recovered table. Yes replaces the tables with it (the changes then count as unsaved,
// to be saved as any others); No discards it. Either way the file is removed; one that does not
// load is kept, and the user told where it is. True when the recovered table was opened.
bool offerRecovery(AppState& state, MessageDisplay& user);

}  // namespace kestal
