// The reminder settings in the profile; see reminder_settings.h.
#include "shell/reminder_settings.h"

#include <algorithm>

#include "core/text_field.h"
#include "reminders/last_boot.h"
#include "shell/settings.h"

namespace kestal {
namespace {

// One or two digits, whole; nothing otherwise.
std::optional<int> twoDigits(std::string_view text) {
    // The length limit keeps the value within 0 to 99, so the sum below cannot overflow.
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Folds only A to Z, whatever the locale; other bytes must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Splits at the first colon and needs one or two digits on each side. "8:05:30" leaves "05:30" for
// the minutes and is refused, as is "8: 05", because blanks are dropped only at the outer ends.
std::optional<TimeOfDay> parseTimeOfDay(std::string_view text) {
    text = trimBlanks(text);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto hour = twoDigits(text.substr(0, colon));
    const auto minute = twoDigits(text.substr(colon + 1));
    // No lower bound is needed, since twoDigits accepts no sign.
    if (!hour || !minute || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    return TimeOfDay{*hour, *minute};
}

// Overwrites the four digits of a fixed pattern, so both fields must be within 0 to 99; an hour of
// 8 gives '0' and '8'. The range is not checked here.
std::string formatTimeOfDay(const TimeOfDay& time) {
    std::string text = "00:00";
    text[0] = static_cast<char>('0' + time.hour / 10);
    text[1] = static_cast<char>('0' + time.hour % 10);
    text[3] = static_cast<char>('0' + time.minute / 10);
    text[4] = static_cast<char>('0' + time.minute % 10);
    return text;
}

ReminderSettings readReminderSettings(const Profile& profile) {
    ReminderSettings settings;
    const auto with = profile.queryString(kProfileApplication, kRemindWithKey);
    if (with && equalsIgnoringCase(trimBlanks(*with), kRemindWithNotification)) {
        settings.remindWith = RemindWith::Notification;
    }
    const int snooze = profile.queryInt(kProfileApplication, kSnoozeMinutesKey, kDefaultSnoozeMinutes);
    // A value below 1 goes to the default, not to the nearest limit: 0 gives 60, while 2000 gives
    // 1440. The alert minutes below are clamped at both ends instead, because 0 has a meaning
    // there.
    settings.snoozeMinutes = snooze < 1 ? kDefaultSnoozeMinutes : std::min(snooze, 24 * 60);
    // Kept as text, so that dailyCheckTime can tell a missing key from one that holds no valid
    // time.
    settings.dailyCheckText = profile.queryString(kProfileApplication, kDailyCheckTimeKey);
    settings.alertMinutes =
        std::clamp(profile.queryInt(kProfileApplication, kAlertMinutesKey, kDefaultAlertMinutes), 0, kMaxAlertMinutes);
    return settings;
}

std::optional<TimeOfDay> dailyCheckTime(const ReminderSettings& settings) {
    // The default stands in for a missing key only. A stored "25:00" gives nothing, which leaves
    // the caller to deal with the bad setting.
    return parseTimeOfDay(settings.dailyCheckText ? *settings.dailyCheckText : kDefaultDailyCheckTime);
}

WriteResult writeRemindWith(Profile& profile, RemindWith with) {
    return profile.writeString(kProfileApplication, kRemindWithKey,
                               with == RemindWith::Notification ? kRemindWithNotification : kRemindWithDialog);
}

WriteResult writeAlertMinutes(Profile& profile, int minutes) {
    // Stored as given; the limits are applied when readReminderSettings reads it back.
    return profile.writeString(kProfileApplication, kAlertMinutesKey, std::to_string(minutes));
}

bool snoozePending(const Profile& profile, const Date& today) {
    const auto stored = profile.queryString(kProfileApplication, kReminderSnoozedKey);
    // A missing or unreadable date counts as no snooze.
    const auto day = stored ? parseLastBoot(*stored) : std::nullopt;
    return day && *day == today;
}

WriteResult setSnoozePending(Profile& profile, std::optional<Date> day) {
    const std::string text = day ? formatLastBoot(*day) : std::string();
    // A missing key and an empty one compare alike, so clearing a snooze that is not there writes
    // nothing. Storing the same day twice also skips the second write and reports success.
    if (profile.queryString(kProfileApplication, kReminderSnoozedKey).value_or("") == text) {
        return WriteResult(true, "");
    }
    return profile.writeString(kProfileApplication, kReminderSnoozedKey, text);
}

}  // namespace kestal
