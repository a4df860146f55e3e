// Alerts through the kestal-alert helper; see alert_delivery.h.
#include "cli/alert_delivery.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace kestal::cli {
namespace {

// How long the helper may take to reach the notification service: the bus's own call
// timeout is longer, but an alert that waits more than this is better tried again.
constexpr int kDeliveryTimeoutMs = 10000;

// The helper's first line, read until it ends or the helper closes its output.
std::string firstLine(int fd) {
    std::string line;
    char c = 0;
    while (line.size() < 64) {
        pollfd ready{fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, kDeliveryTimeoutMs);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0 || c == '\n') {
            break;
        }
        line += c;
    }
    return line;
}

}  // namespace

HelperAlertSender::HelperAlertSender(std::string helper, std::string show, std::string database)
    : m_helper(std::move(helper)), m_show(std::move(show)), m_database(std::move(database)) {
    // The kernel collects the helpers' exits: the watcher never waits for them.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ignore.sa_flags = SA_NOCLDWAIT;
    ::sigaction(SIGCHLD, &ignore, nullptr);
}

bool HelperAlertSender::send(const AlertMessage& message) {
    std::vector<std::string> words{m_helper};
    if (message.kind == AlertMessage::Kind::Problem) {
        words.emplace_back("--problem");
    } else if (!m_show.empty()) {
        words.insert(words.end(), {"--show", m_show});
        if (!m_database.empty()) {
            words.insert(words.end(), {"--database", m_database});
        }
    }
    words.push_back(message.summary);
    words.push_back(message.body);
    std::vector<char*> args;
    for (std::string& word : words) {
        args.push_back(word.data());
    }
    args.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The watcher's stop signals are blocked for its signalfd, and it ignores its children's
    // exits; the helper takes both as a program usually does.
    sigset_t none;
    sigemptyset(&none);
    sigset_t children;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &children);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, m_helper.c_str(), &actions, &attributes, args.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    const bool sent = error == 0 && firstLine(out[0]).starts_with("sent ");
    ::close(out[0]);
    return sent;
}

}  // namespace kestal::cli
