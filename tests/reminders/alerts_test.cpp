// The alerts of a day: which timed occurrences each period gives, their wording and when they
// are due in local time (12:00a and 12:00p, a missing marker, a run of several days, equal
// events, daylight saving time), and what is sent at a given moment.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "reminders/alerts.h"
#include "tests/support/event_builder.h"
#include "tests/support/time_zone.h"

namespace kestal {
namespace {

using namespace test;
using enum EventTypeCode;

// The tests read local times in a zone with daylight saving time, whatever the machine's is.
class AlertTable : public ::testing::Test {
protected:
    // "2026-12-25 08:50 CET"
    static std::string local(int64_t seconds) {
        const time_t t = static_cast<time_t>(seconds);
        std::tm tm{};
        ::localtime_r(&t, &tm);
        char text[32];
        // The zone's short name is part of the text because an hour repeated by the clock change
        // differs only in CET or CEST.
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M %Z", &tm);
        return text;
    }

private:
    // local() is static but depends on this member: localtime_r reads the process's time zone,
    // which stays Berlin only while the fixture lives.
    ScopedTimeZone m_zone{"Europe/Berlin"};
};

TEST_F(AlertTable, GivesEachTimedOccurrenceAroundTheDayWithItsDueTime) {
    // The expected lists are compared as a whole, so they fix the order too: by due time, not by
    // the order in which the events were given. Noon, Evening and Five, for example, come out as
    // 12:00, 17:05 and 21:15.
    struct Case {
        std::string_view name;
        std::vector<EventRecord> events;
        Date today;
        int lead;                       // minutes
        // The key holds the date, the start in 24-hour form and the text, and stays the same
        // whatever the lead is. A second event alike in all three gets " #2"; without it, sending
        // one would mark the other as sent as well.
        std::vector<std::string> want;  // due time | key | body
    };
    // The periods below depend on the weekday. Weekdays count from Sunday as 1, so weekly(6) hits
    // this Friday and weekly(5) the Thursday before. The Fridays of December 2026 are the 4th,
    // 11th, 18th and 25th: special(4, 6) gives the 25th, while special(3, 6) gives the 18th, too
    // far back to appear. recurring(7, ...) starts on the 18th and comes round a week later.
    const Date christmas{25, 12, 2026};  // a Friday
    // The clock-change cases work on real time. On 29 March 2026 clocks go from 02:00 CET to 03:00
    // CEST, so ten minutes before 03:05 CEST is 01:55 CET. 02:30 does not exist that day and is
    // taken as 03:30 CEST, due at 03:20, though key and body still say 02:30. On 25 October 02:30
    // comes twice, and the CEST one counts. A lead of 5000 minutes is cut to 1440, which puts the
    // alert for 09:00 on the 26th at 09:00 on the 25th.
    const std::vector<Case> cases = {
        {"once off with a span, in its own wording",
         {onceOff(Meeting, 25, 12, 2026).starts(9, 0, 'a').ends(9, 15, 'a').text("Team stand-up")},
         christmas,
         10,
         {"2026-12-25 08:50 CET | 2026-12-25 09:00 Team stand-up | at 09:00a till 09:15a"}},
        {"12:00a is midnight, so the alert falls on the day before",
         {onceOff(Normal, 26, 12, 2026).starts(12, 0, 'a').text("Midnight"),
          onceOff(Normal, 25, 12, 2026).starts(12, 0, 'A').text("Early")},
         christmas,
         10,
         {"2026-12-24 23:50 CET | 2026-12-25 00:00 Early | at 12:00A",
          "2026-12-25 23:50 CET | 2026-12-26 00:00 Midnight | at 12:00a"}},
        {"12:00p is noon, 9:15p the evening, another marker a 24-hour clock",
         {onceOff(Normal, 25, 12, 2026).starts(12, 0, 'p').text("Noon"),
          onceOff(Normal, 25, 12, 2026).starts(9, 15, 'p').text("Evening"),
          onceOff(Normal, 25, 12, 2026).starts(17, 5, 'h').text("Five")},
         christmas,
         0,
         {"2026-12-25 12:00 CET | 2026-12-25 12:00 Noon | at 12:00p",
          "2026-12-25 17:05 CET | 2026-12-25 17:05 Five | at 17:05h",
          "2026-12-25 21:15 CET | 2026-12-25 21:15 Evening | at 09:15p"}},
        {"no marker, no start hour, a time outside the day: no alert",
         {onceOff(Normal, 25, 12, 2026).starts(9, 0, '\0').text("No marker"),
          onceOff(Normal, 25, 12, 2026).ends(9, 0, 'a').text("End only"),
          onceOff(Normal, 25, 12, 2026).starts(25, 0, 'h').text("Hour 25"),
          onceOff(Normal, 25, 12, 2026).starts(10, 60, 'a').text("Minute 60")},
         christmas,
         10,
         {}},
        {"an end time without a marker is left out of nothing but the end",
         {onceOff(Normal, 25, 12, 2026).starts(9, 0, 'a').ends(10, 0, '\0').text("Half end")},
         christmas,
         10,
         {"2026-12-25 08:50 CET | 2026-12-25 09:00 Half end | at 09:00a till 10:00"}},
        {"every period on its day",
         {weekly(6).starts(2, 30, 'p').text("Weekly"), monthly(Normal, 25).starts(7, 0, 'a').text("Monthly"),
          special(4, 6).starts(8, 0, 'a').text("Fourth Friday"),
          yearly(Birthday, 25, 12, 1960).starts(8, 0, 'p').text("Birthday"),
          recurring(7, 18, 12, 2026).starts(10, 0, 'a').text("Every week"),
          special(3, 6).starts(8, 0, 'a').text("Third Friday"), weekly(5).starts(8, 0, 'a').text("Thursday")},
         christmas,
         5,
         {"2026-12-24 07:55 CET | 2026-12-24 08:00 Thursday | at 08:00a",
          "2026-12-25 06:55 CET | 2026-12-25 07:00 Monthly | at 07:00a",
          "2026-12-25 07:55 CET | 2026-12-25 08:00 Fourth Friday | at 08:00a",
          "2026-12-25 09:55 CET | 2026-12-25 10:00 Every week | at 10:00a",
          "2026-12-25 14:25 CET | 2026-12-25 14:30 Weekly | at 02:30p",
          "2026-12-25 19:55 CET | 2026-12-25 20:00 Birthday | at 08:00p"}},
        {"a run of several days starts on its first day only",
         {onceOff(Holiday, 24, 12, 2026).lasting(3).starts(9, 0, 'a').text("Trip")},
         christmas,
         10,
         {"2026-12-24 08:50 CET | 2026-12-24 09:00 Trip | at 09:00a"}},
        {"two events at the same minute are two alerts, also when they are alike",
         {onceOff(Meeting, 25, 12, 2026).starts(3, 0, 'p').text("Call"),
          onceOff(Meeting, 25, 12, 2026).starts(3, 0, 'p').text("Call"),
          onceOff(Normal, 25, 12, 2026).starts(3, 0, 'p').text("Tea")},
         christmas,
         10,
         {"2026-12-25 14:50 CET | 2026-12-25 15:00 Call | at 03:00p",
          "2026-12-25 14:50 CET | 2026-12-25 15:00 Call #2 | at 03:00p",
          "2026-12-25 14:50 CET | 2026-12-25 15:00 Tea | at 03:00p"}},
        {"the lead counts real minutes across the change to summer time, and a skipped time is the hour after",
         {onceOff(Normal, 29, 3, 2026).starts(3, 5, 'a').text("After"),
          onceOff(Normal, 29, 3, 2026).starts(2, 30, 'a').text("Skipped")},
         {29, 3, 2026},
         10,
         {"2026-03-29 01:55 CET | 2026-03-29 03:05 After | at 03:05a",
          "2026-03-29 03:20 CEST | 2026-03-29 02:30 Skipped | at 02:30a"}},
        {"a time the change back repeats is its first instance",
         {onceOff(Normal, 25, 10, 2026).starts(2, 30, 'a').text("Twice")},
         {25, 10, 2026},
         10,
         {"2026-10-25 02:20 CEST | 2026-10-25 02:30 Twice | at 02:30a"}},
        {"a lead beyond a day counts as a day",
         {onceOff(Normal, 26, 12, 2026).starts(9, 0, 'a').text("Tomorrow")},
         christmas,
         5000,
         {"2026-12-25 09:00 CET | 2026-12-26 09:00 Tomorrow | at 09:00a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto table = tableOf(c.events);
        std::vector<std::string> got;
        // The result also covers the days before and after today: with a lead of ten minutes, an
        // event at 00:00 on the 26th is due at 23:50 on the 25th. The cases give the lead in
        // minutes, the function takes seconds.
        for (const Alert& a : alertsAround(*table, c.today, c.lead * 60)) {
            // The body is asked for at the due moment itself, when the alert is not late, so no
            // line about the distance to the start is added.
            got.push_back(local(a.due) + " | " + a.key + " | " + alertBody(a, a.due));
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(AlertTable, TellsWhenAnEventEnds) {
    struct Case {
        std::string_view name;
        EventRecord event;
        std::string ends;
    };
    // An end time belongs to the last day of the event: three days from the 25th with an end at
    // 5:00p finish on the 27th at 17:00. On a single day, 10:00p till 1:00a would run backwards,
    // so the end moves to the 26th. Without an end time a single day gets one hour, 09:00 to
    // 10:00, while a run fills its last day: two days from the 25th end at 00:00 on the 27th.
    const std::vector<Case> cases = {
        {"at its end time", onceOff(Normal, 25, 12, 2026).starts(9, 0, 'a').ends(9, 15, 'a'), "2026-12-25 09:15 CET"},
        {"an end before the start is the next day", onceOff(Normal, 25, 12, 2026).starts(10, 0, 'p').ends(1, 0, 'a'),
         "2026-12-26 01:00 CET"},
        {"without an end time an hour after the start", onceOff(Normal, 25, 12, 2026).starts(9, 0, 'a'),
         "2026-12-25 10:00 CET"},
        {"on the last day of a run", onceOff(Normal, 25, 12, 2026).lasting(3).starts(9, 0, 'a').ends(5, 0, 'p'),
         "2026-12-27 17:00 CET"},
        {"a run without an end time at the midnight after it",
         onceOff(Normal, 25, 12, 2026).lasting(2).starts(9, 0, 'a'), "2026-12-27 00:00 CET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 600 is a lead of ten minutes in seconds. It moves only the due time, so it does not
        // show in the ends expected above.
        const auto alerts = alertsAround(*tableOf({c.event}), {25, 12, 2026}, 600);
        // Guards the access to alerts[0], and also shows that a run of several days gives one
        // alert and not one for each day.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(local(alerts[0].ends), c.ends);
    }
}

TEST(AlertPlan, SendsWhatIsDueOnceAndTellsALateOneHowFarTheStartIs) {
    // Built by hand from plain second counts, so no time zone is involved and the fixture is not
    // needed. The alert is due at 99400, starts at 100000 and ends at 103600. The wording in
    // "when" is fixed text that is not derived from these numbers.
    Alert alert;
    alert.key = "k";
    alert.occurrence.when = "at 02:00p";
    alert.starts = 100000;
    alert.due = alert.starts - 600;
    alert.ends = alert.starts + 3600;
    const std::vector<Alert> alerts = {alert};
    // "sent" holds the keys of alerts that went out earlier, and "next" is the due time still to
    // wait for, empty when nothing is left. The body is compared only in cases that send.
    struct Case {
        std::string_view name;
        int64_t now;
        std::set<std::string> sent;
        bool sends;
        std::optional<int64_t> next;
        std::string body;
    };
    // An alert goes out from its due second up to, but not including, its end, and only while its
    // key is not in "sent". At due + 59 it still counts as on time and gets no second line. At due
    // + 301 there are 299 seconds left, which round up to 5 minutes; 30 seconds past the start is
    // still "now", and 60 is "1 minute ago". A key already sent also leaves "next" empty, so
    // setting the clock back to before the due time neither repeats the alert nor schedules it
    // again.
    const std::vector<Case> cases = {
        {"before it is due", alert.due - 1, {}, false, alert.due, {}},
        {"on its second", alert.due, {}, true, std::nullopt, "at 02:00p"},
        {"within its minute", alert.due + 59, {}, true, std::nullopt, "at 02:00p"},
        {"late, before the start", alert.due + 300, {}, true, std::nullopt, "at 02:00p\nstarts in 5 minutes"},
        {"late, a part minute rounds up", alert.due + 301, {}, true, std::nullopt, "at 02:00p\nstarts in 5 minutes"},
        {"late, at the start", alert.starts + 30, {}, true, std::nullopt, "at 02:00p\nstarts now"},
        {"late, a minute after", alert.starts + 60, {}, true, std::nullopt, "at 02:00p\nstarted 1 minute ago"},
        {"late, after the start", alert.starts + 20 * 60, {}, true, std::nullopt, "at 02:00p\nstarted 20 minutes ago"},
        {"ended", alert.ends, {}, false, std::nullopt, {}},
        {"already sent", alert.due + 1, {"k"}, false, std::nullopt, {}},
        {"already sent, the clock set back", alert.due - 100, {"k"}, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The moment and the sent keys are passed in, so each case stands alone and no real clock
        // is read.
        const AlertPlan plan = planAlerts(alerts, c.sent, c.now);
        // Fatal, because send[0] is read below when the case expects an alert.
        ASSERT_EQ(plan.send.size(), c.sends ? 1u : 0u);
        EXPECT_EQ(plan.next, c.next);
        if (c.sends) {
            // Uses the same moment as the plan, since the line about lateness is worked out from
            // it: 20 * 60 seconds after the start reads "started 20 minutes ago".
            EXPECT_EQ(alertBody(*plan.send[0], c.now), c.body);
        }
    }
}

}  // namespace
}  // namespace kestal
