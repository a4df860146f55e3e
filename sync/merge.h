// The three-way merge of the database, the calendar folder and the state of the last sync.
// Each event is followed by its key (sync_identity.h): in the record's reservedText, as its
// file's UID, and in the state with the fingerprints of both as last synced. So each side tells
// whether it is new, changed, deleted or unchanged since then:
//
//   new on one side          made on the other (a folder item the database cannot hold is
//                            reported and left in the folder)
//   changed on one side      carried over
//   deleted on one side      deleted on the other, unless it changed there meanwhile, when the
//                            changed one is carried back instead
//   changed on both sides    the database keeps its version; the folder's is kept as a new
//                            event beside it, in both places, and the report says so
//   unchanged                nothing is written
//
// Without a state (lost, damaged, or of another folder) the sides are matched by key and then
// by content, so nothing is doubled. A once-off event that is over is left in the folder (a
// phone keeps its past appointments) and never taken into the database, which would expire it.
// A sync that would delete every event of one side because the other is empty is refused
// unless it is forced.
//
// The merge works on the tables and a picture of the folder and returns what to write; the
// caller saves the database first, then changes the folder, then writes the state, so that a
// sync cut short anywhere is finished by the next one without losing or doubling anything.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_format.h"
#include "core/list_operations.h"
#include "core/tables.h"
#include "sync/calendar_folder.h"
#include "sync/sync_state.h"

namespace kestal {

// What a folder item holds as an event of the database.
struct MappedItem {
    enum class Kind { Event, Passed, Unmappable };
    Kind kind = Kind::Unmappable;
    EventRecord record;   // for Event and Passed
    std::string summary;  // UTF-8, for the report
    std::string reason;   // for Unmappable: why the database cannot hold it
};

// The way between records and item files: the iCalendar export and import (icalendar_mapping.h),
// or whatever a test puts in their place.
class EventMapping {
public:
    virtual ~EventMapping() = default;
    // The whole file of one event with this UID; std::nullopt for an event that never occurs.
    virtual std::optional<std::string> itemText(const EventRecord& event, std::string_view uid) = 0;
    virtual MappedItem eventOf(std::string_view itemText) = 0;
};

// Reads an item of the folder; std::nullopt with `error` set when it cannot.
using ItemReader = std::function<std::optional<std::string>(const std::string& href, std::string& error)>;

struct SyncInput {
    EventTable& table;
    UndeleteBuffer& undelete;
    int16_t& listChanged;
    RemovedEventSink& removed;  // told of every event the sync deletes (the saved-events file)
    const std::vector<FolderEntry>& folder;
    const ItemReader& read;
    const SyncState& state;  // empty when there is none for this folder
    EventMapping& mapping;
    const DateFormat& format;
    std::function<std::string()> newKey;  // randomUuid, or a test's fixed keys
    bool forceDelete = false;
};

// A change of the folder: the item's new bytes, or its removal.
struct FolderChange {
    std::string href;
    std::optional<std::string> bytes;  // std::nullopt: remove the item
    std::string key;                   // the state entry it belongs to
    // The state's entry for the key when the change cannot be made (a full disk), so that the
    // next sync makes it again; std::nullopt: no entry.
    std::optional<SyncEntry> onFailure;
};

struct SyncOutcome {
    bool databaseChanged = false;
    std::vector<FolderChange> changes;  // in the order to make them
    // The state after every change is made; a written file's entry gets its stamp when written.
    SyncState state;
    std::vector<std::string> report;    // what was done, one line each (UTF-8)
    std::vector<std::string> problems;  // what could not be carried, one line each
    int conflicts = 0;
    bool refused = false;  // nothing was changed (see problems)
};

SyncOutcome mergeSync(SyncInput& input);

// True when a merge would change nothing: every record has a key the state knows with its
// fingerprint, and the folder holds exactly the state's items with their stamps. Reads no item;
// what it cannot tell so quickly counts as a change. `entries`: the state as scanSyncState
// reads it, in the order of its keys as written.
bool nothingToSync(const EventTable& table, const std::vector<FolderEntry>& folder,
                   const std::vector<SyncEntryView>& entries);

}  // namespace kestal
