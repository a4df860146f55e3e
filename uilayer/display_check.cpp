// Whether the desktop's display can be reached, found out the way the windowing library would
// connect, but without it, so that a start without a display can take another way instead of
// ending in the library's fatal platform error.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "uilayer/session.h"

namespace kestal {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Starts the connection in non-blocking mode so that the wait for an answer can be bounded by
// poll. The descriptor stays the caller's to close, whatever the result.
bool connectsWithin(int fd, const sockaddr* address, socklen_t length, int milliseconds) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (::connect(fd, address, length) == 0) {
        return true;
    }
    if (errno != EINPROGRESS) {
        return false;
    }
    pollfd waiting{fd, POLLOUT, 0};
    // Zero means the time ran out and a negative result means poll failed; 1 means the sole
    // descriptor has something to report.
    if (::poll(&waiting, 1, milliseconds) != 1) {
        return false;
    }
    int error = 0;
    socklen_t size = sizeof error;
    // A socket also turns ready when its connection has failed, so the pending error decides
    // whether it was accepted.
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool unixSocketAccepts(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    // Keeps one byte spare: for the closing zero of a path, or the leading zero that marks an
    // abstract name.
    if (path.size() + offset >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // An abstract name is delimited by this length alone, so a trailing zero counted here would
    // become part of it. For "/tmp/.X11-unix/X0", 17 characters, both forms come to the offset of
    // sun_path plus 18.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool accepted = connectsWithin(fd, reinterpret_cast<const sockaddr*>(&address), length, 2000);
    ::close(fd);
    return accepted;
}

bool tcpAccepts(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool accepted = false;
    // Tries the host's addresses in turn until one accepts; each has its own two seconds, so the
    // waits can add up.
    for (addrinfo* a = found; a && !accepted; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0) {
            accepted = connectsWithin(fd, a->ai_addr, a->ai_addrlen, 2000);
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return accepted;
}

// DISPLAY is "[host]:number[.screen]"; a local server listens on /tmp/.X11-unix/X<number>.
bool xServerAccepts(const std::string& display) {
    // The last colon is taken, since the host may contain colons itself: "localhost:10.0" gives
    // host "localhost", number 10 and port 6010.
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string host = display.substr(0, colon);
    int number = 0;
    size_t i = colon + 1;
    if (i >= display.size() || display[i] < '0' || display[i] > '9') {
        return false;
    }
    // Stops at the dot, so the screen is ignored. The bound keeps the number to at most 999999,
    // which cannot overflow an int.
    for (; i < display.size() && display[i] >= '0' && display[i] <= '9' && number < 100000; ++i) {
        number = number * 10 + (display[i] - '0');
    }
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        return unixSocketAccepts(path, false) || unixSocketAccepts(path, true);
    }
    return tcpAccepts(host, 6000 + number);
}

bool waylandAccepts() {
    const std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty()) {
        return false;
    }
    const std::string path = name.front() == '/' ? name : environment("XDG_RUNTIME_DIR") + "/" + name;
    return unixSocketAccepts(path, false);
}

}  // namespace

bool displayReachable() {
    std::string platform = environment("QT_QPA_PLATFORM");
    // Of a list such as "wayland;xcb" just the first entry is tested; without a semicolon the
    // whole value stays.
    platform = platform.substr(0, platform.find(';'));
    if (platform.empty()) {
        return waylandAccepts() || xServerAccepts(environment("DISPLAY"));
    }
    if (platform == "xcb") {
        return xServerAccepts(environment("DISPLAY"));
    }
    if (platform.starts_with("wayland")) {
        return waylandAccepts();
    }
    return true;  // offscreen, minimal, a frame buffer: nothing to connect to first
}

}  // namespace kestal
