// The recovery file: where unsaved changes go when the main window is ended without being
// asked (SIGTERM, SIGHUP, SIGINT, the end of the desktop session). It is a complete event file
// under $XDG_STATE_HOME/kestal/ (default ~/.local/state/kestal/), named after the database
// ("events.CAL.9c3e5a0b1d2f4e6a.recovery": the name, then a hash of the database's full path,
// so that two databases of one name in different folders keep apart). The database itself is
// never saved over without the user's word. At the next start on the same database the
// program offers the recovered table (open it, or discard it) and removes the recovery file
// once the user has chosen.
//
// The folder holds the user's events, so it is private (core/private_files.h): made with mode
// 0700 and checked before each use; one that is not (another user's, a link, open to others)
// is passed over for $XDG_RUNTIME_DIR/kestal/ under the same check. Beside the recovery file,
// "NAME.HASH.origin" keeps the identity of the database the changes were made to (as it was
// loaded or last saved): when another program has changed the database since, the offer says
// so, and the recovered table opened keeps that older identity, so that the first save asks
// before it replaces the other program's change.
#pragma once

#include <optional>
#include <string>

#include "core/atomic_file.h"
#include "shell/app_state.h"
#include "shell/messages.h"

namespace kestal {

// $XDG_STATE_HOME/kestal, or ~/.local/state/kestal.
std::string recoveryFolder();
// $XDG_RUNTIME_DIR/kestal, the folder used when recoveryFolder() is not private; empty without
// XDG_RUNTIME_DIR.
std::string fallbackRecoveryFolder();

// The recovery file of the database at `databasePath` (relative paths from the current folder),
// in recoveryFolder() or the folder given.
std::string recoveryFilePath(const std::string& databasePath);
std::string recoveryFilePath(const std::string& databasePath, const std::string& folder);

// Writes the tables (events, programs, description and owner) to the recovery file of the
// current database, and the identity of the database as loaded beside it, in the first private
// folder (made when needed) that takes them. On failure the error says why each folder failed.
WriteResult writeRecoveryFile(const AppState& state);

// The question of the next start, for the recovery file of the database; `databaseChanged`:
// another program has written the database since the recovery file was.
BoxDescription describeRecoveryOffer(const std::string& databasePath, const std::string& recoveryPath,
                                     bool databaseChanged = false);

// At a start on state.settings.dataLocation: when a recovery file of it exists, asks whether to
// open the recovered table. Yes replaces the tables with it (the changes then count as unsaved,
// to be saved as any others; when another program has changed the file since, state.fileOnDisk
// becomes the identity the changes were made to); No discards it. The file is compared as the
// start-up found it (state.loadedFrom). Either way the file is removed; one that does not
// load is kept, and the user told where it is. True when the recovered table was opened.
bool offerRecovery(AppState& state, MessageDisplay& user);

}  // namespace kestal
