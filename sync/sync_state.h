// The state of the last sync: for each synced event its key, the name of its file in the
// calendar folder, and the fingerprints of the record and of the file as they were left, so
// that the next sync tells which side changed. It is a private text file beside the database
// (".NAME.sync" in the folder of the file the name leads to), one line per event:
//
//   kestal-sync 1
//   folder /home/a/calendars/kestal
//   9b2f0d6e-...-5c1a 0f3e...(record) 77a1...(file) 1311 702 1767225600 123456789 9b2f0d6e-...-5c1a.ics
//
// The line's fields: key, record fingerprint ("passed" for a once-off event that is over and was
// left in the folder only), file fingerprint, the file's inode, size and modification time
// (seconds, nanoseconds) as written or read, and the file's name, with '%' and the bytes
// outside '!' to '~' as %XX. A file that still has that inode, size and time is taken as
// unchanged without being read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"

namespace kestal {

// How a file in the folder last looked, as far as its metadata tell.
struct FileStamp {
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const FileIdentity& identity);

struct SyncEntry {
    std::string key;
    std::string href;  // the file's name in the folder
    bool passed = false;
    uint64_t recordFingerprint = 0;  // not used when passed
    uint64_t fileFingerprint = 0;
    FileStamp stamp;

    bool operator==(const SyncEntry&) const = default;
};

struct SyncState {
    std::string folder;  // the absolute path of the folder the entries are of
    std::vector<SyncEntry> entries;
};

enum class StateRead { Missing, Read, Damaged };

// One entry as its line stands, for a look that builds no SyncEntry: its file's name is still
// encoded.
struct SyncEntryView {
    std::string_view key;
    std::string_view encodedHref;
    bool passed = false;
    uint64_t recordFingerprint = 0;
    uint64_t fileFingerprint = 0;
    FileStamp stamp;
};
// The entry's file is `href`.
bool hrefIs(const SyncEntryView& entry, std::string_view href);
// The state's text read in place: the folder and a view of each entry line, in the text's order.
StateRead scanSyncState(std::string_view text, std::string& folder, std::vector<SyncEntryView>& entries);

// The state from its text; Damaged, with nothing in `state`, when any line is not as written.
StateRead parseSyncState(std::string_view text, SyncState& state);
std::string syncStateText(const SyncState& state);

// ".NAME.sync" beside the event file the path leads to.
std::string syncStatePath(const std::string& databasePath);

// The state file's text, read as readSyncState reads it.
StateRead readSyncStateText(const std::string& path, std::string& text, std::string& problem);

// Reads the state file. Damaged also when it is no regular file of the user's own (a link, for
// one); `problem` then says why.
StateRead readSyncState(const std::string& path, SyncState& state, std::string& problem);

// Writes the state file whole, made private (0600), when its bytes differ from `previousText`;
// `written` tells whether it wrote. A link or a file of someone else at the path is refused.
WriteResult writeSyncState(const std::string& path, const SyncState& state, std::string_view previousText,
                           bool& written);

}  // namespace kestal
