// The boot check's pass over the scheduled programs; see program_pass.h.
#include "scheduler/program_pass.h"

#include <algorithm>
#include <array>

#include "scheduler/program_table.h"

namespace kestal {
namespace {

// Going through uint16_t reduces the value modulo 65536, so 32767 + 1 becomes -32768.
int16_t wrapped(int value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace

bool runProgramPass(ProgramTable& table, ProgramPrompt& prompt, ProgramStarter& starter) {
    // Keeps a count outside the table's range from indexing past the slots.
    const int count = std::clamp<int>(table.programCount, 0, kMaxPrograms);
    std::array<int16_t, kMaxPrograms> countsBefore{};
    for (int slot = 0; slot < count; ++slot) {
        ProgramBlock& block = table.slots[static_cast<size_t>(slot)];
        ProgramRecord record = decodeProgramRecord(block);
        countsBefore[static_cast<size_t>(slot)] = record.checkCount;
        if (!isProgramDue(record)) {
            continue;
        }
        if (record.postponeOption == 1) {
            bool attempted = false;
            // Captures this round's locals by reference, so a prompt may call it only before
            // confirmStart returns. The flag makes a second call do nothing.
            const ConfirmedStart startNow = [&] {
                if (attempted) {
                    return;
                }
                attempted = true;
                if (!starter.start(record, StartVariant::Confirmed)) {
                    prompt.startFailed(slot, record, StartVariant::Confirmed);
                }
            };
            // The answer alone decides the count: a prompt that made the start and still returns
            // false is counted as a refusal.
            if (prompt.confirmStart(slot, record, startNow)) {
                startNow();
                // A confirmed start restarts the cycle whether or not it worked.
                record.checkCount = 0;
            } else {
                record.checkCount = wrapped(record.checkCount - 1);
            }
        } else if (starter.start(record, StartVariant::Unattended)) {
            record.checkCount = 0;
        } else {
            prompt.startFailed(slot, record, StartVariant::Unattended);
        }
        encodeProgramRecord(record, block);
    }
    bool changed = false;
    // A second loop, since the first skips programs that are not due and these must be counted
    // too.
    for (int slot = 0; slot < count; ++slot) {
        ProgramBlock& block = table.slots[static_cast<size_t>(slot)];
        ProgramRecord record = decodeProgramRecord(block);
        record.checkCount = wrapped(record.checkCount + 1);
        encodeProgramRecord(record, block);
        // Compares with the count from before the pass: a started program that held 1 goes to 0
        // and back to 1, which is no change.
        changed = changed || record.checkCount != countsBefore[static_cast<size_t>(slot)];
    }
    return changed;
}

}  // namespace kestal
