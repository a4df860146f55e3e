// A helper program as a child process; see helper_process.h.
#include "shell/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Runs a program as a child with no input and gathers its standard output and standard error
// through two pipes. After start succeeds, the caller repeats poll until it returns true; each
// call waits at most the given time for output, and once both pipes have ended it waits for the
// child itself. collect then records how the child ended, for endText to put into words. A
// positive m_child marks a child not yet collected, and a descriptor of -1 a closed pipe.
extern char** environ;

namespace kestal {
namespace {

// Beyond this the child's output is no answer the caller could use: it is killed.
constexpr size_t kMaxOutputBytes = 256 * 1024 * 1024;

// Reads what is there; false at the end of the pipe (or on an error), which closes it.
bool drain(int& fd, std::string& into) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            into.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && (errno == EINTR)) {
            continue;
        }
        // The read ends do not block, so an empty pipe gives EAGAIN. The child may write more
        // later, and the descriptor stays open.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        ::close(fd);
        fd = -1;
        return false;
    }
}

}  // namespace

HelperProcess::~HelperProcess() {
    kill();
}

// The list must not be empty: its first entry is both the program's path and its argv[0].
// posix_spawn does not search PATH for it.
bool HelperProcess::start(const std::vector<std::string>& arguments) {
    // The -1 marks ends that were never made: if the second pipe2 fails, only the first pair is
    // closed.
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_startError = std::strerror(errno);
        for (int fd : {out[0], out[1], err[0], err[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    const int failed = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // The parent's write ends go next, whether or not the spawn worked; left open, they would keep
    // the pipes from ever reaching their end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (failed != 0) {
        m_startError = std::strerror(failed);
        ::close(out[0]);
        ::close(err[0]);
        return false;
    }
    m_child = child;
    m_out = out[0];
    m_err = err[0];
    return true;
}

bool HelperProcess::poll(std::chrono::milliseconds wait) {
    if (m_child <= 0) {
        return true;
    }
    if (m_out >= 0 || m_err >= 0) {
        // The system's poll skips negative descriptors, so a pipe already closed can stay in the
        // array.
        pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(wait.count())) > 0) {
            // Tests for any event, not just POLLIN: a child that ends without writing may raise
            // only POLLHUP, and drain must run to find the end.
            if (m_out >= 0 && fds[0].revents != 0) {
                drain(m_out, m_output);
            }
            if (m_err >= 0 && fds[1].revents != 0) {
                drain(m_err, m_errors);
            }
        }
        // The limit holds for both streams together: 200 MiB of output and 57 MiB of errors exceed
        // it.
        if (m_output.size() + m_errors.size() > kMaxOutputBytes) {
            kill();
            return true;
        }
        if (m_out >= 0 || m_err >= 0) {
            return false;
        }
    }
    // Both pipes are at their end: the child has ended, or is about to.
    collect(true);
    return true;
}

void HelperProcess::collect(bool block) {
    int status = 0;
    pid_t got = -1;
    do {
        got = ::waitpid(m_child, &status, block ? 0 : WNOHANG);
    } while (got < 0 && errno == EINTR);
    // Without block, waitpid returns 0 for a child still running, and nothing is recorded.
    if (got != m_child) {
        return;
    }
    // Cleared once the child is collected, as the system may give its number to another process
    // that a later kill must not hit.
    m_child = -1;
    m_ended = true;
    m_exited = WIFEXITED(status);
    m_status = m_exited ? WEXITSTATUS(status) : WTERMSIG(status);
    closePipes();
}

void HelperProcess::kill() {
    if (m_child > 0) {
        ::kill(m_child, SIGKILL);
        // SIGKILL cannot be caught, so the blocking wait is for a child already condemned; it also
        // keeps a zombie from staying behind.
        collect(true);
    }
    closePipes();
}

void HelperProcess::closePipes() {
    for (int* fd : {&m_out, &m_err}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

std::string HelperProcess::endText() const {
    if (!m_ended) {
        return "did not end";
    }
    // m_status is an exit status or a signal number, and only m_exited tells which.
    if (m_exited) {
        return "ended with status " + std::to_string(m_status);
    }
    return "was ended by signal " + std::to_string(m_status) + " (" + ::strsignal(m_status) + ")";
}

}  // namespace kestal
