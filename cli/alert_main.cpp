// kestal-alert: sends one notification of the alert watcher (`kestal-cli reminders watch`) and
// stays to take its answer. The watcher is a static program, which the session bus library
// cannot be linked into, and it stays small while it waits; this helper lives only while one
// of its notifications is up.
//
// Usage: kestal-alert [--problem] [--snooze-seconds N] [--show PROGRAM [--database FILE]]
//                     SUMMARY BODY
//
// An alert is critical (it stays on screen) with the actions "Show" (also a click on it: starts
// `PROGRAM --today [FILE]`, the kestal program with today's events in the current events
// dialog, on FILE or the profile's database) and "Snooze" (the same
// notification again after N seconds, 300 unless given); a problem (--problem) is a plain
// notification without actions. Without a notification service that has actions, the alert
// goes out without them. Once the
// service has taken the notification, "sent ID" and a line break go to standard output, which
// is then closed: the watcher reads that as delivered. Exit status: 0 when it was sent, 1
// when there is no session bus or notification service (the reason on standard error), 2
// for a usage error.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "notify/notification_client.h"

extern char** environ;

namespace {

using namespace kestal;
using notify::Answer;

constexpr int kSnoozeSeconds = 5 * 60;

struct Request {
    bool problem = false;
    int snoozeSeconds = kSnoozeSeconds;
    std::string show;      // the program that Show starts; none: no Show
    std::string database;  // its argument, when one was given
    std::string summary;
    std::string body;
};

bool parse(int argc, char** argv, Request& request) {
    int i = 1;
    for (; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
        const std::string_view option = argv[i];
        if (option == "--problem") {
            request.problem = true;
        } else if (option == "--show" && i + 1 < argc) {
            request.show = argv[++i];
        } else if (option == "--database" && i + 1 < argc) {
            request.database = argv[++i];
        } else if (option == "--snooze-seconds" && i + 1 < argc) {
            const std::string_view value = argv[++i];
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), request.snoozeSeconds);
            if (error != std::errc() || end != value.data() + value.size() || request.snoozeSeconds < 1) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (argc - i != 2) {
        return false;
    }
    request.summary = argv[i];
    request.body = argv[i + 1];
    return true;
}

// The program that shows the events, on the database the watcher reads. It runs on its own.
void show(const Request& request) {
    std::vector<char*> args{const_cast<char*>(request.show.c_str()), const_cast<char*>("--today")};
    if (!request.database.empty()) {
        args.push_back(const_cast<char*>(request.database.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = ::posix_spawn(&pid, request.show.c_str(), nullptr, nullptr, args.data(), environ);
        error != 0) {
        std::fprintf(stderr, "kestal-alert: cannot start %s: %s\n", request.show.c_str(), std::strerror(error));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!parse(argc, argv, request)) {
        std::fputs(
            "Usage: kestal-alert [--problem] [--snooze-seconds N] [--show PROGRAM [--database FILE]] SUMMARY BODY\n",
            stderr);
        return 2;
    }
    std::string reason;
    const auto client = notify::NotificationClient::connect(reason);
    std::vector<std::string> capabilities;
    if (!client || !client->capabilities(capabilities, reason)) {
        std::fprintf(stderr, "kestal-alert: %s\n", reason.c_str());
        return 1;
    }
    notify::Notification n;
    n.summary = request.summary;
    n.body = request.body;
    const bool actions = !request.problem && notify::hasCapability(capabilities, "actions");
    if (!request.problem) {
        n.urgency = notify::Urgency::Critical;
    }
    if (actions) {
        if (!request.show.empty()) {
            n.actions = {{"default", "Show"}, {"show", "Show"}};
        }
        n.actions.emplace_back("snooze", "Snooze");
    }
    bool told = false;
    for (;;) {
        const uint32_t id = client->notify(n, reason);
        if (id == 0) {
            std::fprintf(stderr, "kestal-alert: %s\n", reason.c_str());
            return told ? 0 : 1;
        }
        if (!told) {
            std::printf("sent %u\n", id);
            std::fflush(stdout);
            std::fclose(stdout);
            told = true;
        }
        if (!actions) {
            return 0;
        }
        Answer answer;
        do {
            answer = client->waitForAnswer(id, std::chrono::steady_clock::now() + std::chrono::hours(24));
        } while (answer.kind == Answer::Kind::TimedOut);
        if (answer.kind != Answer::Kind::Action) {
            return 0;
        }
        if (answer.actionKey == "snooze") {
            std::this_thread::sleep_for(std::chrono::seconds(request.snoozeSeconds));
            continue;
        }
        if (!request.show.empty()) {
            show(request);
        }
        return 0;
    }
}
