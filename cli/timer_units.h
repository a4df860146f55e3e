// The daily check's systemd user units as kestal-cli reminders writes them: the program's own
// templates (share/kestal/kestal-check.timer and kestal-check.service, beside kestal-cli in the
// build tree) with the time of day and the kestal program's full path put in.
//
//   timerUnit(text, {7, 30})             the template with OnCalendar=*-*-* 07:30:00
//   serviceUnit(text, "/opt/my apps/kestal")
//                                        the template with ExecStart="/opt/my apps/kestal" /B
//   alertsUnit(text, "/usr/bin/kestal-cli")
//                                        ExecStart=/usr/bin/kestal-cli reminders watch
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/reminder_settings.h"

namespace kestal::cli {

constexpr std::string_view kTimerUnitName = "kestal-check.timer";
constexpr std::string_view kServiceUnitName = "kestal-check.service";
// The alert watcher's service, which runs `kestal-cli reminders watch`.
constexpr std::string_view kAlertsUnitName = "kestal-alerts.service";

// The installed templates (share/kestal), or the build tree's copies beside the program.
std::string timerTemplateFile();
std::string serviceTemplateFile();
std::string alertsTemplateFile();

std::string timerUnit(std::string_view templateText, const TimeOfDay& time);

// Nothing when the path holds a character a unit file cannot carry (a control character).
std::optional<std::string> serviceUnit(std::string_view templateText, std::string_view program);

// The alert watcher's service with ExecStart=<kestal-cli> reminders watch; nothing as above.
std::optional<std::string> alertsUnit(std::string_view templateText, std::string_view cli);

}  // namespace kestal::cli
