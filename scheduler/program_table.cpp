// The scheduled programs of a database; see program_table.h.
#include "scheduler/program_table.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/codepage.h"
#include "core/text_field.h"

namespace kestal {
namespace {

// A text that fills its field has no terminator; a shorter one ends with a NUL and leaves the
// bytes after it as they were.
void storeInField(std::span<char> field, std::string_view utf8) {
    // The cut comes after the conversion, so it counts bytes of the one-byte code page and cannot
    // split a UTF-8 sequence.
    const std::string text = fromUtf8(trimBlanks(utf8));
    const size_t length = std::min(text.size(), field.size());
    std::copy_n(text.begin(), length, field.begin());
    if (length < field.size()) {
        field[length] = '\0';
    }
}

}  // namespace

bool isProgramDue(const ProgramRecord& record) {
    // Both zero tests are needed: 0 % 3 is 0 and would count as due, and a cyclePeriod of 0 would
    // divide by zero.
    return record.checkCount != 0 && record.cyclePeriod != 0 && record.checkCount % record.cyclePeriod == 0;
}

int storeProgram(ProgramTable& table, int slot, const ProgramEntry& entry) {
    if (slot == -1) {
        if (table.full()) {
            return -1;
        }
        // The first free slot; the count is raised only after its block is written.
        slot = table.programCount;
    } else if (slot < 0 || slot >= table.programCount) {
        return -1;
    }
    ProgramBlock& block = table.slots[static_cast<size_t>(slot)];
    // Starting from the block's own record keeps the bytes behind each new terminator as they
    // were. On an append these are whatever the free slot last held.
    ProgramRecord record = decodeProgramRecord(block);
    storeInField(record.description, entry.description);
    storeInField(record.fileName, entry.fileName);
    storeInField(record.parameters, entry.parameters);
    record.cyclePeriod = entry.cyclePeriod;
    record.postponeOption = entry.postpone ? 1 : 0;
    // With a cyclePeriod of 1 the program is due at this count already; with 3, when the count
    // reaches 3.
    record.checkCount = 1;
    record.runMode = entry.runMode;
    encodeProgramRecord(record, block);
    if (slot == table.programCount) {
        ++table.programCount;
    }
    return slot;
}

bool deleteProgram(ProgramTable& table, int slot) {
    if (slot < 0 || slot >= table.programCount) {
        return false;
    }
    const auto first = table.slots.begin() + slot;
    // With 5 programs and slot 1, blocks 2 to 4 move to 1 to 3, and slot 4 keeps its old bytes
    // beyond the new count. Deleting the last one copies nothing.
    std::copy(first + 1, table.slots.begin() + table.programCount, first);
    --table.programCount;
    return true;
}

void clearPrograms(ProgramTable& table) {
    table.slots.fill(ProgramBlock{});
    table.programCount = 0;
}

}  // namespace kestal
