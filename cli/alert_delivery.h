// How `kestal-cli reminders watch` delivers its alerts: each one through the helper program
// kestal-alert (alert_main.cpp, installed in libexec/kestal), which talks to the notification
// service on the session bus and stays while the notification is up, so that the watcher
// itself links no bus library and stays small while it waits. The watcher reads the helper's
// first line, "sent ID", as delivered; it never waits for the helper's end, and no zombie is
// left behind (the sender has the kernel collect the exits of the process's children).
#pragma once

#include <string>

#include "shell/alert_watcher.h"

namespace kestal::cli {

constexpr std::string_view kAlertProgram = "kestal-alert";

class HelperAlertSender final : public AlertSender {
public:
    // helper: the kestal-alert program. show: the kestal program that the alerts' Show starts
    // (empty: none), on `database` when it is not empty.
    HelperAlertSender(std::string helper, std::string show, std::string database);

    bool send(const AlertMessage& message) override;

private:
    std::string m_helper;
    std::string m_show;
    std::string m_database;
};

}  // namespace kestal::cli
