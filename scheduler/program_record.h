// A scheduled program as the event file stores it: the fields of the 248-byte program block.
// Text fields are terminated by a NUL inside the field; a text that fills its field has none.
#pragma once

#include <array>
#include <cstdint>

#include "core/records.h"

namespace kestal {

// How a program is started; the order of the "Run Mode:" choices.
enum class RunMode : int16_t {
    AutoConfig = 0,
    PmAsynchronous = 1,
    PmBackground = 2,
    VioFullScreen = 3,
    VioWindowed = 4,
};

constexpr int kProgramFileNameWidth = 160;
constexpr int kProgramParametersWidth = 40;
constexpr int kProgramDescriptionWidth = 40;

struct ProgramRecord {
    std::array<char, kProgramFileNameWidth> fileName{};
    std::array<char, kProgramParametersWidth> parameters{};
    std::array<char, kProgramDescriptionWidth> description{};
    int16_t postponeOption = 0;  // 1: ask before starting; any other value starts without asking
    int16_t cyclePeriod = 0;     // in boot checks
    int16_t checkCount = 0;      // boot checks since last stored or started
    int16_t runMode = 0;         // a RunMode code, or whatever a file held
};

ProgramRecord decodeProgramRecord(const ProgramBlock& block);
void encodeProgramRecord(const ProgramRecord& record, ProgramBlock& block);

}  // namespace kestal
