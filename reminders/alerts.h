// Alerts at the time of an event: which events start at a time of day on a day, when each
// one's alert is due (a number of minutes before the start), and what the alert says.
//
//   // "Team stand-up", once off on 25-12-2026 at 09:00a till 09:15a, a lead of 10 minutes:
//   //   summary "Team stand-up", when "at 09:00a till 09:15a", due at 08:50 local time
//
// A time counts when the event stores an hour and a marker: a/p read the hour on a 12-hour
// clock (12:00a is midnight, 12:00p noon), any other character on a 24-hour clock; a marker
// of 0 (none typed) leaves 1 to 12 undecided between morning and afternoon, so such an event
// has no time. An event of several days starts on its first day only. Times are local: the
// alert of an event at 00:05 with a lead of 10 minutes is due at 23:55 of the day before, and
// across a change of daylight saving time the lead is counted in real minutes.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/clock_time.h"
#include "core/dates.h"
#include "core/tables.h"

namespace kestal {

// The lead of an alert unless the profile says otherwise, and the longest it takes: a day (a
// longer one counts as a day).
constexpr int kDefaultAlertMinutes = 10;
constexpr int kMaxAlertMinutes = 24 * 60;

// One event's start at a time of day.
struct TimedOccurrence {
    int eventIndex = 0;
    Date day;                      // the day it starts
    ClockTime start;               // on that day
    std::optional<ClockTime> end;  // on its last day, when it has an end time
    int days = 1;                  // how many days it lasts, at least 1
    std::string summary;           // its description, UTF-8
    std::string when;              // "at 09:00a till 09:15a", in the event's own wording, UTF-8
};

// The events that start on `day` at a time of day, in the occurrence engine's order (every
// period and type, as its reminders of that day list them). A date the calendar lacks gives none.
std::vector<TimedOccurrence> timedOccurrences(const EventTable& events, const Date& day);

// The local time of day on a date, in seconds since the epoch. A time that a change to summer
// time skips counts as the time it becomes (02:30 is 03:30); one that the change back repeats
// is its first (summer-time) instance.
int64_t localSeconds(const Date& day, ClockTime time);

// The local date of a time in seconds since the epoch.
Date localDate(int64_t seconds);

// One alert: an occurrence, the name that keeps it apart from every other across runs, and
// its times in seconds since the epoch.
struct Alert {
    TimedOccurrence occurrence;
    std::string key;  // "2026-12-25 09:00 Team stand-up"; a second equal one adds " #2"
    int64_t due = 0;  // the start less the lead
    int64_t starts = 0;
    // When an alert is of no more use: the end time on the last day (the next day when that is
    // not after the start of a one-day event); without an end time, an hour after the start
    // for a one-day event, the midnight after the last day for a longer one.
    int64_t ends = 0;
};

// The alerts of the events that start on the day before `today`, on it, and on the day after,
// which holds every alert due today, for a lead of 0 to a day (in seconds), sorted by the time
// they are due.
std::vector<Alert> alertsAround(const EventTable& events, const Date& today, int leadSeconds);

// What the alert says when it is sent at `now`: its times, and after a line break how far the
// start is when it goes out a minute or more after it was due ("starts in 5 minutes", "started
// 20 minutes ago"), as after a suspend, or a start of the watcher within the lead.
std::string alertBody(const Alert& alert, int64_t now);

// What is to be done at `now`: the alerts to send (due, not sent yet, and not ended), and when
// the next one falls due, if any does.
struct AlertPlan {
    std::vector<const Alert*> send;
    std::optional<int64_t> next;
};
AlertPlan planAlerts(const std::vector<Alert>& alerts, const std::set<std::string>& sent, int64_t now);

}  // namespace kestal
