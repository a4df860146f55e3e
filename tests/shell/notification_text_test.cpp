// The words of a reminder notification from a waiting list: the summary's counts, the body's
// lines, the escaping for servers that read markup, and whether something is due today.
#include "shell/notification_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "reminders/missed_days.h"
#include "reminders/occurrence_engine.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;

// describe works in a fixed order: findWaitingEvents fills the list and gives its count,
// addMissedDays extends that same list for the days since lastCheck, and describeReminders turns
// the result into words. A second call on one fixture starts from a fresh count.
struct Fixture {
    std::unique_ptr<EventTable> events = std::make_unique<EventTable>();
    std::unique_ptr<WaitingList> list = std::make_unique<WaitingList>();
    test::RecordingReporter reporter;
    // eventCount is both the next free slot and the count, so the caller must stay within the size
    // of slots.
    void add(const EventRecord& e) { events->slots[static_cast<size_t>(events->eventCount++)] = e; }
    NotificationText describe(Date today, std::optional<Date> lastCheck, bool markup = false) {
        list->count = findWaitingEvents(0, today, *events, *list, reporter);
        // The count must be stored before this call, because addMissedDays is handed the list
        // itself and its result replaces the count.
        list->count = addMissedDays(missedDays(lastCheck, today), today, *events, *list, reporter);
        return describeReminders(*list, *events, DateFormat{0, '-'}, markup);
    }
};

TEST(NotificationText, SummaryCountsTodayComingUpAndMissed) {
    struct Case {
        std::string_view name;
        std::vector<Date> dates;
        std::optional<Date> lastCheck;
        std::string summary;
        bool dueToday;
    };
    const Date today{25, 12, 2026};
    // The noun goes with the first count only: "1 event coming up, 1 missed".
    const Case cases[] = {
        {"one today", {{25, 12, 2026}}, std::nullopt, "1 event today", true},
        {"three today, two coming up",
         {{25, 12, 2026}, {25, 12, 2026}, {25, 12, 2026}, {26, 12, 2026}, {27, 12, 2026}},
         std::nullopt,
         "3 events today, 2 coming up",
         true},
        {"only coming up", {{27, 12, 2026}}, std::nullopt, "1 event coming up", false},
        {"missed and coming up",
         {{23, 12, 2026}, {27, 12, 2026}},
         Date{20, 12, 2026},
         "1 event coming up, 1 missed",
         false},
        {"only missed", {{22, 12, 2026}, {23, 12, 2026}}, Date{20, 12, 2026}, "2 events missed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const Date& d : c.dates) {
            // With a warning of 3 days, 27 December already counts as coming up on the 25th.
            f.add(EventBuilder().date(d.day, d.month, d.year).text("x").warning(3));
        }
        const NotificationText text = f.describe(today, c.lastCheck);
        EXPECT_EQ(text.summary, c.summary);
        EXPECT_EQ(text.dueToday, c.dueToday);
    }
}

TEST(NotificationText, BodyHasOneLineAnEntryUpToSixAndEscapesMarkup) {
    Fixture f;
    f.add(EventBuilder().date(24, 12, 2026).text("Tom & Jerry <live>"));
    f.add(EventBuilder().date(25, 12, 2026).text("Dentist").starts(9, 30, 'a'));
    // These six and the two above make eight entries; the body shows six, hence four "In 3 days"
    // lines and "and 2 more".
    for (int i = 0; i < 6; ++i) {
        f.add(EventBuilder().date(28, 12, 2026).text("Later").warning(5));
    }
    // A last check on the 23rd leaves the 24th as the missed day, worded as "Yesterday".
    const NotificationText plain = f.describe({25, 12, 2026}, Date{23, 12, 2026});
    EXPECT_EQ(plain.body,
              "Yesterday: Tom & Jerry <live>\n"
              "Today at 09:30a: Dentist\n"
              "In 3 days: Later\nIn 3 days: Later\nIn 3 days: Later\nIn 3 days: Later\n"
              "and 2 more");
    const NotificationText markup = f.describe({25, 12, 2026}, Date{23, 12, 2026}, true);
    EXPECT_EQ(markup.body.substr(0, markup.body.find('\n')), "Yesterday: Tom &amp; Jerry &lt;live&gt;");
}

}  // namespace
}  // namespace kestal
