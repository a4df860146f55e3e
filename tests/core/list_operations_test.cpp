// Removing, duplicating, restoring, sorting and searching the event list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/list_operations.h"
#include "core/text_field.h"
#include "tests/support/event_builder.h"

namespace kestal {
namespace {

using test::EventBuilder;
using test::RecordingSink;
using test::tableOf;

// A table of n events described "E0", "E1", ...
std::unique_ptr<EventTable> numberedTable(int n) {
    std::vector<EventRecord> events;
    for (int i = 0; i < n; ++i) {
        // With kMaxEvents events the day runs up to 500; the tests that use this table look at
        // descriptions and not at dates.
        events.push_back(EventBuilder().date(i + 1, 3, 1997).text("E" + std::to_string(i)));
    }
    return tableOf(events);
}

std::vector<std::string> descriptions(const EventTable& table) {
    std::vector<std::string> out;
    for (int i = 0; i < table.eventCount; ++i) {
        out.push_back(readField(table.slots[static_cast<size_t>(i)].description));
    }
    return out;
}

// Each removal moves the later events down one slot, so a walk over original line numbers has to
// allow for the lines already gone. For 2, 5 and 6 the events sit in slots 2, 4 and 4 when their
// turn comes. The order given does not matter: 6, 2, 5 still leaves E6 in the buffer, so the
// highest line goes last. A line given twice counts once, and lines outside 0 to 7 are passed
// over.
TEST(ListOperations, DeleteWalksRemoveExactlyTheSelectedLines) {
    struct Case {
        std::string_view name;
        std::vector<int> selected;
        std::vector<std::string> left;
        std::string held;  // empty: nothing held
    };
    const Case cases[] = {
        {"three lines", {2, 5, 6}, {"E0", "E1", "E3", "E4", "E7"}, "E6"},
        {"first line", {0}, {"E1", "E2", "E3", "E4", "E5", "E6", "E7"}, "E0"},
        {"last line", {7}, {"E0", "E1", "E2", "E3", "E4", "E5", "E6"}, "E7"},
        {"every line", {0, 1, 2, 3, 4, 5, 6, 7}, {}, "E7"},
        {"neighbours at the end", {6, 7}, {"E0", "E1", "E2", "E3", "E4", "E5"}, "E7"},
        {"lines out of order", {6, 2, 5}, {"E0", "E1", "E3", "E4", "E7"}, "E6"},
        {"a line given twice", {3, 3}, {"E0", "E1", "E2", "E4", "E5", "E6", "E7"}, "E3"},
        {"lines past the list", {8, -1, 40}, {"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7"}, ""},
        {"nothing selected", {}, {"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = numberedTable(8);
        UndeleteBuffer undelete;
        int16_t listChanged = 0;
        RecordingSink sink;
        const int removed = removeListedEvents(*table, c.selected, undelete, listChanged, sink);
        EXPECT_EQ(descriptions(*table), c.left);
        // The result counts events really removed, not lines asked for: {3, 3} gives 1 and {8, -1,
        // 40} gives 0.
        EXPECT_EQ(removed, 8 - static_cast<int>(c.left.size()));
        EXPECT_EQ(static_cast<int>(sink.removed.size()), removed);
        EXPECT_EQ(undelete.deletedEventHeld, c.held.empty() ? 0 : 1);
        EXPECT_EQ(listChanged, c.held.empty() ? 0 : 1);
        if (!c.held.empty()) {
            EXPECT_EQ(readField(undelete.deletedEvent.description), c.held);
            // The sink is told of each removed event in turn, while the buffer has room for one,
            // so the sink's last entry and the buffer must agree.
            EXPECT_EQ(sink.removed.back(), c.held);
        }
    }
}

TEST(ListOperations, UndeleteAppendsTheLastRemovedEventAtTheEnd) {
    auto table = numberedTable(8);
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    NoRemovedEventSink sink;
    const int lines[] = {2, 5, 6};
    // Each removal overwrites the buffer, so of E2, E5 and E6 just the last can come back, and it
    // goes to the end and not to its old line.
    removeListedEvents(*table, lines, undelete, listChanged, sink);
    // The removal set the flag to 1. Clearing it makes the later check depend on the restore
    // alone.
    listChanged = 0;
    EXPECT_EQ(restoreDeletedEvent(*table, undelete, listChanged), AppendResult::Appended);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"E0", "E1", "E3", "E4", "E7", "E6"}));
    EXPECT_EQ(listChanged, 1);
    EXPECT_EQ(undelete.deletedEventHeld, 1) << "the Undelete command clears it, not the restore";
}

TEST(ListOperations, RemovalKeepsTheCarriedFieldsAndClearsTheReservedByte) {
    EventRecord carried = EventBuilder().date(4, 4, 1998).text("carried").custom("Club");
    storeTerminated(carried.reservedText, "kept");
    carried.reservedWord = 77;
    // A nonzero value that must not travel with the event: the check below expects 0 both after
    // the move and after the restore.
    carried.reservedByte = 9;
    auto table = tableOf({EventBuilder().text("first"), carried});
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    NoRemovedEventSink sink;
    const auto expectCarried = [](const EventRecord& event) {
        EXPECT_EQ(readField(event.description), "carried");
        EXPECT_EQ(readField(event.customType), "Club");
        EXPECT_EQ(readField(event.reservedText), "kept");
        EXPECT_EQ(event.reservedWord, 77);
        EXPECT_EQ(event.day, 4);
        EXPECT_EQ(event.month, 4);
        EXPECT_EQ(event.year, 1998);
        EXPECT_EQ(event.reservedByte, 0);
    };
    // Removing slot 0 brings the carried event down from slot 1, which tests the copy between
    // slots. The next removal and the restore test the copies into the buffer and out of it.
    ASSERT_TRUE(removeEvent(*table, 0, undelete, listChanged, sink));
    {
        SCOPED_TRACE("moved down");
        expectCarried(table->slots[0]);
    }
    // The undelete buffer holds the whole event, so Undelete gives it back unchanged.
    ASSERT_TRUE(removeEvent(*table, 0, undelete, listChanged, sink));
    ASSERT_EQ(restoreDeletedEvent(*table, undelete, listChanged), AppendResult::Appended);
    SCOPED_TRACE("restored");
    expectCarried(table->slots[0]);
}

TEST(ListOperations, RemovingFromAnEmptyTableChangesNothing) {
    EventTable table;
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    RecordingSink sink;
    EXPECT_FALSE(removeEvent(table, 0, undelete, listChanged, sink));
    EXPECT_EQ(undelete.deletedEventHeld, 0);
    EXPECT_EQ(listChanged, 0);
    EXPECT_TRUE(sink.removed.empty());
}

TEST(ListOperations, DuplicateCopiesEveryFieldButTheReservedByte) {
    EventRecord source = EventBuilder().date(18, 7, 1997).period('W').type('*').custom("Choir").text("Party");
    source.startHour = 7;
    source.startMarker = 'p';
    storeTerminated(source.reservedText, "carried");
    source.reservedByte = 5;
    auto table = tableOf({source});
    EXPECT_EQ(duplicateEvent(*table, 0), AppendResult::Appended);
    ASSERT_EQ(table->eventCount, 2);
    const EventRecord& copy = table->slots[1];
    EXPECT_EQ(readField(copy.description), "Party");
    EXPECT_EQ(readField(copy.customType), "Choir");
    EXPECT_EQ(readField(copy.reservedText), "carried");
    EXPECT_EQ(copy.period, 'W');
    EXPECT_EQ(copy.startMarker, 'p');
    EXPECT_EQ(copy.reservedByte, 0);
    // With two events the valid lines are 0 and 1, so 2 is the first line past the end.
    EXPECT_EQ(duplicateEvent(*table, 2), AppendResult::NothingToAdd);
    EXPECT_EQ(duplicateEvent(*table, -1), AppendResult::NothingToAdd);
    EXPECT_EQ(table->eventCount, 2);
}

TEST(ListOperations, AFullTableRefusesDuplicateAndRestore) {
    auto table = numberedTable(kMaxEvents);
    UndeleteBuffer undelete;
    undelete.deletedEventHeld = 1;
    storeTerminated(undelete.deletedEvent.description, "held");
    int16_t listChanged = 0;
    EXPECT_EQ(duplicateEvent(*table, 0), AppendResult::TableFull);
    // The refused restore still sets listChanged, which a check below expects to be 1. The last
    // slot must still hold E499, so neither refused call may write over it.
    EXPECT_EQ(restoreDeletedEvent(*table, undelete, listChanged), AppendResult::TableFull);
    EXPECT_EQ(table->eventCount, kMaxEvents);
    EXPECT_EQ(readField(table->slots[kMaxEvents - 1].description), "E499");
    EXPECT_EQ(listChanged, 1);

    NoRemovedEventSink sink;
    // Removing E0 frees a slot but also replaces "held" in the buffer, so the restore that now
    // fits brings back E0.
    removeEvent(*table, 0, undelete, listChanged, sink);
    EXPECT_EQ(restoreDeletedEvent(*table, undelete, listChanged), AppendResult::Appended);
    EXPECT_EQ(readField(table->slots[kMaxEvents - 1].description), "E0");
}

TEST(ListOperations, RestoreWithNothingHeldStillAsksForARefill) {
    auto table = numberedTable(2);
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    // An empty buffer adds nothing, yet the flag is set as for a real restore, so a caller cannot
    // take it as a sign that the table changed.
    EXPECT_EQ(restoreDeletedEvent(*table, undelete, listChanged), AppendResult::NothingToAdd);
    EXPECT_EQ(table->eventCount, 2);
    EXPECT_EQ(listChanged, 1);
}

EventRecord dated(int day, int month, int year, std::string_view text, char period = 'O') {
    return EventBuilder().date(day, month, year).period(period).text(text);
}

// The rows fit a key of 30 times the month plus the day: 31 Jan and 1 Feb both give 61, so neither
// passes the other. Events of period 'S' go above the rest and keep their order among themselves.
// One with a higher key also blocks later events: 2/6 gives 182, so 10 May with 160 stays below 20
// May with 170. With 10/3 the key is 100, 10 May gets past it, and the two May events end in date
// order.
TEST(ListOperations, SortOrdersByMonthAndDayWithTheSpecialMonthlyQuirk) {
    struct Case {
        std::string_view name;
        std::vector<EventRecord> events;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {"equal keys keep their order",
         {dated(31, 1, 1997, "31 Jan"), dated(1, 2, 1997, "1 Feb")},
         {"31 Jan", "1 Feb"}},
        {"equal keys keep their order, reversed",
         {dated(1, 2, 1997, "1 Feb"), dated(31, 1, 1997, "31 Jan")},
         {"1 Feb", "31 Jan"}},
        {"a special monthly event holds later events back",
         {dated(20, 5, 1997, "20 May"), dated(2, 6, 0, "2nd Friday", 'S'), dated(10, 5, 1997, "10 May")},
         {"2nd Friday", "20 May", "10 May"}},
        {"a special monthly event with a lower key is passed upwards and lets later events through",
         {dated(20, 5, 1997, "20 May"), dated(10, 3, 0, "2nd Monday", 'S'), dated(10, 5, 1997, "10 May")},
         {"2nd Monday", "10 May", "20 May"}},
        {"special monthly events out of key order keep their order and hold the rest back",
         {dated(1, 7, 0, "S late", 'S'), dated(3, 2, 0, "S early", 'S'), dated(5, 1, 1997, "5 Jan")},
         {"S late", "S early", "5 Jan"}},
        {"years take no part",
         {dated(6, 3, 1990, "6 Mar 1990"), dated(5, 3, 2001, "5 Mar 2001")},
         {"5 Mar 2001", "6 Mar 1990"}},
        {"special monthly events rise to the top in their order",
         {dated(1, 1, 1997, "1 Jan"), dated(3, 2, 0, "S one", 'S'), dated(2, 1, 1997, "2 Jan"),
          dated(1, 7, 0, "S two", 'S')},
         {"S one", "S two", "1 Jan", "2 Jan"}},
        {"reverse order",
         {dated(25, 12, 1997, "25 Dec"), dated(14, 7, 1997, "14 Jul"), dated(1, 1, 1997, "1 Jan")},
         {"1 Jan", "14 Jul", "25 Dec"}},
        {"a single event", {dated(9, 9, 1999, "only")}, {"only"}},
        {"an empty table", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf(c.events);
        sortEvents(*table);
        EXPECT_EQ(descriptions(*table), c.sorted);
    }
}

TEST(ListOperations, SearchIgnoresLetterCaseAndLeavesTheTextInUpperCase) {
    auto table = tableOf({dated(1, 1, 1997, "Dentist"), dated(2, 1, 1997, "Staff party"),
                          dated(3, 1, 1997, "Party at Jo's"), dated(4, 1, 1997, "M\x81ller's birthday")});
    struct Case {
        std::string_view text;
        int start;
        int found;
        std::string_view heldAs;
    };
    // The start is the first line looked at: -5 counts as 0, and a start past the last event finds
    // nothing, even for a text that occurs earlier. An empty text matches at the start line
    // itself. A text longer than the description is simply a miss.
    const Case cases[] = {
        {"ART", 0, 1, "ART"},
        {"art", 0, 1, "ART"},
        {"party", 2, 2, "PARTY"},
        {"y", 0, 1, "Y"},
        {"D", 0, 0, "D"},
        {"dentist!", 0, -1, "DENTIST!"},
        {"Dentist", 1, -1, "DENTIST"},
        {"Staff party and more than the description holds", 0, -1, "STAFF PARTY AND MORE THAN THE DESCRIPTION HOLDS"},
        {"", 0, 0, ""},
        {"", 3, 3, ""},
        {"m\xc3\xbcller", 0, 3, "M\xc3\xbcLLER"},  // ü is left as it is and matches the stored byte
        {"party", -5, 1, "PARTY"},
        {"party", 4, -1, "PARTY"},
        {"party", 600, -1, "PARTY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" from " << c.start);
        // The 7 is no line of this four-event table, so a search that does not store its result,
        // hit or miss, is noticed.
        SearchState search{std::string(c.text), 7};
        EXPECT_EQ(findInDescriptions(search, *table, c.start), c.found);
        EXPECT_EQ(search.lastFound, c.found);
        EXPECT_EQ(search.searchText, c.heldAs);
    }
}

TEST(ListOperations, FindNextWalksEveryMatchAndStartsOverAfterAMiss) {
    auto table =
        tableOf({dated(1, 1, 1997, "Staff party"), dated(2, 1, 1997, "Dentist"), dated(3, 1, 1997, "Garden party")});
    SearchState search{"party", -1};
    std::vector<int> hits;
    for (int i = 0; i < 4; ++i) {
        hits.push_back(findInDescriptions(search, *table, search.lastFound + 1));
    }
    EXPECT_EQ(hits, (std::vector<int>{0, 2, -1, 0}));
}

}  // namespace
}  // namespace kestal
