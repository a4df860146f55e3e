// The alert watcher; see alert_watcher.h.
#include "shell/alert_watcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "core/event_file.h"
#include "core/report.h"
#include "shell/profile.h"
#include "shell/reminder_settings.h"
#include "shell/settings.h"

namespace kestal {
namespace {

// The wait before an undelivered alert is tried again, and before a missing folder is looked for
// again.
constexpr int64_t kRetrySeconds = 60;
constexpr std::string_view kNoAlertsSummary = "No alerts from Kestal";

// What a change of a watched file is: written and closed, renamed over, removed, or its access
// changed. A file that is only created is not read yet: its bytes are still to come.
constexpr uint32_t kFileChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB;

Date nextDay(const Date& day) {
    // Going through the day number carries over the ends of months and years.
    return dateFromDayNumber(dayNumber(day) + 1);
}
Date previousDay(const Date& day) {
    return dateFromDayNumber(dayNumber(day) - 1);
}

std::string localTimeText(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

RealTimeClock::RealTimeClock() : m_fd(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {}

RealTimeClock::~RealTimeClock() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int64_t RealTimeClock::now() const {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec;
}

void RealTimeClock::arm(int64_t when) {
    itimerspec at{};
    // A timerfd given a time of zero is disarmed, so the earliest time passed is 1. A time already
    // past expires at once, which wakes the watcher for alerts that are late.
    at.it_value.tv_sec = static_cast<time_t>(std::max<int64_t>(when, 1));
    // Cancelled when the clock is set: the timer's read then fails with ECANCELED and the
    // watcher looks at the new time.
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr);
}

void RealTimeClock::clear() {
    uint64_t expirations = 0;
    // The result is not needed: an expiry and a cancelled timer both lead to the time being read
    // anew. The descriptor is non-blocking, so a call with nothing to take returns at once.
    [[maybe_unused]] const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
}

AlertWatcher::AlertWatcher(WatchSettings settings, WatchClock& clock, AlertSender& sender, TextOutput& log)
    : m_settings(std::move(settings)),
      m_clock(clock),
      m_sender(sender),
      m_log(log),
      m_sent(m_settings.stateFolder),
      m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

AlertWatcher::~AlertWatcher() {
    if (m_inotify >= 0) {
        ::close(m_inotify);
    }
}

void AlertWatcher::start() {
    // The order matters: reload() finds the alerts, sendDue() sends them and sets m_nextDue and
    // m_retryAt, and arm() takes the earliest time from those.
    reload();
    sendDue();
    arm();
}

bool AlertWatcher::waitOnce(int stopFd) {
    pollfd fds[3] = {{m_clock.fd(), POLLIN, 0}, {m_inotify, POLLIN, 0}, {stopFd, POLLIN, 0}};
    // Without a stopFd only two entries are polled and the third keeps revents 0. After EINTR
    // nothing is marked readable, so the pass just checks what is due and arms again. Another poll
    // error also returns false.
    if (::poll(fds, stopFd >= 0 ? 3 : 2, -1) < 0 && errno != EINTR) {
        return false;
    }
    if ((fds[2].revents & POLLIN) != 0) {
        return false;
    }
    const bool timer = (fds[0].revents & POLLIN) != 0;
    if (timer) {
        // An expiry left unread would keep the descriptor readable, and the next poll would return
        // at once.
        m_clock.clear();
    }
    // A folder that was missing is looked for again on the timer, as nothing can watch it yet.
    if (((fds[1].revents & POLLIN) != 0 && changedFileSeen()) || (timer && m_folderMissing)) {
        // This sets m_today too, so a day change seen in the same pass needs no step of its own.
        reload();
    } else if (m_events && localDate(m_clock.now()) != m_today) {
        // Midnight, or a clock set to another day: the alerts around the new day.
        m_today = localDate(m_clock.now());
        // The events in memory are enough here; the file is not read again.
        m_alerts = alertsAround(*m_events, m_today, m_leadSeconds);
    }
    sendDue();
    arm();
    return true;
}

void AlertWatcher::reload() {
    const Profile profile(m_settings.profilePath);
    // A lead given in the settings wins, even one of 0; otherwise the profile's minutes are
    // converted, 15 becoming 900.
    m_leadSeconds = m_settings.leadSeconds.value_or(readReminderSettings(profile).alertMinutes * 60);
    std::string problem;
    if (m_settings.database) {
        m_database = *m_settings.database;
    } else if (const std::optional<std::string> location = profileDataLocation(profile)) {
        // A location over the limit is treated as no database rather than cut, since a cut path
        // could name another file.
        m_database = location->size() > kDataLocationLimit ? std::string() : *location;
        if (m_database.empty()) {
            problem = std::string(kDataLocationTooLong);
        }
    } else {
        m_database.clear();
        problem = profile.readProblem().value_or("The profile " + m_settings.profilePath +
                                                 " names no database (Data Location).");
    }
    // m_watchedDatabase starts without a value, which differs even from an empty path, so the
    // first reload writes this line in any case.
    if (m_watchedDatabase != m_database) {
        m_log << "watching " << (m_database.empty() ? std::string("no database") : m_database) << '\n';
        m_watchedDatabase = m_database;
    }
    // The watches are set before the file is read, so a save made during the load still raises an
    // event and leads to another reload.
    watchFiles();

    // Dropped before the load, so that a failed one leaves no alerts from the earlier contents.
    m_events.reset();
    m_alerts.clear();
    if (!m_database.empty()) {
        const ZeroedTable<EventDatabase> database = newZeroedTable<EventDatabase>();
        SilentReporter quiet;
        const LoadDetails load = loadEventFileDetailed(m_database, *database, quiet, OpenMode::ReadOnly);
        if (load.result < 0) {
            problem = std::string(kLoadErrorMessage) + " " + loadProblemText(m_database, load);
        } else {
            // Only the events are copied; the rest of the database is freed at the end of this
            // block.
            m_events = std::make_unique<EventTable>(database->events);
        }
    }
    if (!problem.empty()) {
        tell(problem);
        return;
    }
    if (!m_told.empty()) {
        m_log << "alerts again from " << m_database << '\n';
    }
    m_told.clear();
    if (m_leadSeconds <= 0) {
        // Without events the day change in waitOnce() is skipped too, until a reload finds a lead
        // above 0.
        m_events.reset();  // switched off in the profile
        return;
    }
    m_today = localDate(m_clock.now());
    m_alerts = alertsAround(*m_events, m_today, m_leadSeconds);
}

void AlertWatcher::watchFiles() {
    for (const auto& [wd, names] : m_watched) {
        ::inotify_rm_watch(m_inotify, wd);
    }
    m_watched.clear();
    m_folderMissing = false;
    const auto watch = [&](const std::string& file) {
        // Made absolute first, so that a bare file name still has a parent folder to watch. The
        // folder is watched because a save that renames a new file into place would leave a watch
        // on the file itself with the old one.
        const std::filesystem::path path = std::filesystem::absolute(file).lexically_normal();
        const int wd = ::inotify_add_watch(m_inotify, path.parent_path().c_str(), kFileChanges | IN_ONLYDIR);
        if (wd >= 0) {
            // inotify gives the same descriptor for a folder already watched, so a profile and a
            // database in one folder share an entry, with both names in its set.
            m_watched[wd].insert(path.filename().string());
        } else {
            // Makes arm() wake within a minute and waitOnce() reload on that timer, which tries
            // the folder again.
            m_folderMissing = true;
        }
    };
    if (!m_settings.database) {
        watch(m_settings.profilePath);
    }
    if (!m_database.empty()) {
        watch(m_database);
        // A database reached through a symbolic link changes where the link leads.
        if (const std::string target = resolveLinks(m_database); target != m_database) {
            watch(target);
        }
    }
}

bool AlertWatcher::changedFileSeen() {
    bool changed = false;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        // Reading goes on until nothing is left, since a remaining event would wake the next poll
        // at once.
        if (n <= 0) {
            return changed;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const auto names = m_watched.find(event->wd);
            if ((event->mask & (IN_IGNORED | IN_Q_OVERFLOW)) != 0 ||
                (names != m_watched.end() && event->len > 0 && names->second.contains(event->name))) {
                changed = true;
            }
            // Events vary in length: len counts the name with its padding, so a 16-byte header
            // with a len of 16 puts the next event 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void AlertWatcher::tell(const std::string& problem) {
    if (problem == m_told) {
        return;
    }
    m_log << "no alerts: " << problem << '\n';
    // Remembered only once delivered, so a message that did not get through is sent again at the
    // next reload that meets the problem.
    if (m_sender.send({AlertMessage::Kind::Problem, std::string(kNoAlertsSummary), problem})) {
        m_told = problem;
    }
}

void AlertWatcher::sendDue() {
    // Cleared before the early return, so that arm() never uses a time from an earlier pass.
    m_retryAt.reset();
    m_nextDue.reset();
    if (m_alerts.empty()) {
        return;
    }
    // Another watcher (one in a terminal beside the service) waits here until these are sent.
    const FileLock held = m_sent.hold();
    const int64_t now = m_clock.now();
    // Read only after the lock is requested, to include what another watcher sent meanwhile. The
    // keys of this run are added because writing them to the state may have failed.
    std::set<std::string> sent = m_sent.read();
    sent.insert(m_sentHere.begin(), m_sentHere.end());
    const AlertPlan plan = planAlerts(m_alerts, sent, now);
    m_nextDue = plan.next;
    std::vector<std::string> delivered;
    for (const Alert* alert : plan.send) {
        if (m_sender.send({AlertMessage::Kind::Alert, alert->occurrence.summary, alertBody(*alert, now)})) {
            m_log << "alert sent: " << alert->key << '\n';
            delivered.push_back(alert->key);
            m_sentHere.insert(alert->key);
        } else {
            m_log << "alert not delivered, tried again in a minute: " << alert->key << '\n';
            // The key goes into neither set of sent alerts, so the next plan can offer the alert
            // again.
            m_retryAt = now + kRetrySeconds;
        }
    }
    if (!delivered.empty()) {
        if (const WriteResult kept = m_sent.add(delivered, previousDay(m_today), held.held()); !kept) {
            m_log << "the sent alerts cannot be kept: " << kept.error << '\n';
        }
    }
}

void AlertWatcher::arm() {
    // The midnight after today always: the alerts of the next day are found then.
    int64_t when = localSeconds(nextDay(localDate(m_clock.now())), {0, 0});
    // The earliest of the times wins: with an alert due at 14:00 and a retry at 10:01, the clock
    // is armed for 10:01.
    if (m_nextDue) {
        when = std::min(when, *m_nextDue);
    }
    if (m_retryAt) {
        when = std::min(when, *m_retryAt);
    }
    if (m_folderMissing) {
        when = std::min(when, m_clock.now() + kRetrySeconds);
    }
    // Only the log line depends on a changed time; the clock is armed on each call.
    if (m_armed != when) {
        m_log << "waiting until " << localTimeText(when) << '\n';
    }
    m_armed = when;
    m_clock.arm(when);
}

}  // namespace kestal
