// Byte layout of a scheduled program; see program_record.h.
#include "scheduler/program_record.h"

#include "core/byte_order.h"

namespace kestal {
namespace {

// Offsets in bytes: three text fields, then four 16-bit numbers two bytes apart.
constexpr size_t kParametersAt = 160, kDescriptionAt = 200, kPostponeAt = 240, kCycleAt = 242, kCheckCountAt = 244,
                 kRunModeAt = 246;
// Each assertion ties an offset to the end of the field before it, such as 160 + 40 = 200, so a
// changed width stops the build instead of shifting the fields. The last one fixes the size at 246
// + 2 = 248.
static_assert(kParametersAt == kProgramFileNameWidth);
static_assert(kDescriptionAt == kParametersAt + kProgramParametersWidth);
static_assert(kPostponeAt == kDescriptionAt + kProgramDescriptionWidth);
static_assert(kRunModeAt + 2 == kProgramRecordSize);

}  // namespace

// Copies values without checking them, so an unknown run mode gets through and is refused only at
// the start.
ProgramRecord decodeProgramRecord(const ProgramBlock& block) {
    const std::span<const uint8_t> in(block.bytes);
    ProgramRecord r;
    getBytes(in, 0, r.fileName);
    getBytes(in, kParametersAt, r.parameters);
    getBytes(in, kDescriptionAt, r.description);
    r.postponeOption = getInt16(in, kPostponeAt);
    r.cyclePeriod = getInt16(in, kCycleAt);
    r.checkCount = getInt16(in, kCheckCountAt);
    r.runMode = getInt16(in, kRunModeAt);
    return r;
}

// Writes each field back at the offset decodeProgramRecord reads it from; a new field has to be
// added to both.
void encodeProgramRecord(const ProgramRecord& r, ProgramBlock& block) {
    const std::span<uint8_t> out(block.bytes);
    putBytes(out, 0, r.fileName);
    putBytes(out, kParametersAt, r.parameters);
    putBytes(out, kDescriptionAt, r.description);
    putInt16(out, kPostponeAt, r.postponeOption);
    putInt16(out, kCycleAt, r.cyclePeriod);
    putInt16(out, kCheckCountAt, r.checkCount);
    putInt16(out, kRunModeAt, r.runMode);
}

}  // namespace kestal
