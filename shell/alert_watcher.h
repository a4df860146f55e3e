// The alert watcher: waits for the next alert of the day's timed events and sends it (see
// reminders/alerts.h for which alerts there are). It sleeps on a real-time clock timer that
// the kernel also wakes when the clock is set (a resume from suspend, a manual change), and on
// inotify watches of the database's folder (an edit, a save that replaces the file) and, when
// it follows the profile's Data Location, of the profile's folder (a Save As to another folder,
// a changed lead). It re-reads what changed, rolls over at midnight, and sends late the alerts
// whose time passed while it could not run, unless their events are over. Each alert is sent
// once (shell/sent_alerts.h). It reads the database without a lock and never writes it.
//
// A database that is missing, does not load, or is not named by the profile gives no alerts
// and one notification saying why, until it loads again; a folder to watch that is not there
// is looked for once a minute. An alert that could not be delivered (no notification service
// yet) is tried again a minute later while its event is not over.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/tables.h"
#include "core/text_output.h"
#include "reminders/alerts.h"
#include "shell/sent_alerts.h"

namespace kestal {

// What the watcher sends: an alert of an event, or why there are none.
struct AlertMessage {
    enum class Kind { Alert, Problem };
    Kind kind = Kind::Alert;
    std::string summary;  // UTF-8
    std::string body;     // UTF-8, lines apart by '\n'
};

// Delivers the watcher's messages: the desktop's notification service, or what a test records.
class AlertSender {
public:
    virtual ~AlertSender() = default;
    // True when the message reached the user (the notification service took it).
    virtual bool send(const AlertMessage& message) = 0;
};

// The time the watcher reads and waits for, in seconds since the epoch.
class WatchClock {
public:
    virtual ~WatchClock() = default;
    virtual int64_t now() const = 0;
    // A descriptor that becomes readable at the time armed last, and whenever the clock is set.
    virtual int fd() const = 0;
    virtual void arm(int64_t when) = 0;
    // Takes what made fd() readable.
    virtual void clear() = 0;
};

// The system's real-time clock, on a timerfd armed at an absolute time and cancelled when the
// clock is set.
class RealTimeClock final : public WatchClock {
public:
    RealTimeClock();
    ~RealTimeClock() override;
    RealTimeClock(const RealTimeClock&) = delete;
    RealTimeClock& operator=(const RealTimeClock&) = delete;

    int64_t now() const override;
    int fd() const override { return m_fd; }
    void arm(int64_t when) override;
    void clear() override;

private:
    int m_fd = -1;
};

struct WatchSettings {
    std::string profilePath;              // the profile: the lead, and Data Location
    std::optional<std::string> database;  // the database given; else the profile's Data Location
    std::string stateFolder;              // where the sent alerts are kept
    std::optional<int> leadSeconds;       // a lead in seconds in place of the profile's minutes
};

class AlertWatcher {
public:
    // Lines on what it does (the file it watches, each alert sent) go to `log`.
    AlertWatcher(WatchSettings settings, WatchClock& clock, AlertSender& sender, TextOutput& log);
    ~AlertWatcher();
    AlertWatcher(const AlertWatcher&) = delete;
    AlertWatcher& operator=(const AlertWatcher&) = delete;

    // Reads the profile and the database, sends what is due, and arms the clock.
    void start();

    // Waits until the armed time, a change of a watched file, the clock's being set, or
    // `stopFd` becoming readable (-1: nothing stops it), then does what is due. False when
    // stopFd was readable.
    bool waitOnce(int stopFd = -1);

    // The database it reads now (empty when none is named) and the time the clock is armed at.
    const std::string& databasePath() const { return m_database; }
    std::optional<int64_t> armedAt() const { return m_armed; }

private:
    void reload();
    void watchFiles();
    bool changedFileSeen();
    void sendDue();
    void tell(const std::string& problem);
    void arm();

    WatchSettings m_settings;
    WatchClock& m_clock;
    AlertSender& m_sender;
    TextOutput& m_log;
    SentAlerts m_sent;

    int m_inotify = -1;
    std::map<int, std::set<std::string>> m_watched;  // a folder's watch: the names that matter in it
    bool m_folderMissing = false;                    // a folder to watch is not there (yet)
    std::string m_database;
    std::optional<std::string> m_watchedDatabase;  // the database the log named last
    int m_leadSeconds = 0;
    std::unique_ptr<EventTable> m_events;  // the database's events; none when it did not load
    Date m_today;
    std::vector<Alert> m_alerts;
    std::set<std::string> m_sentHere;  // sent by this run, also when the state could not be kept
    std::string m_told;                // the problem told last; empty while alerts work
    std::optional<int64_t> m_nextDue;  // of the next alert not sent yet
    std::optional<int64_t> m_retryAt;  // of the alerts that could not be delivered
    std::optional<int64_t> m_armed;
};

}  // namespace kestal
