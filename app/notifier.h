// The seam between the kestal program and its notification module (kestal-notify.so), which
// holds the desktop-notification client and the session bus library it is built on. The
// program loads it only when a boot check has reminders to send, so that a boot start on a
// day already checked maps no bus library at all, as it maps no windowing library.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "notify/notification_client.h"

namespace kestal {

// What the program asks of the notification client (notify/notification_client.h), through
// virtual calls that the module answers.
class Notifier {
public:
    virtual bool capabilities(std::vector<std::string>& out, std::string& reason) = 0;
    virtual uint32_t notify(const notify::Notification& notification, std::string& reason) = 0;
    virtual bool close(uint32_t id, std::string& reason) = 0;
    virtual notify::Answer waitForAnswer(uint32_t id, std::chrono::steady_clock::time_point deadline) = 0;
    // Closes the connection and frees the notifier.
    virtual void release() = 0;

protected:
    ~Notifier() = default;
};

// The module's entry point: a notifier connected to the session bus, or nullptr with a reason.
constexpr const char* kNotifyModuleEntry = "kestalConnectNotifier";
using NotifyModuleEntry = Notifier* (*)(std::string& reason);
constexpr const char* kNotifyModuleFile = "kestal-notify.so";

}  // namespace kestal
