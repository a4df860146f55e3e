// checkLastBoot: the once-a-day rule of the boot check on the profile's "LastBoot" key, with
// today's date from the replaceable clock. The rule itself is in reminders/last_boot.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/dates.h"
#include "core/report.h"
#include "shell/profile.h"

namespace kestal {

// Shown (caption "Vortane Kestal", information icon) when no LastBoot is stored.
constexpr std::string_view kFirstBootText =
    "No Bootup data was found. This is probably because this is the first boot of Kestal. However, if it happens "
    "often please contact the author.";
// Reported (caption "ERROR", error icon, one Cancel button) when LastBoot cannot be stored.
constexpr std::string_view kLastBootWriteError = "Error Writing to OS2.INI";

// Where an information text goes: a message box in the windows, a line on the terminal.
class Informer {
public:
    virtual ~Informer() = default;
    virtual void inform(std::string_view text) = 0;
};

// 1 on the first boot check of a new day (or the first ever, which is announced with
// kFirstBootText), storing today as LastBoot; else 0, storing nothing. A LastBoot that is not a
// date counts as an earlier day. A failed store reports kLastBootWriteError and still gives 1,
// so the next boot start of the day runs the check again.
int16_t checkLastBoot(Profile& profile, const Clock& clock, Informer& informer, Reporter& reporter);

}  // namespace kestal
