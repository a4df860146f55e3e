// checkLastBoot on the profile; see last_boot.h.
#include "shell/last_boot.h"

#include "reminders/last_boot.h"
#include "shell/settings.h"

namespace kestal {

int16_t checkLastBoot(Profile& profile, const Clock& clock, MessageDisplay& display, Reporter& reporter, bool* stored) {
    const Date today = clock.today();
    const LastBootDecision decision = decideLastBoot(profile.queryString(kProfileApplication, kLastBootKey), today);
    if (decision.outcome == LastBootOutcome::FirstBoot) {
        display.showBox(describeFixedBox(FixedBox::NoBootData));
    }
    const bool failed = decision.newText && !profile.writeString(kProfileApplication, kLastBootKey, *decision.newText);
    if (failed) {
        reporter.error(describeFixedBox(FixedBox::ProfileWriteFailed).text);
    }
    if (stored != nullptr) {
        *stored = !failed;
    }
    return decision.runCheck ? 1 : 0;
}

}  // namespace kestal
