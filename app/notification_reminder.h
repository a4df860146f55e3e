// The boot check's reminders as a desktop notification, and the process that waits for its
// answer. The notification carries Show (also a click on it), Snooze and Dismiss; the process
// that sent it sleeps on the session bus, with no window, until the user answers or the
// notification is closed, for up to 20 hours:
//
//   Show     the current events dialog over the entries as they are now (the caller's `show`)
//   Snooze   the notification again after Snooze Minutes, with the entries as they are then; the
//            profile keeps the snooze, so that the day's next check shows the reminders again
//            when the session ends first
//   Dismiss  ends; so does a close, by the user or the server
//
// The notification module (notifier.h) is loaded, and the bus connected, only on first use.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/notifier.h"
#include "core/dates.h"
#include "shell/app_state.h"
#include "shell/profile.h"
#include "shell/reminder_settings.h"

namespace kestal {

class NotificationReminder {
public:
    NotificationReminder(const char* argv0, Profile& profile, const ReminderSettings& settings);
    ~NotificationReminder();
    NotificationReminder(const NotificationReminder&) = delete;
    NotificationReminder& operator=(const NotificationReminder&) = delete;

    // Whether a notification service answers on the session bus (asked once); its absence is
    // in problem().
    bool available();
    // Whether it shows actions (buttons): without them a notification cannot lead to the dialog.
    bool hasActions();
    const std::string& problem() const { return m_problem; }

    // Sends the reminders of state.waiting, with the actions when the service has them; true
    // when the service took it.
    bool sendReminders(const AppState& state);
    // A notice without actions (a file that could not be read); true when the service took it.
    bool sendNotice(std::string_view text);

    // Whether reminders went out with actions, so that an answer is to be waited for.
    bool awaitingAnswer() const { return m_id != 0 && m_withActions; }

    // Waits for the answer to the reminders sent (see above). `show` opens the current events
    // dialog; `current` fills a state with the reminders as they are now and returns false
    // when there are none left to remind of.
    void waitForAnswer(const Date& today, const std::function<void()>& show,
                       const std::function<bool(AppState&)>& current);

private:
    Notifier* connect();
    uint32_t send(const AppState& state, std::string& reason);

    const char* m_argv0;
    Profile& m_profile;
    ReminderSettings m_settings;
    bool m_tried = false;
    Notifier* m_notifier = nullptr;
    std::vector<std::string> m_capabilities;
    std::string m_problem;
    uint32_t m_id = 0;
    bool m_withActions = false;
};

}  // namespace kestal
