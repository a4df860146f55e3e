// The scheduled programs of a database: the due test, storing a program from the edit dialog,
// deleting one and clearing the table. The tables are the event file's own; the caller marks the
// database as changed after a store or a delete.
#pragma once

#include <string>

#include "core/tables.h"
#include "scheduler/program_record.h"

namespace kestal {

// Due when checkCount is not 0 and a multiple of cyclePeriod. A cyclePeriod of 0 is never due.
//   {cyclePeriod 3, checkCount 3}: due;  {3, 4}: not due;  {3, 0}: not due
bool isProgramDue(const ProgramRecord& record);

// What the edit dialog hands over. Texts are UTF-8 as typed; they are stored without their
// leading and trailing blanks, in code page 850, cut to their fields (40, 160 and 40 characters).
struct ProgramEntry {
    std::string description;
    std::string fileName;
    std::string parameters;
    int16_t cyclePeriod = 1;
    bool postpone = false;
    int16_t runMode = 0;
};

// Stores the entry into `slot`, or appends it when slot is -1; checkCount starts at 1 either way,
// so an edited program restarts its cycle. Returns the slot, or -1 (nothing written) when the
// slot names no program or the table already holds 30.
int storeProgram(ProgramTable& table, int slot, const ProgramEntry& entry);

// Removes the program in `slot`; the later ones move down a slot each, whole. False when the
// slot names no program.
bool deleteProgram(ProgramTable& table, int slot);

// No programs, every slot zeroed (File New).
void clearPrograms(ProgramTable& table);

}  // namespace kestal
