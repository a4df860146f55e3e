// checkLastBoot on the profile; see last_boot.h.
#include "shell/last_boot.h"

#include "shell/settings.h"

namespace kestal {

// Decision and last day come from one read of the key, so they cannot disagree. A missing key
// leaves lastCheck empty.
BootDay readBootDay(const Profile& profile, const Clock& clock) {
    const std::optional<std::string> stored = profile.queryString(kProfileApplication, kLastBootKey);
    return BootDay{decideLastBoot(stored, clock.today()), stored ? parseLastBoot(*stored) : std::nullopt};
}

bool storeBootDay(Profile& profile, const BootDay& day, Reporter& reporter) {
    // Without a new text the profile is not touched and the result is true, so false always means
    // a failed write.
    if (day.decision.newText && !profile.writeString(kProfileApplication, kLastBootKey, *day.decision.newText)) {
        reporter.error(describeFixedBox(FixedBox::ProfileWriteFailed).text);
        return false;
    }
    return true;
}

int16_t checkLastBoot(Profile& profile, const Clock& clock, MessageDisplay& display, Reporter& reporter, bool* stored) {
    const BootDay day = readBootDay(profile, clock);
    if (day.decision.outcome == LastBootOutcome::FirstBoot) {
        display.showBox(describeFixedBox(FixedBox::NoBootData));
    }
    const bool written = storeBootDay(profile, day, reporter);
    if (stored != nullptr) {
        *stored = written;
    }
    // Taken from the decision alone: a failed store does not cancel the check, and the caller
    // learns of it through `stored`.
    return day.decision.runCheck ? 1 : 0;
}

}  // namespace kestal
