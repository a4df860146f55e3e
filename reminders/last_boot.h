// The once-a-day rule of the boot check, on the stored date of the last boot check ("LastBoot",
// always day/month/year with '/', whatever the national format):
//
//   nothing stored                 first boot: store today, run the check
//   a day before today             a new day: store today, run the check
//   today or a later day           already ran: store nothing, no check (a clock set back
//                                  keeps the check off until that day has passed)
//   not a date at all              taken as a new day: store today, run the check
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/dates.h"

namespace kestal {

// "%02d/%02d/%04d": day, month, year.  formatLastBoot({9, 7, 1997}) == "09/07/1997"
std::string formatLastBoot(const Date& date);

// The date of a stored text: one or two digits for the day and the month, up to four for the
// year, separated by '/'; what follows is ignored. std::nullopt unless that is a real date.
std::optional<Date> parseLastBoot(std::string_view text);

enum class LastBootOutcome { FirstBoot, NewDay, AlreadyRan };

struct LastBootDecision {
    LastBootOutcome outcome = LastBootOutcome::AlreadyRan;
    bool runCheck = false;               // checkLastBoot's 1
    std::optional<std::string> newText;  // what to store, when anything
};

LastBootDecision decideLastBoot(const std::optional<std::string>& stored, const Date& today);

}  // namespace kestal
