// The expiry pass and the saved-events file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/event_line.h"
#include "core/text_field.h"
#include "reminders/expiry.h"
#include "reminders/saved_events.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"

namespace kestal {
namespace {

using test::EventBuilder;
using test::RecordingSink;
using test::tableOf;

// The period is left at the builder's default, and the cases below need that default to be one
// that expires. The text matters where a test names the events removed.
EventRecord onceOff(int day, int month, int year, int duration, std::string_view text = "event") {
    return EventBuilder().date(day, month, year).lasting(duration).text(text);
}

TEST(Expiry, WhenAnEventLeavesTheTable) {
    struct Case {
        std::string_view name;
        EventRecord event;
        Date today;
        bool expired;
    };
    // A one-day event leaves on the day after it. A longer one has an end mark, its first day plus
    // its duration, and stays through that day: three days from 10 March end on the 12th, the mark
    // is the 13th, and the event leaves on the 14th. An event of an earlier year has expired
    // whatever its length: 30 December 1996 lasting 5 leaves on 1 January 1997. One without an end
    // mark waits for that change of year.
    const Case cases[] = {
        {"one day, on its day", onceOff(10, 3, 1997, 1), {10, 3, 1997}, false},
        {"one day, the day after", onceOff(10, 3, 1997, 1), {11, 3, 1997}, true},
        {"one day, a later month", onceOff(28, 2, 1997, 1), {1, 3, 1997}, true},
        {"one day, the year before", onceOff(31, 12, 1996, 1), {1, 1, 1997}, true},
        {"one day, next year", onceOff(1, 1, 1998, 1), {2, 2, 1997}, false},
        {"three days, the day after its last", onceOff(10, 3, 1997, 3), {13, 3, 1997}, false},
        {"three days, two days after its last", onceOff(10, 3, 1997, 3), {14, 3, 1997}, true},
        {"still running into January", onceOff(30, 12, 1996, 5), {1, 1, 1997}, true},
        {"60 days from 20 January, on 21 March", onceOff(20, 1, 1997, 60), {21, 3, 1997}, false},
        {"60 days from 20 January, on 22 March", onceOff(20, 1, 1997, 60), {22, 3, 1997}, true},
        {"100 days from 20 January has no end mark", onceOff(20, 1, 1997, 100), {31, 12, 1997}, false},
        {"100 days from 20 January, the next year", onceOff(20, 1, 1997, 100), {1, 1, 1998}, true},
        {"into December", onceOff(15, 11, 1997, 40), {26, 12, 1997}, true},
        {"from November into January", onceOff(15, 11, 1997, 60), {31, 12, 1997}, false},
        {"from December into February", onceOff(20, 12, 1997, 45), {31, 12, 1997}, false},
        {"over a leap day", onceOff(28, 2, 1996, 2), {1, 3, 1996}, false},
        {"over a leap day, the day after", onceOff(28, 2, 1996, 2), {2, 3, 1996}, true},
        {"a common February", onceOff(28, 2, 1997, 2), {2, 3, 1997}, false},
        // A date the year lacks has no days: the event leaves the day after it, however long it is.
        {"31 June, on 30 June", onceOff(31, 6, 1999, 3), {30, 6, 1999}, false},
        {"31 June lasting 3, on 1 July", onceOff(31, 6, 1999, 3), {1, 7, 1999}, true},
        {"29 February of a common year lasting 5, on 1 March", onceOff(29, 2, 1999, 5), {1, 3, 1999}, true},
        {"30 February, on 1 March", onceOff(30, 2, 2027, 1), {1, 3, 2027}, true},
        {"29 February of a leap year lasting 5, on its last day", onceOff(29, 2, 2000, 5), {4, 3, 2000}, false},
        {"29 February of a leap year lasting 5, two days after", onceOff(29, 2, 2000, 5), {6, 3, 2000}, true},
        {"a weekly event never expires", EventBuilder().date(1, 2, 1990).period('W'), {1, 1, 2000}, false},
        {"a yearly event never expires", EventBuilder().date(1, 2, 1990).period('Y'), {1, 1, 2000}, false},
        {"a recurring event never expires", EventBuilder().date(1, 2, 1990).every(3), {1, 1, 2000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasExpired(c.event, c.today), c.expired);
    }
}

TEST(Expiry, EndMarksOverUpToTwoMonthBoundaries) {
    struct Case {
        EventRecord event;
        // Empty when the end lies beyond the second month boundary.
        std::optional<Date> mark;
    };
    // To work out a mark, add the duration to the day and take off month lengths, at most two. 20
    // January 1997 plus 60 is 80; less 31 and 28 leaves 21 March. Plus 100 is 120, which leaves
    // 61, more than March has, so there is no mark. From 20 December 1997, 70 days give 28
    // February and 71 give none, while the leap February of 1996 still has room for 71.
    const Case cases[] = {
        {onceOff(10, 3, 1997, 3), Date{13, 3, 1997}},   {onceOff(20, 1, 1997, 60), Date{21, 3, 1997}},
        {onceOff(20, 1, 1996, 60), Date{20, 3, 1996}},  {onceOff(20, 1, 1997, 100), std::nullopt},
        {onceOff(15, 11, 1997, 60), Date{14, 1, 1998}}, {onceOff(20, 12, 1997, 15), Date{4, 1, 1998}},
        {onceOff(20, 12, 1997, 45), Date{3, 2, 1998}},  {onceOff(20, 12, 1997, 70), Date{28, 2, 1998}},
        {onceOff(20, 12, 1997, 71), std::nullopt},      {onceOff(20, 12, 1995, 71), Date{29, 2, 1996}},
        {onceOff(1, 10, 1997, 61), Date{1, 12, 1997}},  {onceOff(1, 10, 1997, 62), Date{2, 12, 1997}},
        {onceOff(1, 10, 1997, 92), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.event.day << "." << c.event.month << "." << c.event.year << " lasting "
                                        << c.event.duration);
        EXPECT_EQ(expiryEndMark(c.event), c.mark);
    }
}

TEST(Expiry, OnePassRemovesConsecutiveExpiredEventsThroughTheRemoval) {
    // The first three stand side by side because a removal closes the gap: the next event moves
    // into the freed slot, and a pass that stepped on regardless would skip "b". "d" comes after
    // two events that stay, so the pass has to reach the end of a table that has shrunk.
    auto table = tableOf({onceOff(1, 3, 1997, 1, "a"), onceOff(2, 3, 1997, 1, "b"), onceOff(3, 3, 1997, 1, "c"),
                          onceOff(1, 4, 1997, 1, "stays"), EventBuilder().date(1, 1, 1990).period('Y').text("yearly"),
                          onceOff(4, 3, 1997, 1, "d")});
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    RecordingSink sink;
    EXPECT_EQ(removeExpiredEvents({10, 3, 1997}, *table, undelete, listChanged, sink), 4);
    EXPECT_EQ(sink.removed, (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(table->eventCount, 2);
    EXPECT_EQ(readField(table->slots[0].description), "stays");
    EXPECT_EQ(readField(table->slots[1].description), "yearly");
    // The buffer holds a single event, so the last one removed replaces those before it.
    EXPECT_EQ(undelete.deletedEventHeld, 1);
    EXPECT_EQ(readField(undelete.deletedEvent.description), "d");
    EXPECT_EQ(listChanged, 1);
}

TEST(Expiry, AnEmptyTableOrNothingExpiredChangesNothing) {
    auto table = tableOf({});
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    RecordingSink sink;
    EXPECT_EQ(removeExpiredEvents({10, 3, 1997}, *table, undelete, listChanged, sink), 0);
    // On its own day a one-day event stays. The buffer and the change flag are carried over from
    // the pass on the empty table, so the checks at the end cover both passes.
    table = tableOf({onceOff(10, 3, 1997, 1)});
    EXPECT_EQ(removeExpiredEvents({10, 3, 1997}, *table, undelete, listChanged, sink), 0);
    EXPECT_EQ(table->eventCount, 1);
    EXPECT_EQ(listChanged, 0);
    EXPECT_EQ(undelete.deletedEventHeld, 0);
}

TEST(SavedEvents, RemovedEventsAreAppendedAsLinesAfterWhatTheFileHeld) {
    test::TempDir dir;
    const std::string path = dir.file("OLDEVTS.TXT");
    // Content with its own line end, there to show that saving appends and does not start the file
    // afresh.
    test::writeBytes(path, {'o', 'l', 'd', '\r', '\n'});
    const DateFormat format{0, '.'};
    test::RecordingReporter reporter;
    // The file object is itself the sink that the expiry pass tells of each removed event, so
    // saving needs no separate call after the pass.
    SavedEventsFile file(1, path, format, reporter);
    // Byte 0x81 is the u with diaeresis in the DOS code page. The file is expected to hold the
    // UTF-8 bytes C3 BC instead, so the text is converted on its way into the line.
    auto table = tableOf({onceOff(1, 3, 1997, 1, "first"), onceOff(2, 3, 1997, 2, "M\x81ller")});
    UndeleteBuffer undelete;
    int16_t listChanged = 0;
    EXPECT_EQ(removeExpiredEvents({10, 3, 1997}, *table, undelete, listChanged, file), 2);
    const std::vector<uint8_t> bytes = test::readBytes(path);
    // The whole file is compared byte for byte: lines end in CR LF, dates follow the format passed
    // in, day first with dots, and the 1 and 2 before ON are the durations.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "old\r\n"
              "01.03.1997,00:00 ,00:00 ,00,1,ON,\"\",\"first\"\r\n"
              "02.03.1997,00:00 ,00:00 ,00,2,ON,\"\",\"M\xc3\xbcller\"\r\n");
    EXPECT_TRUE(reporter.messages.empty());
}

TEST(SavedEvents, OnlyASettingOfOneWrites) {
    for (const int16_t setting : {int16_t{0}, int16_t{2}, int16_t{-1}}) {
        SCOPED_TRACE(setting);
        test::TempDir dir;
        test::RecordingReporter reporter;
        SavedEventsFile file(setting, dir.file("OLDEVTS.TXT"), DateFormat{}, reporter);
        // Calls the sink directly, without an expiry pass. With a setting other than 1 the file
        // must not even be created, and that is no error to report.
        file.eventRemoved(onceOff(1, 1, 1997, 1));
        EXPECT_FALSE(std::filesystem::exists(dir.file("OLDEVTS.TXT")));
        EXPECT_TRUE(reporter.messages.empty());
    }
}

TEST(SavedEvents, AFileThatCannotBeOpenedIsReportedOncePerEventAndTheRemovalGoesOn) {
    test::TempDir dir;
    // The first path lies in a folder that does not exist; the second is a folder itself.
    const std::string paths[] = {dir.file("missing/folder/OLDEVTS.TXT"), dir.path(), ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        test::RecordingReporter reporter;
        SavedEventsFile file(1, path, DateFormat{}, reporter);
        auto table = tableOf({onceOff(1, 3, 1997, 1), onceOff(2, 3, 1997, 1), onceOff(3, 3, 1997, 1)});
        UndeleteBuffer undelete;
        int16_t listChanged = 0;
        // A failed save does not hold back the removal: the three events still leave the table,
        // and the failure is reported anew for each of them.
        EXPECT_EQ(removeExpiredEvents({10, 3, 1997}, *table, undelete, listChanged, file), 3);
        EXPECT_EQ(table->eventCount, 0);
        EXPECT_EQ(reporter.messages, std::vector<std::string>(3, "Error Saving Removed Event!"));
    }
    // Saving must not create the missing folder on its way.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace kestal
