// How and when the boot check reminds, kept under [Kestal] in the profile beside the other
// settings:
//
//   Daily Check Time=08:00      when the daily timer (kestal-cli reminders on) runs the check
//   Remind With=Notification    Dialog (the current events dialog, the default) or Notification
//   Snooze Minutes=60           how long a notification's Snooze keeps it away
//   Alert Minutes=10            how long before a timed event's start its alert comes; 0: none
//   Reminder Snoozed=25/12/2026 the day of a snooze not yet answered; the next check of that day
//                               shows the reminders again (a snooze outlives its process)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/atomic_file.h"
#include "core/dates.h"
#include "reminders/alerts.h"
#include "shell/profile.h"
#include "shell/settings.h"

namespace kestal {

constexpr std::string_view kDefaultDailyCheckTime = "08:00";
constexpr int kDefaultSnoozeMinutes = 60;

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

// "HH:MM" (one or two digits each, 00:00 to 23:59, blanks around it dropped); nothing otherwise.
//   parseTimeOfDay("8:05") -> {8, 5};  parseTimeOfDay("24:00") -> nothing
std::optional<TimeOfDay> parseTimeOfDay(std::string_view text);
// "08:05".
std::string formatTimeOfDay(const TimeOfDay& time);

enum class RemindWith { Dialog, Notification };

// The words the profile stores.
constexpr std::string_view kRemindWithDialog = "Dialog";
constexpr std::string_view kRemindWithNotification = "Notification";

struct ReminderSettings {
    RemindWith remindWith = RemindWith::Dialog;
    int snoozeMinutes = kDefaultSnoozeMinutes;
    int alertMinutes = kDefaultAlertMinutes;  // 0 to kMaxAlertMinutes
    // The profile's "Daily Check Time" as it stands; nothing when it is missing.
    std::optional<std::string> dailyCheckText;
};

// The settings of the profile. "Remind With" other than Notification (any case) is Dialog; a
// "Snooze Minutes" below 1 is the default, one above a day is a day; an "Alert Minutes" below 0
// is 0 (no alerts), one above a day is a day.
ReminderSettings readReminderSettings(const Profile& profile);

// The "Daily Check Time" to use: the default when the key is missing; nothing when the stored
// text is not a time of day.
std::optional<TimeOfDay> dailyCheckTime(const ReminderSettings& settings);

WriteResult writeRemindWith(Profile& profile, RemindWith with);
WriteResult writeAlertMinutes(Profile& profile, int minutes);

// Whether a snooze of `today` waits unanswered; a stored snooze of another day is over.
bool snoozePending(const Profile& profile, const Date& today);
// Stores today's snooze, or clears it (nothing written when there is none).
WriteResult setSnoozePending(Profile& profile, std::optional<Date> day);

}  // namespace kestal
