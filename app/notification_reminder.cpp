// The boot check's reminders as a notification; see notification_reminder.h.
#include "app/notification_reminder.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/module_loader.h"
#include "shell/notification_text.h"

namespace kestal {
namespace {

using Steady = std::chrono::steady_clock;

// How long the process waits for an answer before it leaves the notification to itself: less
// than a day, so that the daily timer's service has ended before its next run, which the user
// manager would skip while this one still ran.
constexpr auto kLongestWait = std::chrono::hours(20);

const std::vector<std::pair<std::string, std::string>> kActions = {
    {"default", "Show"}, {"show", "Show"}, {"snooze", "Snooze"}, {"dismiss", "Dismiss"}};

// The snooze's length: the profile's minutes, or KESTAL_SNOOZE_SECONDS, which the tests set to
// wait seconds rather than an hour.
std::chrono::seconds snoozeLength(const ReminderSettings& settings) {
    if (const char* seconds = std::getenv("KESTAL_SNOOZE_SECONDS"); seconds && std::atoi(seconds) > 0) {
        return std::chrono::seconds(std::atoi(seconds));
    }
    return std::chrono::minutes(settings.snoozeMinutes);
}

// Sleeps until the deadline without the bus, for when the server has left it.
void sleepUntil(Steady::time_point deadline) {
    while (Steady::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Steady::now());
        timespec pause{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

NotificationReminder::NotificationReminder(const char* argv0, Profile& profile, const ReminderSettings& settings)
    : m_argv0(argv0), m_profile(profile), m_settings(settings) {}

NotificationReminder::~NotificationReminder() {
    if (m_notifier) {
        m_notifier->release();
    }
}

Notifier* NotificationReminder::connect() {
    if (!m_tried) {
        m_tried = true;
        void* entry = loadModuleEntry(kNotifyModuleFile, kNotifyModuleEntry, m_argv0, m_problem);
        Notifier* notifier = entry ? reinterpret_cast<NotifyModuleEntry>(entry)(m_problem) : nullptr;
        if (notifier && notifier->capabilities(m_capabilities, m_problem)) {
            m_notifier = notifier;
        } else if (notifier) {
            notifier->release();
        }
    }
    return m_notifier;
}

bool NotificationReminder::available() {
    return connect() != nullptr;
}

bool NotificationReminder::hasActions() {
    return connect() && notify::hasCapability(m_capabilities, "actions");
}

uint32_t NotificationReminder::send(const AppState& state, std::string& reason) {
    const NotificationText text = describeReminders(state.waiting, state.database.events, state.dateFormat,
                                                    notify::hasCapability(m_capabilities, "body-markup"));
    notify::Notification notification;
    notification.summary = text.summary;
    notification.body = text.body;
    notification.urgency = text.dueToday ? notify::Urgency::Critical : notify::Urgency::Normal;
    // What is due today stays until it is answered; the rest as the server likes.
    notification.timeoutMs = text.dueToday ? 0 : -1;
    m_withActions = hasActions();
    if (m_withActions) {
        notification.actions = kActions;
    }
    return m_notifier->notify(notification, reason);
}

bool NotificationReminder::sendReminders(const AppState& state) {
    if (!connect()) {
        return false;
    }
    m_id = send(state, m_problem);
    return m_id != 0;
}

bool NotificationReminder::sendNotice(std::string_view text) {
    if (!connect()) {
        return false;
    }
    notify::Notification notice;
    notice.summary = "Kestal";
    notice.body = std::string(text);
    return m_notifier->notify(notice, m_problem) != 0;
}

void NotificationReminder::waitForAnswer(const Date& today, const std::function<void()>& show,
                                         const std::function<bool(AppState&)>& current) {
    while (awaitingAnswer()) {
        const notify::Answer answer = m_notifier->waitForAnswer(m_id, Steady::now() + kLongestWait);
        const bool snooze = answer.kind == notify::Answer::Kind::Action && answer.actionKey == "snooze";
        if (!snooze) {
            setSnoozePending(m_profile, std::nullopt);
            if (answer.kind == notify::Answer::Kind::Action &&
                (answer.actionKey == "show" || answer.actionKey == "default")) {
                show();
            } else if (answer.kind == notify::Answer::Kind::Failed) {
                std::cerr << "kestal: " << answer.error << '\n';
            }
            return;
        }
        setSnoozePending(m_profile, today);
        std::string ignored;
        m_notifier->close(m_id, ignored);
        // Asleep on the bus (answers to nothing of ours); without it, asleep all the same.
        const Steady::time_point deadline = Steady::now() + snoozeLength(m_settings);
        while (Steady::now() < deadline) {
            if (m_notifier->waitForAnswer(0, deadline).kind == notify::Answer::Kind::Failed) {
                sleepUntil(deadline);
            }
        }
        auto state = std::make_unique<AppState>();
        if (!current(*state)) {
            setSnoozePending(m_profile, std::nullopt);
            return;
        }
        m_id = send(*state, m_problem);
        if (m_id == 0) {
            // The snooze stays: the day's next check shows the reminders again.
            std::cerr << "kestal: " << m_problem << '\n';
            return;
        }
    }
}

}  // namespace kestal
