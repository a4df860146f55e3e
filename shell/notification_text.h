// The words of a reminder notification, made from the waiting list that the current events
// dialog would show:
//
//   summary  "3 events today, 2 coming up, 1 missed"
//   body     one line per entry, the first kNotificationLines of them, then "and 4 more":
//            "Today: Anna's birthday", "In 3 days: Dentist", "Yesterday: Team lunch"
//   urgency  critical when something falls today (a server keeps it on screen), else normal
#pragma once

#include <string>

#include "core/date_format.h"
#include "core/tables.h"
#include "reminders/waiting_list.h"

namespace kestal {

constexpr int kNotificationLines = 6;

struct NotificationText {
    std::string summary;
    std::string body;       // UTF-8; markup characters escaped when `markup`
    bool dueToday = false;  // an entry falls today
};

// markup: the server reads the body as markup ("body-markup"), so '&', '<' and '>' are written
// as entities.
NotificationText describeReminders(const WaitingList& list, const EventTable& events, const DateFormat& format,
                                   bool markup);

}  // namespace kestal
