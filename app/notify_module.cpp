// The notification module: the notification client behind the Notifier seam (notifier.h).
#include "app/notifier.h"

namespace kestal {
namespace {

// Lets the program reach the notification client through virtual calls alone: the entry function
// connects a client, and this adapter owns it and forwards to it until release() ends both.
class ModuleNotifier final : public Notifier {
public:
    explicit ModuleNotifier(std::unique_ptr<notify::NotificationClient> client) : m_client(std::move(client)) {}
    bool capabilities(std::vector<std::string>& out, std::string& reason) override {
        return m_client->capabilities(out, reason);
    }
    uint32_t notify(const notify::Notification& notification, std::string& reason) override {
        return m_client->notify(notification, reason);
    }
    bool close(uint32_t id, std::string& reason) override { return m_client->close(id, reason); }
    notify::Answer waitForAnswer(uint32_t id, std::chrono::steady_clock::time_point deadline) override {
        return m_client->waitForAnswer(id, deadline);
    }
    // The base destructor is protected, so the program cannot delete a Notifier itself; its
    // pointer is dead after this call.
    void release() override { delete this; }

private:
    std::unique_ptr<notify::NotificationClient> m_client;
};

}  // namespace
}  // namespace kestal

extern "C" __attribute__((visibility("default"))) kestal::Notifier* kestalConnectNotifier(std::string& reason) {
    auto client = kestal::notify::NotificationClient::connect(reason);
    // Without a client the caller gets null, and connect's reason is what it has to report.
    return client ? new kestal::ModuleNotifier(std::move(client)) : nullptr;
}
