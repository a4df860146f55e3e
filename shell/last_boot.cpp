// checkLastBoot on the profile; see last_boot.h.
#include "shell/last_boot.h"

#include "reminders/last_boot.h"
#include "shell/settings.h"

namespace kestal {

int16_t checkLastBoot(Profile& profile, const Clock& clock, Informer& informer, Reporter& reporter) {
    const Date today = clock.today();
    const LastBootDecision decision = decideLastBoot(profile.queryString(kProfileApplication, kLastBootKey), today);
    if (decision.outcome == LastBootOutcome::FirstBoot) {
        informer.inform(kFirstBootText);
    }
    if (decision.newText && !profile.writeString(kProfileApplication, kLastBootKey, *decision.newText)) {
        reporter.error(kLastBootWriteError);
    }
    return decision.runCheck ? 1 : 0;
}

}  // namespace kestal
