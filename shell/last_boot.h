// checkLastBoot: the once-a-day rule of the boot check on the profile's "LastBoot" key, with
// today's date from the replaceable clock. The rule itself is in reminders/last_boot.h.
#pragma once

#include <cstdint>
#include <optional>

#include "core/dates.h"
#include "core/report.h"
#include "reminders/last_boot.h"
#include "shell/messages.h"
#include "shell/profile.h"

namespace kestal {

// 1 on the first boot check of a new day (or the first ever, which shows the "No Bootup data"
// box), storing today as LastBoot; else 0, storing nothing. A LastBoot that is not a date
// counts as an earlier day. A failed store reports "Error Writing to OS2.INI" and still gives 1,
// so the next boot start of the day runs the check again; `stored`, when given, is set false
// then (and true otherwise), so that the caller starts nothing that the next one would start
// again.
int16_t checkLastBoot(Profile& profile, const Clock& clock, MessageDisplay& display, Reporter& reporter,
                      bool* stored = nullptr);

// The same rule in two steps, for a boot check that counts the day only once its reminders
// have reached the user: the decision (and the day of the last check, when LastBoot is a
// date), then, when the reminders were shown, the store of today.
struct BootDay {
    LastBootDecision decision;
    std::optional<Date> lastCheck;
};
BootDay readBootDay(const Profile& profile, const Clock& clock);
// Stores the decision's new LastBoot, when it has one; a failed store reports "Error Writing
// to OS2.INI" and gives false.
bool storeBootDay(Profile& profile, const BootDay& day, Reporter& reporter);

}  // namespace kestal
