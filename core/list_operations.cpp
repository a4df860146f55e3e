// The event list operations; see list_operations.h.
#include "core/list_operations.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/codepage.h"
#include "core/text_field.h"

namespace kestal {
namespace {

// Edits the event table in place as a gapless list: the events sit in slots 0 to eventCount - 1,
// and appending or removing keeps that range closed. Additions share one append, which relies on
// its callers having checked for a free slot. A removal fills the undelete buffer that a later
// restore appends from, so a restored event comes back at the end of the list, not at its old
// place. Sorting and searching walk the same range, and a search leaves its result in the search
// state.
bool namesEvent(const EventTable& table, int index) {
    return index >= 0 && index < table.eventCount;
}

// Writes a copy into the first free slot; the caller has made sure there is one.
void append(EventTable& table, const EventRecord& event) {
    EventRecord& slot = table.slots[static_cast<size_t>(table.eventCount)];
    copyEventRecord(slot, event);
    // copyEventRecord keeps the slot's own reservedByte, which may be left over from an event that
    // sat here before, so it is cleared separately.
    slot.reservedByte = 0;
    ++table.eventCount;
}

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool removeEvent(EventTable& table, int index, UndeleteBuffer& undelete, int16_t& listChanged, RemovedEventSink& sink) {
    if (!namesEvent(table, index)) {
        return false;
    }
    undelete.deletedEventHeld = 1;
    listChanged = 1;
    // The buffer and the sink both read the slot itself, so they must come before the loop below
    // overwrites it.
    copyEventRecord(undelete.deletedEvent, table.slots[static_cast<size_t>(index)]);
    sink.eventRemoved(table.slots[static_cast<size_t>(index)]);
    // Removing event 1 of 4 moves slot 2 to 1 and slot 3 to 2; slot 3 keeps its old bytes but
    // falls outside the lowered eventCount. For the last event the loop does nothing.
    for (int k = index; k + 1 < table.eventCount; ++k) {
        table.slots[static_cast<size_t>(k)] = table.slots[static_cast<size_t>(k) + 1];
        table.slots[static_cast<size_t>(k)].reservedByte = 0;
    }
    --table.eventCount;
    return true;
}

int removeListedEvents(EventTable& table, std::span<const int> selectedLines, UndeleteBuffer& undelete,
                       int16_t& listChanged, RemovedEventSink& sink) {
    // The walk subtracts the number already removed from each line number, which only names
    // the right event when the lines come lowest first and each once.
    std::vector<int> lines;
    for (const int line : selectedLines) {
        if (namesEvent(table, line)) {
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    int removed = 0;
    for (const int line : lines) {
        if (removeEvent(table, line - removed, undelete, listChanged, sink)) {
            ++removed;
        }
    }
    return removed;
}

AppendResult duplicateEvent(EventTable& table, int index) {
    if (!namesEvent(table, index)) {
        return AppendResult::NothingToAdd;
    }
    if (table.full()) {
        return AppendResult::TableFull;
    }
    // The source is copied first: the free slot may be written while it is still read.
    const EventRecord copy = table.slots[static_cast<size_t>(index)];
    append(table, copy);
    return AppendResult::Appended;
}

AppendResult restoreDeletedEvent(EventTable& table, const UndeleteBuffer& undelete, int16_t& listChanged) {
    listChanged = 1;
    if (undelete.deletedEventHeld != 1) {
        return AppendResult::NothingToAdd;
    }
    if (table.full()) {
        return AppendResult::TableFull;
    }
    append(table, undelete.deletedEvent);
    return AppendResult::Appended;
}

// With 30 per month, 31 January (30 + 31) and 1 February (60 + 1) both give 61, so the sort leaves
// such a pair in the order it had.
int sortKey(const EventRecord& event) {
    return event.month * 30 + event.day;
}

void sortEvents(EventTable& table) {
    auto& slots = table.slots;
    // An empty table gives -1 here, so each pass below runs once, compares nothing and stops.
    const int last = table.eventCount - 1;
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i < last; ++i) {
            const auto a = static_cast<size_t>(i);
            // The comparison is strict: exchanging equal keys would set `exchanged` on every round
            // and the loop would never end.
            if (!slots[a].hasPeriod(PeriodCode::SpecialMonthly) && sortKey(slots[a + 1]) < sortKey(slots[a])) {
                std::swap(slots[a], slots[a + 1]);
                exchanged = true;
            }
        }
    }
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i < last; ++i) {
            const auto a = static_cast<size_t>(i);
            // Only an ordinary event directly before a special monthly one is exchanged, so
            // neither group changes its inner order: [A, S1, B, S2] becomes [S1, A, S2, B], then
            // [S1, S2, A, B].
            if (slots[a + 1].hasPeriod(PeriodCode::SpecialMonthly) && !slots[a].hasPeriod(PeriodCode::SpecialMonthly)) {
                std::swap(slots[a], slots[a + 1]);
                exchanged = true;
            }
        }
    }
}

int16_t findInDescriptions(SearchState& search, const EventTable& table, int start) {
    std::transform(search.searchText.begin(), search.searchText.end(), search.searchText.begin(), upperAscii);
    // Descriptions are code page 850 bytes; the search text is compared in the same bytes.
    const std::string wanted = fromUtf8(search.searchText);
    // Cleared before the walk, so a miss returns -1 rather than the previous hit. A start of
    // lastFound + 1 therefore goes on after a hit and begins at 0 after a miss.
    search.lastFound = -1;
    for (int i = std::max(start, 0); i < table.eventCount; ++i) {
        std::string description = readField(table.slots[static_cast<size_t>(i)].description);
        std::transform(description.begin(), description.end(), description.begin(), upperAscii);
        if (description.find(wanted) != std::string::npos) {
            search.lastFound = static_cast<int16_t>(i);
            break;
        }
    }
    return search.lastFound;
}

}  // namespace kestal
