// The desktop's notification service (org.freedesktop.Notifications) on the user's session
// bus: what it can do, a notification sent to it, and the user's answer to one.
//
//   std::string reason;
//   auto client = kestal::notify::NotificationClient::connect(reason);
//   if (!client) { /* reason: "no session bus: ..." */ }
//   std::vector<std::string> capabilities;
//   if (client->capabilities(capabilities, reason) && kestal::notify::hasCapability(capabilities, "actions")) {
//       kestal::notify::Notification n;
//       n.summary = "2 events today";
//       n.actions = {{"default", "Show"}, {"show", "Show"}};
//       uint32_t id = client->notify(n, reason);
//       kestal::notify::Answer answer = client->waitForAnswer(id, std::chrono::steady_clock::now() + 1h);
//   }
//
// The client sleeps in the bus's own poll while it waits, so a notification can stay up for
// hours without the process using any processor time. Nothing here throws; every failure comes
// back as false, 0 or Answer::Kind::Failed with a reason in English words.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestal::notify {

// The "urgency" hint's values. A server keeps a critical notification on screen until the
// user answers it.
enum class Urgency : uint8_t { Low = 0, Normal = 1, Critical = 2 };

struct Notification {
    std::string summary;
    std::string body;
    // (key, label) pairs in their order; the key "default" is the action of a click on the
    // notification itself, and most servers show no button for it.
    std::vector<std::pair<std::string, std::string>> actions;
    Urgency urgency = Urgency::Normal;
    // Milliseconds; -1 leaves it to the server, 0 never expires. Servers may ignore it.
    int32_t timeoutMs = -1;
    // The id of a notification of ours that this one replaces on screen, or 0.
    uint32_t replacesId = 0;
};

// The app name, icon and desktop entry every notification of Kestal carries.
inline constexpr std::string_view kAppName = "Kestal";
inline constexpr std::string_view kAppIcon = "kestal";

// Why the server closed a notification (the NotificationClosed signal's reason).
enum class CloseReason : uint32_t { Expired = 1, Dismissed = 2, ClosedByCall = 3, Undefined = 4 };

struct Answer {
    enum class Kind {
        Action,    // the user chose an action: actionKey
        Closed,    // closed without an action: closeReason
        TimedOut,  // the deadline came first; the notification may still be up
        Failed,    // the bus broke or the server left it: error
    };
    Kind kind = Kind::Failed;
    std::string actionKey;
    CloseReason closeReason = CloseReason::Undefined;
    std::string error;
};

bool hasCapability(const std::vector<std::string>& capabilities, std::string_view name);

class NotificationClient {
public:
    // A connection to the session bus of $DBUS_SESSION_BUS_ADDRESS (else the user's bus in
    // $XDG_RUNTIME_DIR/bus). Null with a reason when there is none.
    static std::unique_ptr<NotificationClient> connect(std::string& reason);
    ~NotificationClient();
    NotificationClient(const NotificationClient&) = delete;
    NotificationClient& operator=(const NotificationClient&) = delete;

    // The server's GetCapabilities ("actions", "body", ...). False with a reason when no
    // notification server answers.
    bool capabilities(std::vector<std::string>& out, std::string& reason);

    // Sends the notification (app name "Kestal", icon "kestal"); its id, or 0 with a reason.
    uint32_t notify(const Notification& notification, std::string& reason);

    // Takes the notification off the screen (CloseNotification). False with a reason.
    bool close(uint32_t id, std::string& reason);

    // Waits, sleeping on the bus, until the user answers notification `id` (ActionInvoked) or
    // it is closed (NotificationClosed), or until the deadline. Answers to other notifications
    // that come in meanwhile are kept for their own waits. Failed when the connection breaks
    // or the notification server leaves the bus.
    Answer waitForAnswer(uint32_t id, std::chrono::steady_clock::time_point deadline);

    // The sd-bus connection and the answers it has received; the implementation's own.
    struct Connection;

private:
    explicit NotificationClient(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
};

}  // namespace kestal::notify
