// The four lines of a reminder for each heading form, note and time form, written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "reminders/reminder_text.h"
#include "tests/support/event_builder.h"

namespace kestal {
namespace {

using namespace test;
using enum EventTypeCode;

// The first member picks the order of day and month, the second is the character put between the
// parts: 16 July 1997 prints as 16-07-1997.
const DateFormat kDayFirst{0, '-'};
// Under this format 14 July 1997 prints as 07/14/1997 in a heading. The start date in a duration
// note keeps the day first and takes only the separator from here.
const DateFormat kMonthFirst{1, '/'};

// The entry side of a table row. Rows fill it by position and may stop early, so the members that
// most rows need come first and the rest have defaults.
struct Occurrence {
    // Chooses the wording: 0 gives "Today", 1 gives "Tomorrow,", 3 gives "In 3 days,". A negative
    // value matches no wording and leaves the starting lines in place.
    int daysAhead;
    // Ages are counted up to this year, so 1997 with a birth year of 1960 gives 37. Yearly,
    // once-off and recurring headings also print it instead of the event's own year.
    int year;
    std::string_view weekday = {};
    std::string_view label = {};
    // The day of the occurrence, which weekly, monthly and special monthly headings print, or the
    // first day of a run for a duration note. Left empty, the note falls back to the event's day
    // and month in the entry's year.
    Date on = {};
    // Set to 1 in the rows that expect a duration note, both for today and for days ahead.
    int continuing = 0;
};

// Turns the plain row values into the entry the composer takes. The values in the tables are small
// enough for the casts to 16 bits to keep them whole.
WaitingEntry entryOf(const Occurrence& o) {
    WaitingEntry w;
    // Has no bearing on tests that pass the event itself; the test that composes by index
    // overwrites it.
    w.eventIndex = 0;
    w.daysAhead = static_cast<int16_t>(o.daysAhead);
    w.year = static_cast<int16_t>(o.year);
    w.continuing = static_cast<int16_t>(o.continuing);
    w.occurrenceDay = o.on.day;
    w.occurrenceMonth = o.on.month;
    w.occurrenceYear = o.on.year;
    storeTerminated(w.weekday, o.weekday);
    storeTerminated(w.typeLabel, o.label);
    return w;
}

// The expected description for today, filled with spaces to 68 characters; "Anna" gets 64 of them.
// Descriptions of reminders ahead are expected without this filling.
std::string padded(std::string_view description) {
    std::string s(description);
    // The maximum keeps a longer text whole, since resizing straight to 68 would cut a text of 70
    // characters.
    s.resize(std::max<size_t>(s.size(), 68), ' ');
    return s;
}

// Holds strings rather than character pointers, so that the comparisons look at the text and not
// at addresses.
struct Lines {
    std::string heading, when, description, note;
};

// One table row. The rows are brace lists without member names, so reordering these members means
// reordering each table below.
struct Case {
    std::string_view name;
    EventRecord event;
    Occurrence entry;
    DateFormat format;
    Lines want;
};

// Each line is read up to its terminator, so this relies on the composer ending all four, also the
// ones it leaves empty. Characters after a terminator go unnoticed.
Lines linesOf(const ReminderText& text) {
    return {text.headingLine.data(), text.whenLine.data(), text.descriptionLine.data(), text.noteLine.data()};
}

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Puts the row's name into a failure message; without it, a failed comparison in this
        // shared loop would not tell which row it came from.
        SCOPED_TRACE(c.name);
        // A new object for each row keeps the lines of one row from hiding a line that the next
        // fails to write.
        ReminderText text;
        composeReminder(entryOf(c.entry), c.event, c.format, text);
        const Lines got = linesOf(text);
        // The four checks do not stop the test, so one run reports every wrong line of every row.
        EXPECT_EQ(got.heading, c.want.heading);
        EXPECT_EQ(got.when, c.want.when);
        EXPECT_EQ(got.description, c.want.description);
        EXPECT_EQ(got.note, c.want.note);
    }
}

// An age is the entry's year less the event's year, worded differently for today and for days
// ahead. It is not clamped: 1959 less 1960 prints -1. Event years 0 and 19 count as not given and
// leave the note empty, as does a birthday that is not yearly. The yearly rows pass no label, so
// their headings must come from the event type.
TEST(ReminderText, AnniversariesWithTheirAges) {
    const EventRecord anna = yearly(Birthday, 14, 7, 1960).text("Anna's birthday");
    const EventRecord wedding = yearly(WeddingAnniversary, 20, 8, 1987).text("Tom and Eva");
    const EventRecord memorial = yearly(DeathMemorial, 3, 9, 1990).text("Grandfather");
    runCases({
        {"birthday ahead",
         anna,
         {3, 1997, "Monday"},
         kDayFirst,
         {"Birthday on Monday, 14-07-1997:", "In 3 days,", "Anna's birthday", "will be 37 years old."}},
        {"birthday today",
         anna,
         {0, 1997},
         kDayFirst,
         {"Birthday", "Today:", padded("Anna's birthday"), "is 37 years old today."}},
        {"birthday ahead, month first",
         anna,
         {1, 1997, "Monday"},
         kMonthFirst,
         {"Birthday on Monday, 07/14/1997:", "Tomorrow,", "Anna's birthday", "will be 37 years old."}},
        {"birthday without a year",
         yearly(Birthday, 14, 7, 0).text("Anna's birthday"),
         {3, 1997, "Monday"},
         kDayFirst,
         {"Birthday on Monday, 14-07-1997:", "In 3 days,", "Anna's birthday", ""}},
        {"birthday with year 19 means no year",
         yearly(Birthday, 14, 7, 19).text("Anna's birthday"),
         {0, 1997},
         kDayFirst,
         {"Birthday", "Today:", padded("Anna's birthday"), ""}},
        {"wedding ahead",
         wedding,
         {5, 1997, "Wednesday"},
         kDayFirst,
         {"Wedding Anniversary on Wednesday, 20-08-1997:", "In 5 days,", "Tom and Eva",
          "will celebrate 10 years of marriage."}},
        {"wedding today",
         wedding,
         {0, 1997},
         kDayFirst,
         {"Wedding Anniversary", "Today:", padded("Tom and Eva"), "will be celebrating 10 years of marriage today."}},
        {"memorial ahead",
         memorial,
         {2, 1997, "Wednesday"},
         kDayFirst,
         {"Memoriam of Death on Wednesday, 03-09-1997:", "In 2 days,", "Grandfather",
          "will have passed away 7 years ago."}},
        {"memorial today",
         memorial,
         {0, 1997},
         kDayFirst,
         {"Memoriam of Death", "Today:", padded("Grandfather"), "passed away 7 years ago."}},
        {"birthday warned of before its first year",
         anna,
         {3, 1959, "Tuesday"},
         kDayFirst,
         {"Birthday on Tuesday, 14-07-1959:", "In 3 days,", "Anna's birthday", "will be -1 years old."}},
        {"only yearly events have an age",
         onceOff(Birthday, 14, 7, 1960).text("Anna"),
         {0, 1997, {}, "<Unknown Event Type>"},
         kDayFirst,
         {"Birthday", "Today:", padded("Anna"), ""}},
    });
}

// The period decides where the heading's date comes from. The recurring row passes an occurrence
// of 11 March with year 0 and still prints 11-03-1998, because the year is the entry's. Year 5
// prints as 05 for a weekly event but as 0005 for a once-off one. A once-off birthday ahead is
// headed by its label, whereas the same kind of event today is headed "Birthday".
TEST(ReminderText, HeadingsAheadByPeriod) {
    runCases({
        {"yearly holiday",
         yearly(Holiday, 14, 7, 0).text("Feast"),
         {3, 1997, "Monday", "Holiday"},
         kDayFirst,
         {"Holiday on Monday, 14-07-1997:", "In 3 days,", "Feast", ""}},
        {"yearly appointment",
         yearly(Appointment, 14, 7, 0).text("Insurance"),
         {3, 1997, "Monday", "Annual Event"},
         kMonthFirst,
         {"Annual Event on Monday, 07/14/1997:", "In 3 days,", "Insurance", ""}},
        {"special monthly: the occurrence date",
         special(2, 2, SocialEvent).text("Club"),
         {7, 1997, "Monday", "Social Event", {14, 7, 1997}},
         kDayFirst,
         {"Social Event on Monday, 14-07-1997:", "In 7 days,", "Club", ""}},
        {"weekly: a year of two digits stays two digits",
         weekly(2, Meeting).text("Stand-up"),
         {7, 5, "Monday", "Meeting", {14, 7, 5}},
         kDayFirst,
         {"Meeting on Monday, 14-07-05:", "In 7 days,", "Stand-up", ""}},
        {"monthly: the occurrence date",
         monthly(Appointment, 15).text("Haircut"),
         {1, 1997, "Tuesday", "Appointment", {15, 7, 1997}},
         kDayFirst,
         {"Appointment on Tuesday, 15-07-1997:", "Tomorrow,", "Haircut", ""}},
        {"once-off: the event's day in the entry's year, four digits",
         onceOff(Travel, 2, 1, 5).text("Train"),
         {3, 5, "Friday", "Travel"},
         kDayFirst,
         {"Travel on Friday, 02-01-0005:", "In 3 days,", "Train", ""}},
        {"recurring: the occurrence's day and month, the entry's year",
         recurring(10, 1, 3, 1997).text("Plants"),
         {2, 1998, "Tuesday", "Event", {11, 3, 0}},
         kDayFirst,
         {"Event on Tuesday, 11-03-1998:", "In 2 days,", "Plants", ""}},
        {"a birthday of another period is headed by its label",
         onceOff(Birthday, 14, 7, 1998).text("Anna"),
         {3, 1998, "Tuesday", "<Unknown Event Type>"},
         kDayFirst,
         {"<Unknown Event Type> on Tuesday, 14-07-1998:", "In 3 days,", "Anna", ""}},
        {"unknown period without a time has no heading",
         EventBuilder('X', 'N', 14, 7, 1997).text("Odd"),
         {3, 1997, "Monday", "Event"},
         kDayFirst,
         {"<ERROR>", "In 3 days,", "Odd", ""}},
        {"unknown period with a time is headed as once-off",
         EventBuilder('X', 'N', 14, 7, 1997).starts(9, 0, 'a').text("Odd"),
         {3, 1998, "Monday", "Event"},
         kDayFirst,
         {"Event on Monday, 14-07-1998 at 09:00a:", "In 3 days,", "Odd", ""}},
        {"unknown period today is headed by its label",
         EventBuilder('X', 'N', 14, 7, 1997).text("Odd"),
         {0, 0, {}, "Event"},
         kDayFirst,
         {"Event", "Today:", padded("Odd"), ""}},
        {"national order other than 0 puts the month first",
         onceOff(Normal, 2, 1, 1998).text("x"),
         {3, 1998, "Friday", "Event"},
         DateFormat{2, '.'},
         {"Event on Friday, 01.02.1998:", "In 3 days,", "x", ""}},
    });
}

// The time joins the heading when the event is ahead and the "Today" line when it is today. An end
// time counts only beside a start time. Each marker is handled on its own, so a start without one
// and an end with 'p' give "09:00 till 11:00p". Ages still appear in the note beside a time.
TEST(ReminderText, TimeForms) {
    // A function rather than a shared value, so that times set for one row do not carry over into
    // the next.
    const auto meeting = [] { return onceOff(Meeting, 16, 7, 1997).text("Budget"); };
    const Occurrence ahead{2, 1997, "Wednesday", "Meeting"};
    // Year 0 does no harm here, since a heading for today shows no date and a meeting has no age.
    const Occurrence today{0, 0, {}, "Meeting"};
    runCases({
        {"start time ahead",
         meeting().starts(9, 5, 'a'),
         ahead,
         kDayFirst,
         {"Meeting on Wednesday, 16-07-1997 at 09:05a:", "In 2 days,", "Budget", ""}},
        {"start time today",
         meeting().starts(9, 5, 'a'),
         today,
         kDayFirst,
         {"Meeting", "Today at 09:05a:", padded("Budget"), ""}},
        {"span ahead",
         meeting().starts(9, 0, 'a').ends(10, 30, 'a'),
         ahead,
         kDayFirst,
         {"Meeting on Wednesday, 16-07-1997 at 09:00a till 10:30a:", "In 2 days,", "Budget", ""}},
        {"span today",
         meeting().starts(9, 0, 'a').ends(10, 30, 'a'),
         today,
         kDayFirst,
         {"Meeting", "Today at 09:00a till 10:30a:", padded("Budget"), ""}},
        {"an end time alone is no time",
         meeting().ends(11, 0, 'a'),
         ahead,
         kDayFirst,
         {"Meeting on Wednesday, 16-07-1997:", "In 2 days,", "Budget", ""}},
        {"an end time alone today",
         meeting().ends(11, 0, 'a'),
         today,
         kDayFirst,
         {"Meeting", "Today:", padded("Budget"), ""}},
        {"markers that were not typed print nothing",
         meeting().starts(9, 0, '\0').ends(11, 0, '\0'),
         ahead,
         kDayFirst,
         {"Meeting on Wednesday, 16-07-1997 at 09:00 till 11:00:", "In 2 days,", "Budget", ""}},
        {"markers that were not typed, today",
         meeting().starts(9, 0, '\0').ends(11, 0, 'p'),
         today,
         kDayFirst,
         {"Meeting", "Today at 09:00 till 11:00p:", padded("Budget"), ""}},
        {"weekly meeting four days ahead, month first",
         weekly(6, Meeting).starts(10, 15, 'p').text("Review"),
         {4, 1997, "Friday", "Meeting", {18, 7, 1997}},
         kMonthFirst,
         {"Meeting on Friday, 07/18/1997 at 10:15p:", "In 4 days,", "Review", ""}},
        {"birthday with a start time",
         yearly(Birthday, 14, 7, 1960).starts(8, 0, 'p').text("Party"),
         {3, 1997, "Monday"},
         kDayFirst,
         {"Birthday on Monday, 14-07-1997 at 08:00p:", "In 3 days,", "Party", "will be 37 years old."}},
        {"wedding with a span",
         yearly(WeddingAnniversary, 20, 8, 1987).starts(2, 0, 'p').ends(4, 0, 'p').text("Dinner"),
         {5, 1997, "Wednesday"},
         kDayFirst,
         {"Wedding Anniversary on Wednesday, 20-08-1997 at 02:00p till 04:00p:", "In 5 days,", "Dinner",
          "will celebrate 10 years of marriage."}},
        {"memorial with a start time",
         yearly(DeathMemorial, 3, 9, 1990).starts(11, 0, 'a').text("Grave"),
         {2, 1997, "Wednesday"},
         kDayFirst,
         {"Memoriam of Death on Wednesday, 03-09-1997 at 11:00a:", "In 2 days,", "Grave",
          "will have passed away 7 years ago."}},
        {"special monthly with a span",
         special(2, 2, SocialEvent).starts(7, 0, 'p').ends(9, 0, 'p').text("Club"),
         {7, 1997, "Monday", "Social Event", {14, 7, 1997}},
         kDayFirst,
         {"Social Event on Monday, 14-07-1997 at 07:00p till 09:00p:", "In 7 days,", "Club", ""}},
    });
}

// A run that is under way names its first day, one still ahead names its length. The first row
// uses the month-first format and yet expects 30/12/1997. In the last row the birthday would
// otherwise read 37 years, but the duration takes the note's place.
TEST(ReminderText, DurationNotes) {
    runCases({
        {"second day of a holiday that began last year, day first whatever the order",
         onceOff(Holiday, 30, 12, 1997).lasting(3).text("Skiing"),
         {0, 1998, {}, "Holiday", {30, 12, 1997}, 1},
         kMonthFirst,
         {"Holiday", "Today:", padded("Skiing"), "(Duration started: 30/12/1997)"}},
        {"first day of a monthly run: this month",
         monthly(Normal, 15).lasting(2).text("Market"),
         {0, 1997, {}, "Event", {15, 7, 1997}, 1},
         kDayFirst,
         {"Event", "Today:", padded("Market"), "(Duration started: 15-07-1997)"}},
        {"an entry that does not say when the run began: the event's day in its year",
         yearly(Holiday, 14, 7, 0).lasting(3).text("Feast"),
         {0, 1997, {}, "Holiday", {}, 1},
         kDayFirst,
         {"Holiday", "Today:", padded("Feast"), "(Duration started: 14-07-1997)"}},
        {"ahead: the number of days",
         onceOff(Holiday, 20, 7, 1997).lasting(14).text("Summer"),
         {6, 1997, "Sunday", "Holiday", {}, 1},
         kDayFirst,
         {"Holiday on Sunday, 20-07-1997:", "In 6 days,", "Summer", "(Duration for 14 days)"}},
        {"the duration note replaces an age",
         yearly(Birthday, 14, 7, 1960).lasting(2).text("Anna"),
         {3, 1997, "Monday", {}, {}, 1},
         kDayFirst,
         {"Birthday on Monday, 14-07-1997:", "In 3 days,", "Anna", "(Duration for 2 days)"}},
    });
}

// The heading's parts add up to 24 + 4 + 9 + 2 + 10 + 4 + 6 + 6 + 6 = 71 characters, and the colon
// would be the 72nd. Only the colon is therefore lost.
TEST(ReminderText, LinesAreCutAfterSeventyOneCharacters) {
    const std::string label = "ABCDEFGHIJKLMNOPQRSTUVWX";  // the longest custom type
    // One character less than the 70 that the description field holds, which leaves room for a
    // terminator.
    const std::string description69(69, 'd');
    // label, " on ", weekday, ", ", date, " at ", start, " till ", end, ":" makes 72 characters.
    EventRecord e = onceOff(Custom, 16, 7, 1997).starts(9, 5, 'a').ends(10, 0, 'p').custom(label).text(description69);
    ReminderText text;
    composeReminder(entryOf({2, 1997, "Wednesday", label}), e, kDayFirst, text);
    EXPECT_EQ(std::string(text.headingLine.data()), label + " on Wednesday, 16-07-1997 at 09:05a till 10:00p");
    EXPECT_EQ(std::string(text.descriptionLine.data()), description69);

    // A description that fills its field without a terminator is read to the field's end.
    e.description.fill('z');
    // Composed for today, where short descriptions are padded to 68; at 70 characters the text
    // must come out neither padded nor cut.
    composeReminder(entryOf({0, 1997, {}, label}), e, kDayFirst, text);
    EXPECT_EQ(std::string(text.descriptionLine.data()), std::string(70, 'z'));
    // With the event today the time moves out of the heading, and this line is short enough to
    // keep its colon.
    EXPECT_EQ(std::string(text.whenLine.data()), "Today at 09:05a till 10:00p:");
}

TEST(ReminderText, WhatNoRuleWritesKeepsItsStartingValue) {
    const EventRecord e = onceOff(Normal, 16, 7, 1997).text("x");
    // The values that every composition starts from: the first two lines show an error until a
    // rule writes them, the last two are empty.
    const Lines start{"<ERROR>", "<ERROR>", "", ""};
    ReminderText text;
    composeReminder(entryOf({2, 1997, "Wednesday", "Event"}), e, kDayFirst, text);  // leaves old lines behind
    // Reuses the filled object with -1 days ahead, for which no rule writes a line. If the
    // composer did not reset the lines first, "In 2 days," and the old heading would remain.
    composeReminder(entryOf({-1, 1997, "Wednesday", "Event"}), e, kDayFirst, text);
    const Lines got = linesOf(text);
    EXPECT_EQ(got.heading, start.heading);
    EXPECT_EQ(got.when, start.when);
    EXPECT_EQ(got.description, start.description);
    EXPECT_EQ(got.note, start.note);
}

TEST(ReminderText, ByIndexReadsTheEntryAndItsEventOrNothing) {
    // The two events differ in day and text, so a result taken from index 0 instead of 1 would
    // show up in both checks below.
    const auto events =
        tableOf({onceOff(Normal, 16, 7, 1997).text("first"), onceOff(Normal, 17, 7, 1997).text("second")});
    auto list = std::make_unique<WaitingList>();
    list->entries[0] = entryOf({1, 1997, "Thursday", "Event"});
    // Keeps the entry in agreement with the event index passed below, because entryOf always
    // stores 0.
    list->entries[0].eventIndex = 1;
    // Makes entry 0 the only one in use; index 1 is then already outside the list.
    list->count = 1;
    ReminderText text;
    composeReminder(0, 1, *list, *events, kDayFirst, text);
    EXPECT_EQ(std::string(text.headingLine.data()), "Event on Thursday, 17-07-1997:");
    EXPECT_EQ(std::string(text.descriptionLine.data()), "second");

    // Pairs of entry and event index with at least one outside its range: just past the single
    // entry, negative, just past the two events, the no-event value, and a far too large entry
    // beside a valid event.
    const std::pair<int, int> outside[] = {{1, 1}, {-1, 1}, {0, 2}, {0, -1}, {0, kNoEvent}, {600, 0}};
    for (const auto& [entry, event] : outside) {
        SCOPED_TRACE(testing::Message() << entry << ", " << event);
        // On the first pass the object still holds the lines of the second event, so the error
        // text shows that a refused index overwrites old lines rather than leaving them.
        composeReminder(entry, event, *list, *events, kDayFirst, text);
        EXPECT_EQ(std::string(text.headingLine.data()), "<ERROR>");
        EXPECT_EQ(std::string(text.whenLine.data()), "<ERROR>");
        EXPECT_EQ(std::string(text.descriptionLine.data()), "");
    }
}

}  // namespace
}  // namespace kestal
