// A session bus of a test's own (dbus-daemon on a socket in the test's folder, no service
// activation) and the suite's fake notification server on it. While a PrivateBus lives,
// DBUS_SESSION_BUS_ADDRESS names it, so the code under test and the programs the test starts
// find it as they would find the desktop's bus.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace kestal::test {

class PrivateBus {
public:
    // Starts the bus in `folder`; throws when dbus-daemon does not come up.
    explicit PrivateBus(std::string folder);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return m_address; }

    // Starts fake_notification_server.py with these options (besides --log and --ready) and
    // waits until it owns the service's name. A server already running is stopped first.
    void startServer(const std::vector<std::string>& options = {});
    void stopServer();

    // The server's log: one JSON line per call, of one method ("Notify") or of all.
    std::vector<std::string> calls(std::string_view method = {}) const;
    // Waits up to `seconds` until the log holds at least `count` calls of `method`.
    bool waitForCalls(std::string_view method, size_t count, double seconds) const;

private:
    std::string m_folder;
    std::string m_address;
    std::string m_oldAddress;
    bool m_hadAddress = false;
    pid_t m_daemon = -1;
    pid_t m_server = -1;
    int m_starts = 0;
};

// The value of a string or number member of one JSON log line, as written there:
// jsonMember(line, "summary") == "\"2 events today\"", jsonMember(line, "timeout") == "-1".
std::string jsonMember(const std::string& line, std::string_view name);

}  // namespace kestal::test
