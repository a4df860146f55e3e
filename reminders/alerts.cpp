// Alerts at the time of an event; see alerts.h.
#include "reminders/alerts.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>

#include "core/codepage.h"
#include "core/report.h"
#include "core/text_field.h"
#include "reminders/occurrence_engine.h"
#include "reminders/reminder_text.h"

namespace kestal {
namespace {

constexpr int64_t kMinute = 60;
constexpr int64_t kHour = 60 * kMinute;

Date addDays(const Date& day, int days) {
    return dateFromDayNumber(dayNumber(day) + days);
}

// A time the event stores, read on a 24-hour clock; without a marker an hour of 1 to 12 could
// be either half of the day, so it counts as no time.
std::optional<ClockTime> storedTime(int hour, int minute, char marker) {
    return marker == '\0' ? std::nullopt : clockTime(hour, minute, marker);
}

std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// "2026-12-25 09:00 Team stand-up": one line of the sent-alerts state, so line breaks and
// other control characters of a description become '?'.
std::string keyOf(const TimedOccurrence& o) {
    std::string key =
        isoDateText(o.day) + ' ' + twoDigits(o.start.hour) + ':' + twoDigits(o.start.minute) + ' ' + o.summary;
    std::replace_if(
        key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }, '?');
    return key;
}

int64_t endOf(const TimedOccurrence& o, int64_t starts) {
    const Date last = addDays(o.day, o.days - 1);
    if (o.end) {
        const int64_t ends = localSeconds(last, *o.end);
        return ends > starts ? ends : localSeconds(addDays(last, 1), *o.end);
    }
    return o.days == 1 ? starts + kHour : localSeconds(addDays(last, 1), {0, 0});
}

std::string minutes(int64_t count) {
    return std::to_string(count) + (count == 1 ? " minute" : " minutes");
}

}  // namespace

std::vector<TimedOccurrence> timedOccurrences(const EventTable& events, const Date& day) {
    // The engine lists every day of a run of several days; with each run one day long it lists
    // only the days the events start on.
    auto starts = std::make_unique<EventTable>(events);
    for (int i = 0; i < starts->eventCount; ++i) {
        starts->slots[static_cast<size_t>(i)].duration = 1;
    }
    auto list = newZeroedTable<WaitingList>();
    SilentReporter quiet;  // an interval of 0 days is told by the reminders, not by every alert
    const int16_t count = findWaitingEvents(1, day, *starts, *list, quiet);
    std::vector<TimedOccurrence> found;
    for (int k = 0; k < count; ++k) {
        const int index = list->entries[static_cast<size_t>(k)].eventIndex;
        if (index < 0 || index >= events.eventCount) {
            continue;
        }
        const EventRecord& e = events.slots[static_cast<size_t>(index)];
        const std::optional<ClockTime> start = storedTime(e.startHour, e.startMinute, e.startMarker);
        if (!start) {
            continue;
        }
        TimedOccurrence o;
        o.eventIndex = index;
        o.day = day;
        o.start = *start;
        if (e.endHour != 0) {
            o.end = storedTime(e.endHour, e.endMinute, e.endMarker);
        }
        o.days = e.duration > 1 ? e.duration : 1;
        o.summary = toUtf8(trimBlanks(readField(e.description)));
        o.when = toUtf8(eventTimesText(e));
        found.push_back(std::move(o));
    }
    return found;
}

int64_t localSeconds(const Date& day, ClockTime time) {
    std::tm local{};
    local.tm_year = day.year - 1900;
    local.tm_mon = day.month - 1;
    local.tm_mday = day.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_isdst = -1;
    const int64_t seconds = std::mktime(&local);
    // Where the clock is put back, the hour before shows the same time once more: take the first.
    const time_t earlier = static_cast<time_t>(seconds - kHour);
    std::tm before{};
    if (::localtime_r(&earlier, &before) != nullptr && before.tm_hour == time.hour && before.tm_min == time.minute &&
        before.tm_mday == day.day) {
        return earlier;
    }
    return seconds;
}

Date localDate(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    return {static_cast<int16_t>(local.tm_mday), static_cast<int16_t>(local.tm_mon + 1),
            static_cast<int16_t>(local.tm_year + 1900)};
}

std::vector<Alert> alertsAround(const EventTable& events, const Date& today, int leadSeconds) {
    const int64_t lead = std::clamp<int64_t>(leadSeconds, 0, kMaxAlertMinutes * kMinute);
    std::vector<Alert> alerts;
    std::map<std::string, int> seen;
    for (const int offset : {-1, 0, 1}) {
        for (TimedOccurrence& o : timedOccurrences(events, addDays(today, offset))) {
            Alert alert;
            alert.key = keyOf(o);
            if (const int earlier = seen[alert.key]++; earlier > 0) {
                alert.key += " #" + std::to_string(earlier + 1);
            }
            alert.starts = localSeconds(o.day, o.start);
            alert.due = alert.starts - lead;
            alert.ends = endOf(o, alert.starts);
            alert.occurrence = std::move(o);
            alerts.push_back(std::move(alert));
        }
    }
    std::stable_sort(alerts.begin(), alerts.end(), [](const Alert& a, const Alert& b) { return a.due < b.due; });
    return alerts;
}

std::string alertBody(const Alert& alert, int64_t now) {
    std::string body = alert.occurrence.when;
    if (now - alert.due < kMinute) {
        return body;
    }
    body += '\n';
    if (alert.starts - now >= kMinute) {
        body += "starts in " + minutes((alert.starts - now + kMinute - 1) / kMinute);
    } else if (now - alert.starts >= kMinute) {
        body += "started " + minutes((now - alert.starts) / kMinute) + " ago";
    } else {
        body += "starts now";
    }
    return body;
}

AlertPlan planAlerts(const std::vector<Alert>& alerts, const std::set<std::string>& sent, int64_t now) {
    AlertPlan plan;
    for (const Alert& alert : alerts) {
        if (sent.contains(alert.key)) {
            continue;
        }
        if (alert.due <= now) {
            if (now < alert.ends) {
                plan.send.push_back(&alert);
            }
        } else if (!plan.next || alert.due < *plan.next) {
            plan.next = alert.due;
        }
    }
    return plan;
}

}  // namespace kestal
