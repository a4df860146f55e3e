// The private session bus and the fake notification server of the tests; see private_bus.h.
#include "tests/notify/private_bus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// Runs dbus-daemon and the fake server as child processes and reads back the calls the server
// received. Parent and children meet through files in the bus's folder: the daemon's socket, one
// ready file per server start, and the log. The bus address enters the environment only once the
// socket exists, and the server, started later, inherits it through environ. A pid of -1 means
// that no process is held, so stopping twice does nothing. The destructor stops the server before
// the bus it is connected to, then restores the environment.
extern char** environ;

namespace kestal::test {
namespace {

// Starts argv, its standard error appended to `errors` (dbus-daemon's complaints about its
// limits would fill the test's output).
pid_t spawn(const std::vector<std::string>& argv, const std::string& errors) {
    // The pointers reach into argv, which outlives the spawn call. posix_spawn takes non-const
    // strings but does not write to them, and finds the end of the list by the null.
    std::vector<char*> args;
    for (const auto& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the output of earlier starts, since every server of one bus writes to the
    // same file.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno. Some systems report a program that
    // cannot be run as a child that exits with 127 instead; waitForFile then sees that the maker
    // ended.
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    return pid;
}

void stop(pid_t& pid) {
    // The guard matters: kill with -1 would signal every process it may reach. Waiting afterwards
    // leaves no zombie and makes sure the old process is gone before a new one starts.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// Stops a process that waitForFile may have collected already.
void stopIfRunning(pid_t& pid) {
    // Only 0 means that the child is still running. Once it has been collected, its number may
    // belong to another process, so it must not be signalled.
    if (::waitpid(pid, nullptr, WNOHANG) == 0) {
        stop(pid);
    }
    pid = -1;
}

// Waits until `path` exists; false when the time is up or the process that makes it ends.
bool waitForFile(const std::string& path, pid_t maker, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!std::filesystem::exists(path)) {
        // This call collects a maker that has ended, so after a false return the caller has to use
        // stopIfRunning and not stop.
        if (std::chrono::steady_clock::now() > end || ::waitpid(maker, nullptr, WNOHANG) == maker) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

PrivateBus::PrivateBus(std::string folder) : m_folder(std::move(folder)) {
    const std::string socket = m_folder + "/bus";
    m_address = "unix:path=" + socket;
    m_daemon = spawn(
        {"dbus-daemon", "--config-file=" KESTAL_PRIVATE_BUS_CONF, "--address=" + m_address, "--nofork", "--nopidfile"},
        m_folder + "/dbus-daemon.log");
    if (!waitForFile(socket, m_daemon, 10)) {
        // A constructor that throws gets no destructor call, so the daemon must be stopped here.
        stopIfRunning(m_daemon);
        throw std::runtime_error("dbus-daemon did not make its socket " + socket);
    }
    if (const char* old = ::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        m_hadAddress = true;
        m_oldAddress = old;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
}

PrivateBus::~PrivateBus() {
    stopServer();
    stop(m_daemon);
    if (m_hadAddress) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

void PrivateBus::startServer(const std::vector<std::string>& options) {
    stopServer();
    // A new name per start keeps an earlier server's file from passing as this one's: the second
    // start waits for server-ready-2.
    const std::string ready = m_folder + "/server-ready-" + std::to_string(++m_starts);
    // The script names the system's python3, which has python3-dbus.
    std::vector<std::string> argv{KESTAL_FAKE_NOTIFICATION_SERVER, "--log", m_folder + "/server.log", "--ready", ready};
    argv.insert(argv.end(), options.begin(), options.end());
    m_server = spawn(argv, m_folder + "/server.errors");
    if (!waitForFile(ready, m_server, 20)) {
        stopIfRunning(m_server);
        std::ifstream errors(m_folder + "/server.errors");
        // The extra parentheses make this a variable; without them it would declare a function.
        std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        throw std::runtime_error("the fake notification server did not come up: " + text);
    }
}

void PrivateBus::stopServer() {
    stop(m_server);
}

std::vector<std::string> PrivateBus::calls(std::string_view method) const {
    std::vector<std::string> found;
    std::ifstream log(m_folder + "/server.log");
    // Matched as plain text, so the log must have exactly one space after the colon, as Python's
    // json module writes by default; jsonMember needs the same. A log that does not exist yet
    // reads as no calls.
    const std::string wanted = "\"method\": \"" + std::string(method) + "\"";
    for (std::string line; std::getline(log, line);) {
        if (method.empty() || line.find(wanted) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

bool PrivateBus::waitForCalls(std::string_view method, size_t count, double seconds) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The log is looked at before the clock, so calls already there count even when no time is
    // left.
    while (calls(method).size() < count) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string jsonMember(const std::string& line, std::string_view name) {
    const std::string key = "\"" + std::string(name) + "\": ";
    size_t start = line.find(key);
    if (start == std::string::npos) {
        return {};
    }
    start += key.size();
    size_t end = start;
    if (line[start] == '"') {
        // Skipping the character after a backslash keeps an escaped quote from ending the string.
        for (end = start + 1; end < line.size() && line[end] != '"'; ++end) {
            if (line[end] == '\\') {
                ++end;
            }
        }
        ++end;
    } else if (line[start] == '[' || line[start] == '{') {
        const char close = line[start] == '[' ? ']' : '}';
        int depth = 0;
        // Counts the brackets of the opening kind only: in [[1], 2] the depth goes 1, 2, 1, 0, and
        // the value ends after the last one.
        for (end = start; end < line.size(); ++end) {
            if (line[end] == line[start]) {
                ++depth;
            } else if (line[end] == close && --depth == 0) {
                ++end;
                break;
            }
        }
    } else {
        // A number ends at the next comma or brace. If neither follows, substr cuts the huge
        // length down to the rest of the line.
        end = line.find_first_of(",}", start);
    }
    return line.substr(start, end - start);
}

}  // namespace kestal::test
