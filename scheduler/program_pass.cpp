// The boot check's pass over the scheduled programs; see program_pass.h.
#include "scheduler/program_pass.h"

#include <algorithm>

#include "scheduler/program_table.h"

namespace kestal {
namespace {

int16_t wrapped(int value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace

void runProgramPass(ProgramTable& table, ProgramPrompt& prompt, ProgramStarter& starter) {
    const int count = std::clamp<int>(table.programCount, 0, kMaxPrograms);
    for (int slot = 0; slot < count; ++slot) {
        ProgramBlock& block = table.slots[static_cast<size_t>(slot)];
        ProgramRecord record = decodeProgramRecord(block);
        if (!isProgramDue(record)) {
            continue;
        }
        if (record.postponeOption == 1) {
            bool attempted = false;
            const ConfirmedStart startNow = [&] {
                if (attempted) {
                    return;
                }
                attempted = true;
                if (!starter.start(record, StartVariant::Confirmed)) {
                    prompt.startFailed(slot, record, StartVariant::Confirmed);
                }
            };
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
    for (int slot = 0; slot < count; ++slot) {
        ProgramBlock& block = table.slots[static_cast<size_t>(slot)];
        ProgramRecord record = decodeProgramRecord(block);
        record.checkCount = wrapped(record.checkCount + 1);
        encodeProgramRecord(record, block);
    }
}

}  // namespace kestal
