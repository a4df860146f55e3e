// The scheduled programs' table: the due test, storing from the edit dialog, deleting and
// clearing.
#include "scheduler/program_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/text_field.h"

namespace kestal {
namespace {

// Fills program tables through storeProgram and checks what storing, deleting and clearing leave
// behind by decoding slots back into records. Slots hold encoded blocks, so a test that needs a
// count or run mode of its own decodes a slot, changes the record and encodes it back. Each test
// that needs a table makes its own, so no state passes between them. The slot given to recordAt
// must lie inside the array.
ProgramRecord recordAt(const ProgramTable& table, int slot) {
    return decodeProgramRecord(table.slots[static_cast<size_t>(slot)]);
}

// The name goes into all three texts, so each of them tells which program a slot holds: "rsync"
// gives the file name /usr/bin/rsync.
ProgramEntry entryNamed(std::string name) {
    ProgramEntry entry;
    entry.description = name + " backup";
    entry.fileName = "/usr/bin/" + name;
    entry.parameters = "--quiet " + name;
    entry.cyclePeriod = 3;
    entry.postpone = true;
    entry.runMode = 2;
    return entry;
}

TEST(ProgramTable, DueTest) {
    struct Case {
        int16_t cyclePeriod;
        int16_t checkCount;
        bool due;
    };
    // A program is due when neither number is 0 and the count divides evenly by the cycle: 6 by 3
    // is due, 4 by 3 leaves 1 and is not. Signs do not matter, so -3 by 3 is due. The last case
    // divides the lowest int16_t by -1, and the result, 32768, does not fit that type.
    const Case cases[] = {
        {1, 1, true},   {1, 7, true},  {3, 1, false},  {3, 2, false},      {3, 3, true},  {3, 6, true},
        {3, 4, false},  {1, 0, false}, {3, 0, false},  {0, 3, false},      {0, 0, false}, {3, -3, true},
        {3, -4, false}, {-3, 6, true}, {99, 99, true}, {-1, -32768, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycle " << c.cyclePeriod << " count " << c.checkCount);
        ProgramRecord record;
        record.cyclePeriod = c.cyclePeriod;
        record.checkCount = c.checkCount;
        EXPECT_EQ(isProgramDue(record), c.due);
    }
}

TEST(ProgramTable, StoreTrimsCutsAndRestartsTheCycle) {
    auto table = std::make_unique<ProgramTable>();
    ProgramEntry entry = entryNamed("tar");
    entry.description = "  Weekly backup  ";
    // Ten characters more than the field's 160, so the end has to be cut.
    entry.fileName = std::string(170, 'f');
    entry.parameters = "  Grüße  ";
    // Slot -1 asks for a new program; the result is the slot it was given.
    ASSERT_EQ(storeProgram(*table, -1, entry), 0);
    EXPECT_EQ(table->programCount, 1);
    const ProgramRecord stored = recordAt(*table, 0);
    EXPECT_EQ(readField(stored.description), "Weekly backup");
    EXPECT_EQ(readField(stored.fileName), std::string(160, 'f'));  // fills the field, no terminator
    EXPECT_EQ(readField(stored.parameters), "Gr\x81\xE1\x65");     // code page 850
    EXPECT_EQ(stored.cyclePeriod, 3);
    EXPECT_EQ(stored.postponeOption, 1);
    EXPECT_EQ(stored.checkCount, 1);
    EXPECT_EQ(stored.runMode, 2);

    // Editing restarts the cycle and leaves the other slots alone.
    ASSERT_EQ(storeProgram(*table, -1, entryNamed("rsync")), 1);
    // Storing sets the count to 1, so a 2 written into the slot by hand makes the restart visible
    // after the edit.
    ProgramRecord advanced = recordAt(*table, 0);
    advanced.checkCount = 2;
    encodeProgramRecord(advanced, table->slots[0]);
    entry.postpone = false;
    entry.fileName = "tar";
    ASSERT_EQ(storeProgram(*table, 0, entry), 0);
    EXPECT_EQ(table->programCount, 2);
    EXPECT_EQ(recordAt(*table, 0).checkCount, 1);
    EXPECT_EQ(recordAt(*table, 0).postponeOption, 0);
    EXPECT_EQ(readField(recordAt(*table, 0).fileName), "tar");
    EXPECT_EQ(readField(recordAt(*table, 1).fileName), "/usr/bin/rsync");
}

TEST(ProgramTable, StoreRefusesSlotsThatNameNoProgram) {
    auto table = std::make_unique<ProgramTable>();
    for (int i = 0; i < kMaxPrograms; ++i) {
        ASSERT_EQ(storeProgram(*table, -1, entryNamed("p" + std::to_string(i))), i);
    }
    const auto before = std::make_unique<ProgramTable>(*table);
    // The table is full, so -1 has no free slot to append to; the others lie outside the stored
    // programs.
    for (const int slot : {-1, -2, 30, 31}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(storeProgram(*table, slot, entryNamed("extra")), -1);
        EXPECT_EQ(table->programCount, kMaxPrograms);
        EXPECT_EQ(std::memcmp(table->slots.data(), before->slots.data(), sizeof table->slots), 0);
    }
}

TEST(ProgramTable, DeleteMovesTheLaterProgramsDownWhole) {
    auto table = std::make_unique<ProgramTable>();
    for (const char* name : {"first", "second", "third"}) {
        storeProgram(*table, -1, entryNamed(name));
    }
    // Storing this entry would give count 1 and run mode 2; other values show that a move carries
    // the stored block and does not build it anew.
    ProgramRecord third = recordAt(*table, 2);
    third.checkCount = 17;
    third.runMode = 4;
    encodeProgramRecord(third, table->slots[2]);
    const ProgramBlock second = table->slots[1];
    const ProgramBlock thirdBlock = table->slots[2];

    ASSERT_TRUE(deleteProgram(*table, 0));
    EXPECT_EQ(table->programCount, 2);
    EXPECT_EQ(table->slots[0].bytes, second.bytes);
    EXPECT_EQ(table->slots[1].bytes, thirdBlock.bytes);
    EXPECT_EQ(readField(recordAt(*table, 1).fileName), "/usr/bin/third");

    ASSERT_TRUE(deleteProgram(*table, 1));
    EXPECT_EQ(table->programCount, 1);
    EXPECT_EQ(table->slots[0].bytes, second.bytes);
    // One program is left, in slot 0, so 1 is the first slot past the end.
    for (const int slot : {-1, 1, 5}) {
        EXPECT_FALSE(deleteProgram(*table, slot));
    }
    EXPECT_EQ(table->programCount, 1);
}

TEST(ProgramTable, ClearEmptiesEverySlot) {
    auto table = std::make_unique<ProgramTable>();
    storeProgram(*table, -1, entryNamed("a"));
    storeProgram(*table, -1, entryNamed("b"));
    deleteProgram(*table, 1);  // slot 1 still holds b's bytes
    clearPrograms(*table);
    EXPECT_EQ(table->programCount, 0);
    // Goes over the whole array, not just the first programCount slots, so bytes left by a
    // deletion must be gone too.
    for (const ProgramBlock& block : table->slots) {
        EXPECT_EQ(block.bytes, ProgramBlock{}.bytes);
    }
}

}  // namespace
}  // namespace kestal
