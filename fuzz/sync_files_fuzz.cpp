// Any bytes at all given as a calendar folder's item and as the sync's state file: finding the
// item's UID must not crash, and a state that reads must write back as the same text and read
// again as the same entries (a state that changed on the way would make the next sync see
// changes nobody made).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sync/calendar_folder.h"
#include "sync/sync_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kestal::itemUid(text);
    kestal::SyncState state;
    if (kestal::parseSyncState(text, state) == kestal::StateRead::Read) {
        const std::string written = kestal::syncStateText(state);
        kestal::SyncState again;
        if (kestal::parseSyncState(written, again) != kestal::StateRead::Read || again.entries != state.entries ||
            again.folder != state.folder || kestal::syncStateText(again) != written) {
            std::abort();
        }
    }
    return 0;
}
