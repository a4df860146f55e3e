// The folder changes of a sync; see folder_changes.h.
#include "sync/folder_changes.h"

#include <algorithm>

#include "sync/calendar_folder.h"

namespace kestal {

std::vector<std::string> applyFolderChanges(const std::string& folder, SyncOutcome& outcome) {
    std::vector<std::string> failures;
    for (const FolderChange& change : outcome.changes) {
        // The merge gives a removal no entry in the new state, so this may be end().
        const auto entry = std::find_if(outcome.state.entries.begin(), outcome.state.entries.end(),
                                        [&](const SyncEntry& e) { return e.key == change.key; });
        std::string error;
        bool made = false;
        if (change.bytes) {
            const WriteResult written = writeFolderItem(folder, change.href, *change.bytes);
            made = written.ok;
            error = written.error;
            // The merge left this stamp empty; with the real one the next sync can recognise the
            // item without reading it.
            if (made && entry != outcome.state.entries.end()) {
                entry->stamp = fileStamp(written.identity);
            }
        } else {
            made = removeFolderItem(folder, change.href, error);
        }
        if (made) {
            continue;
        }
        failures.push_back(std::string(change.bytes ? "cannot write " : "cannot remove ") + folder + "/" + change.href +
                           ": " + error);
        // The entry describes a change that did not happen. A new item has no onFailure, so the
        // next sync meets its record without an entry and writes it again.
        if (entry != outcome.state.entries.end()) {
            outcome.state.entries.erase(entry);
        }
        if (change.onFailure) {
            outcome.state.entries.push_back(*change.onFailure);
        }
    }
    // nothingToSync() searches the entries by key, and the onFailure entries were added at the
    // end.
    std::sort(outcome.state.entries.begin(), outcome.state.entries.end(),
              [](const SyncEntry& a, const SyncEntry& b) { return a.key < b.key; });
    return failures;
}

}  // namespace kestal
