// The boot check's pass over the scheduled programs: each due program is offered (when it may
// be postponed) or started at once, in table order, then every program's checkCount goes up by
// one. Over boot checks a program thus runs every cyclePeriod checks:
//
//   not due: +1;  started, or confirmed and failed: 0, then +1 = 1;  declined: -1, then +1
//   (unchanged, so due again at the next check);  unattended start failed: unchanged, then +1
#pragma once

#include <functional>

#include "core/tables.h"
#include "scheduler/program_record.h"

namespace kestal {

// The unattended start is made by the boot check itself; the confirmed one after the user said Yes.
enum class StartVariant { Unattended, Confirmed };

// Starts a program; true when it started. The launcher's ProcessStarter starts real processes.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual bool start(const ProgramRecord& record, StartVariant variant) = 0;
};

// The confirmed start of the program asked about, handed to the prompt. A prompt that calls it
// before it returns makes the start while its question is still shown, so that a failure is told
// over the question; after a Yes the pass makes the start itself when the prompt did not. Either
// way it is made once.
using ConfirmedStart = std::function<void()>;

// What the pass asks of the user: whether to run a postponable program now (Yes: true), and
// telling of a start that failed. `slot` is the program's slot in the table.
class ProgramPrompt {
public:
    virtual ~ProgramPrompt() = default;
    virtual bool confirmStart(int slot, const ProgramRecord& record, const ConfirmedStart& startNow) = 0;
    virtual void startFailed(int slot, const ProgramRecord& record, StartVariant variant) = 0;
};

// Runs the pass over the table's programs; counts wrap at 16 bits. Returns true when a program's
// count changed (false for an empty table, or one whose due programs were all declined), that is
// when the table is to be saved.
bool runProgramPass(ProgramTable& table, ProgramPrompt& prompt, ProgramStarter& starter);

}  // namespace kestal
