// Making a merge's folder changes (sync/merge.h), item by item, each written whole. A change
// that fails (a full disk) leaves its item as it was, and its state entry becomes the one with
// which the next sync makes it again.
#pragma once

#include <string>
#include <vector>

#include "sync/merge.h"

namespace kestal {

// Makes the changes in the folder and sets the stamps of the written items in the outcome's
// state. Returns one line per change that failed ("cannot write /f/x.ics: No space left on
// device"); empty when all were made.
std::vector<std::string> applyFolderChanges(const std::string& folder, SyncOutcome& outcome);

}  // namespace kestal
