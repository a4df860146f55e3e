// The operations that change or search the event table as a whole list: remove an event
// (keeping it in a one-event undelete buffer and handing it to whoever keeps removed events),
// duplicate, restore the last removed event, sort, and find by description text. The main
// list shows event i as line i, so list lines and table indexes are the same numbers.
//
// `removeEvent` is the only way an event leaves the table: the expiry pass, the Delete command
// and the current-events dialog all go through it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/records.h"
#include "core/tables.h"

namespace kestal {

// The last removed event. Only one is held: every removal replaces it.
struct UndeleteBuffer {
    EventRecord deletedEvent;      // every field but `reservedByte`
    int16_t deletedEventHeld = 0;  // 1 when `deletedEvent` can be restored
};

// The state of Find and Find next.
struct SearchState {
    std::string searchText;  // UTF-8; turned into upper case (a to z only) by every search
    int16_t lastFound = -1;  // the event found by the last search; -1 at start and after a miss
};

// Told of every event just before `removeEvent` takes it out of the table; the saved-events
// file is one. An implementation reports its own failures; the removal goes on regardless.
class RemovedEventSink {
public:
    virtual ~RemovedEventSink() = default;
    virtual void eventRemoved(const EventRecord& event) = 0;
};

// A sink that keeps nothing, for callers that do not keep removed events.
class NoRemovedEventSink final : public RemovedEventSink {
public:
    void eventRemoved(const EventRecord&) override {}
};

// Removes event `index`: copies it into the undelete buffer (held = 1), sets `listChanged`,
// hands it to the sink, then moves every later event down one slot (with `reservedByte` 0)
// and lowers `eventCount`. Returns false, changing nothing, when `index` names no event.
bool removeEvent(EventTable& table, int index, UndeleteBuffer& undelete, int16_t& listChanged, RemovedEventSink& sink);

// The Delete command's walk: removes the events of the selected list lines, given as the
// line numbers from before the walk. Each line is taken once, lowest first, so the undelete
// buffer ends up holding the event of the highest selected line. Returns how many were removed.
//
//   lines {2, 5, 6} of 8 events: removeEvent(2), removeEvent(4), removeEvent(4)
int removeListedEvents(EventTable& table, std::span<const int> selectedLines, UndeleteBuffer& undelete,
                       int16_t& listChanged, RemovedEventSink& sink);

// What an operation that appends an event did.
enum class AppendResult {
    Appended,      // the event is now the last one
    TableFull,     // the table already holds 500 events; nothing was written
    NothingToAdd,  // no such event to duplicate, or nothing held to restore
};

// Appends a copy of event `index` (every field but `reservedByte`, which is 0). Touches no
// flag. The caller sorts afterwards to bring the copy to its place.
AppendResult duplicateEvent(EventTable& table, int index);

// Appends the held event when `deletedEventHeld` is 1, and sets `listChanged` whatever the
// outcome. It leaves `deletedEventHeld` alone: the Undelete command clears it on Appended, and
// keeps it on TableFull so the event can still be restored once there is room.
AppendResult restoreDeletedEvent(EventTable& table, const UndeleteBuffer& undelete, int16_t& listChanged);

// The sort key of an event: month * 30 + day (the year takes no part).
int sortKey(const EventRecord& event);

// Sorts the table in two bubble passes. The date pass exchanges neighbours i and i + 1 when
// event i is not special monthly and key(i + 1) < key(i); equal keys are never exchanged. The
// second pass then lifts every special monthly event to the top in its earlier order. Because
// a special monthly event never trades places with the one after it in the date pass, it can
// hold later events back, so the result need not be in key order:
//
//   [20 May, special monthly, 10 May] sorts to [special monthly, 20 May, 10 May]
void sortEvents(EventTable& table);

// Searches the descriptions of events `start` .. eventCount - 1 for `searchText`, letter case
// ignored (a to z only), anywhere inside a description. First turns `searchText` into upper
// case in place. Sets and returns `lastFound`: the first matching index, or -1. An empty
// search text matches every event. A negative start counts as 0.
int16_t findInDescriptions(SearchState& search, const EventTable& table, int start);

}  // namespace kestal
