// The event editor's rules through its controls: what "~Ok" refuses and where the focus goes,
// what it stores and what it keeps, in both national date orders; filling from an event; the
// period and type buttons; the main list kept in step.
#include "ui/event_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/text_field.h"
#include "resources/event_editor_template.h"
#include "tests/ui/editor_cases.h"
#include "tests/ui/fake_list.h"
#include "tests/ui/template_form.h"

namespace kestal {
namespace {

using namespace res::editor;
using test::FakeList;
using namespace test::editor_cases;
using test::TemplateForm;

// An event editor on a form without a real window, with the state, the list and the clock it works
// on. A test first sets up the state, then calls open(), then types and clicks, and finally calls
// onOk.
struct Editing {
    // The list is built on the state, which is declared first and therefore already exists.
    explicit Editing(int16_t dateOrder) : form(kTemplate), list(state), clock(kToday) {
        state.dateFormat.dateOrder = dateOrder;
        state.dateFormat.dateSeparator = '/';
    }
    bool dayFirst() const { return state.dateFormat.dayFirst(); }
    // Turns the ids kDay, kMonth and kFirstDatePart into the field that stands for them in the
    // current date order; any other id passes unchanged. With the day first, kDay is the first
    // field and kMonth the second, otherwise the reverse. This lets one table of cases serve both
    // orders.
    int resolve(int id) const {
        switch (id) {
            case kDay:
                return dayFirst() ? kDayFirstField : kDaySecondField;
            case kMonth:
                return dayFirst() ? kMonthSecondField : kMonthFirstField;
            case kFirstDatePart:
                return dayFirst() ? kDayFirstField : kMonthFirstField;
            default:
                return id;
        }
    }
    void open() {
        // The editor is built only now because fill() decides from the state and the list
        // selection whether it shows an event or starts a new one. Whatever a test sets for that
        // must be in place before.
        editor.emplace(state, form, &list, clock);
        editor->fill();
    }
    // What the user does: typing replaces a field's text, a click checks a button.
    void type(int id, std::string_view text) {
        // The text goes in before the editor is told, so that it finds the new text when it looks
        // at the field.
        form.setText(resolve(id), text);
        editor->onTextChanged(resolve(id));
    }
    void click(int id) {
        form.setChecked(id, true);
        editor->onButton(id);
    }
    // Types everything before it clicks anything. If a field occurs twice, the later text replaces
    // the earlier one.
    void enter(const std::vector<Typed>& typed, const std::vector<int>& clicks) {
        for (const Typed& t : typed) {
            type(t.id, t.text);
        }
        for (int id : clicks) {
            click(id);
        }
    }
    const EventRecord& slot(int i) const { return state.database.events.slots[static_cast<size_t>(i)]; }

    AppState state;
    TemplateForm form;
    FakeList list;
    FixedClock clock;
    // Declared last, so it is destroyed first, while the state, form, list and clock it refers to
    // still exist.
    std::optional<EventEditor> editor;
};

// A refused Ok says on the line beside the buttons which check failed, besides the alarm and
// the focus.
TEST(EventEditorOk, RefusalSaysWhichCheckFailed) {
    struct Case {
        std::string_view name;
        std::vector<Typed> typed;
        std::vector<int> clicks;
        std::string_view reason;
    };
    // Complete but for the period and the type, which each case adds by its clicks.
    const std::vector<Typed> valid = {{kDay, "1"}, {kMonth, "5"}, {kDescriptionField, "x"}};
    // Appends to a copy, and the later entry wins: {kDay, "1"} followed by {kDay, "32"} leaves
    // "32" in the field. The shared base stays unchanged for the next case.
    auto with = [&valid](std::vector<Typed> more) {
        std::vector<Typed> all = valid;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Each case departs from a valid entry in one point, so the reason names that check. Without a
    // period the wording depends on the year: an empty year asks for any period, a filled one for
    // a period that can keep it.
    const Case cases[] = {
        {"a day out of range", with({{kDay, "32"}}), {kOnceOff, kNormal}, "The day must be 1 to 31."},
        {"a month out of range", with({{kMonth, "13"}}), {kOnceOff, kNormal}, "The month must be 1 to 12."},
        {"a weekly event with a year", with({{kYearField, "2026"}}), {kWeekly, kNormal}, "A weekly event has no year."},
        {"a special monthly event with a year",
         with({{kYearField, "2026"}}),
         {kSpecialMonthly, kMeeting},
         "A special monthly event has no year."},
        {"a yearly normal event with a year",
         with({{kYearField, "2026"}}),
         {kYearly, kNormal},
         "A yearly event of this type has no year."},
        {"no period", valid, {kNormal}, "Choose a period."},
        {"a year without a period",
         with({{kYearField, "2026"}}),
         {kNormal},
         "Choose Once Off or Recurring to keep a year."},
        {"a yearly holiday of the wrong kind",
         valid,
         {kYearly, kMeeting},
         "Choose a type that a yearly event can have."},
        {"a monthly birthday", valid, {kMonthly, kBirthday}, "Only a yearly event can be of this type."},
        {"a duration of 0", with({{kDurationField, "0"}}), {kOnceOff, kNormal}, "The duration must be at least 1 day."},
        {"a custom type without its name", valid, {kOnceOff, kCustom}, "Type the name of the custom event type."},
        {"no description", with({{kDescriptionField, ""}}), {kOnceOff, kNormal}, "The event needs a description."},
        {"nothing refused", valid, {kOnceOff, kNormal}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing e(0);
        e.state.newEventFlag = 1;
        e.open();
        e.enter(c.typed, c.clicks);
        // An empty reason marks the case that is accepted; it must also leave the line empty and
        // sound no alarm.
        EXPECT_EQ(e.editor->onOk(), c.reason.empty());
        EXPECT_EQ(e.form.text(kReasonLine), c.reason);
        EXPECT_EQ(e.form.alarms, c.reason.empty() ? 0 : 1);
    }
}

TEST(EventEditorOk, RefusesOrStoresInBothDateOrders) {
    for (int16_t order : {int16_t{0}, int16_t{1}}) {
        for (const OkCase& c : okCases()) {
            SCOPED_TRACE(std::string(c.name) + (order == 0 ? ", day first" : ", month first"));
            Editing e(order);
            e.state.newEventFlag = 1;
            e.open();
            e.enter(c.typed, c.clicks);
            const bool stored = e.editor->onOk();
            // A focus of 0 marks a case that is stored. Any other value is the field where the
            // refusal must put the focus, and such a case has no stored record to compare.
            if (c.focus != 0) {
                EXPECT_FALSE(stored);
                EXPECT_EQ(e.form.focus, e.resolve(c.focus));
                EXPECT_EQ(e.form.alarms, 1);
                EXPECT_TRUE(e.form.dismissed.empty());
                // A refusal leaves everything as it was: the dialog stays open, the table stays
                // empty and no flag is set.
                EXPECT_EQ(e.state.database.events.eventCount, 0);
                EXPECT_FALSE(e.state.unsavedChanges);
                EXPECT_EQ(e.state.listChanged, 0);
                continue;
            }
            // Stops the test here, since reading slot 0 makes sense only if the event was stored.
            ASSERT_TRUE(stored);
            EXPECT_EQ(e.form.alarms, 0);
            ASSERT_EQ(e.state.database.events.eventCount, 1);
            expectStored(e.slot(0), *c.stored);
            // Ok closes the dialog with 1, exactly once; cancelling closes it with 0.
            EXPECT_EQ(e.form.dismissed, std::vector<int>{1});
        }
    }
}

TEST(EventEditorOk, StoresTextsTrimmedAndTimes) {
    Editing e(0);
    e.state.newEventFlag = 1;
    e.open();
    e.type(kDay, "9");
    e.type(kMonth, "7");
    e.type(kYearField, "1997");
    e.type(kWarningDaysField, "3");
    e.type(kStartHourField, "10");
    e.type(kStartMinuteField, "30");
    e.type(kStartMarkerField, "a");
    e.type(kEndHourField, "11");
    // An empty minute is not refused but stored as 0.
    e.type(kEndMinuteField, "");
    e.type(kEndMarkerField, "p");
    // No type button is clicked in this test: a custom name alone makes the event a custom one,
    // stored as '*'.
    e.type(kCustomTypeField, "  Dentist ");
    e.type(kDescriptionField, "  Zahnarzt Müller  ");
    e.click(kOnceOff);
    ASSERT_TRUE(e.editor->onOk());
    const EventRecord& r = e.slot(0);
    // The umlaut is one byte in the record. The escape ends before the "l", which is not a
    // hexadecimal digit.
    EXPECT_EQ(readField(r.description), "Zahnarzt M\x81ller");  // code page 850
    EXPECT_EQ(readField(r.customType), "Dentist");
    EXPECT_EQ(r.eventType, '*');
    EXPECT_EQ(r.warningDays, 3);
    EXPECT_EQ(r.startHour, 10);
    EXPECT_EQ(r.startMinute, 30);
    EXPECT_EQ(r.startMarker, 'a');
    EXPECT_EQ(r.endHour, 11);
    EXPECT_EQ(r.endMinute, 0);
    EXPECT_EQ(r.endMarker, 'p');
}

TEST(EventEditorOk, NumbersBeyondTheFieldsRangeAreHeldAtItsEnds) {
    // Both texts are valid numbers far outside int16_t. They are neither refused nor wrapped round
    // but stored as the nearest end of the range.
    for (auto [text, year] : {std::pair{"9e99", 32767}, std::pair{"-9e9", -32768}}) {
        SCOPED_TRACE(text);
        Editing e(0);
        e.state.newEventFlag = 1;
        e.open();
        e.type(kDay, "1");
        e.type(kMonth, "1");
        e.type(kYearField, text);
        e.type(kDescriptionField, "x");
        // A yearly event may carry a year only with certain types. A birthday is one of them,
        // while a normal event would be refused before the year is stored.
        e.click(kYearly);
        e.click(kBirthday);
        ASSERT_TRUE(e.editor->onOk());
        EXPECT_EQ(e.slot(0).year, year);
    }
}

// A once-off event that also carries values the dialog does not show for it: an interval of 99
// days and three reserved fields. They reveal whether an edit passes such values on. The blanks
// after "Xmas" tell the stored text from the trimmed one in the dialog.
EventRecord sampleEvent() {
    EventRecord r;
    r.day = 25;
    r.month = 12;
    r.year = 1996;
    r.warningDays = 7;
    r.startHour = 8;
    r.startMinute = 0;
    r.startMarker = 'a';
    r.endHour = 9;
    r.endMinute = 15;
    r.endMarker = 'p';
    r.duration = 2;
    r.period = 'O';
    r.eventType = '*';
    r.recurDays = 99;
    r.reservedByte = 0x5A;
    r.reservedWord = 1234;
    storeTerminated(r.customType, "Choir");
    storeTerminated(r.reservedText, "kept");
    storeTerminated(r.description, "Xmas   ");
    return r;
}

TEST(EventEditorFill, ShowsTheSelectedEventInBothDateOrders) {
    for (int16_t order : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(order == 0 ? "day first" : "month first");
        Editing e(order);
        e.state.database.events.slots[0] = sampleEvent();
        e.state.database.events.eventCount = 1;
        // A selected line makes fill() show that event and leave newEventFlag at 0; without a
        // selection it starts a new event.
        e.list.selected = {0};
        e.open();
        EXPECT_EQ(e.state.newEventFlag, 0);
        // The form has a day and a month field for each order, and only the pair of the current
        // order is visible and enabled.
        EXPECT_EQ(e.form.visible(kDayFirstField), order == 0);
        EXPECT_EQ(e.form.visible(kMonthSecondField), order == 0);
        EXPECT_EQ(e.form.visible(kMonthFirstField), order != 0);
        EXPECT_EQ(e.form.enabled(kDaySecondField), order != 0);
        EXPECT_EQ(e.form.text(kFirstSeparator), "/");
        EXPECT_EQ(e.form.text(kSecondSeparator), "/");
        EXPECT_EQ(e.form.text(e.resolve(kDay)), "25");
        EXPECT_EQ(e.form.text(e.resolve(kMonth)), "12");
        EXPECT_EQ(e.form.text(kYearField), "1996");
        EXPECT_EQ(e.form.text(kDescriptionField), "Xmas");
        EXPECT_TRUE(e.form.checked(kOnceOff));
        // Filling applies the same rule as a click on the period: a once-off event cannot be a
        // birthday.
        EXPECT_FALSE(e.form.enabled(kBirthday));
        EXPECT_TRUE(e.form.checked(kCustom));
        EXPECT_EQ(e.form.text(kCustomTypeField), "Choir");
        EXPECT_EQ(e.form.text(kWarningDaysField), "7");
        EXPECT_EQ(e.form.text(kStartHourField), "8");
        // Minutes are shown with two digits, hours without padding.
        EXPECT_EQ(e.form.text(kStartMinuteField), "00");
        EXPECT_EQ(e.form.text(kStartMarkerField), "a");
        EXPECT_EQ(e.form.text(kEndMinuteField), "15");
        EXPECT_EQ(e.form.text(kDurationField), "2");
        // The record holds 99, but the interval is shown only for a recurring event.
        EXPECT_EQ(e.form.text(kRecurDaysField), "");
        EXPECT_EQ(e.form.focus, e.resolve(kFirstDatePart));
    }
}

TEST(EventEditorFill, LeavesFieldsEmptyThatTheEventDoesNotUse) {
    struct Case {
        std::string_view name;
        int16_t year, endHour;
        char period;
        std::string_view yearText;
        int checkedPeriod;
        bool appointmentsEnabled, anniversariesEnabled;
    };
    // The period also decides the types on offer: a yearly one enables anniversaries and disables
    // appointments, the other known ones do the reverse. With the unknown 'Q' no button is checked
    // and both groups stay enabled.
    const Case cases[] = {
        {"year 19 shows an empty year", 19, 0, 'Y', "", kYearly, false, true},
        {"year 0 shows an empty year", 0, 0, 'W', "", kWeekly, true, false},
        {"a recurring event shows its interval", 2001, 0, 'R', "2001", kRecurring, true, false},
        {"an unknown period checks nothing", 2001, 0, 'Q', "2001", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing e(0);
        EventRecord r;
        r.day = 1;
        r.month = 2;
        r.year = c.year;
        r.period = c.period;
        r.recurDays = 14;
        r.duration = 1;
        e.state.database.events.slots[0] = r;
        e.state.database.events.eventCount = 1;
        e.list.selected = {0};
        e.open();
        EXPECT_EQ(e.form.text(kYearField), c.yearText);
        // An hour of 0 means that no time is set, so the field stays empty instead of showing "0".
        EXPECT_EQ(e.form.text(kStartHourField), "");
        EXPECT_EQ(e.form.text(kEndHourField), "");
        for (int id : {kOnceOff, kWeekly, kMonthly, kSpecialMonthly, kYearly, kRecurring}) {
            // For the unknown period the expected id is 0, which matches none of the buttons, so
            // all six must be unchecked.
            EXPECT_EQ(e.form.checked(id), id == c.checkedPeriod) << id;
        }
        EXPECT_EQ(e.form.text(kRecurDaysField), c.period == 'R' ? "14" : "");
        EXPECT_EQ(e.form.enabled(kMeeting), c.appointmentsEnabled);
        EXPECT_EQ(e.form.enabled(kWeddingAnniversary), c.anniversariesEnabled);
    }
}

TEST(EventEditorFill, NewEventOpensEmptyWithDurationOne) {
    Editing e(1);
    // Events exist but none is selected, so fill() sets newEventFlag by itself.
    e.state.database.events.eventCount = 3;
    e.open();  // no line selected: a new event
    EXPECT_EQ(e.state.newEventFlag, 1);
    for (int id : {kMonthFirstField, kDaySecondField, kYearField, kWarningDaysField, kDescriptionField}) {
        EXPECT_EQ(e.form.text(id), "") << id;
    }
    // The only number proposed for a new event; a duration of 0 would be refused by Ok.
    EXPECT_EQ(e.form.text(kDurationField), "1");
    EXPECT_FALSE(e.form.checked(kOnceOff));
    EXPECT_FALSE(e.form.checked(kNormal));
    EXPECT_EQ(e.form.focus, kMonthFirstField);
}

TEST(EventEditorFill, CalendarDayProposesItsDateAsOnceOffNormal) {
    for (int16_t order : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(order == 0 ? "day first" : "month first");
        Editing e(order);
        // Mode 2 is the calendar's request: a new event on selectedDate, with the period and type
        // already chosen.
        e.state.editorMode = 2;
        e.state.selectedDate = Date{3, 8, 2025};
        // The calendar has no main list to hand over, so the editor gets a null pointer, and Ok
        // below has to store the event without one.
        e.editor.emplace(e.state, e.form, nullptr, e.clock);
        e.editor->fill();
        EXPECT_EQ(e.state.newEventFlag, 1);
        EXPECT_EQ(e.form.text(e.resolve(kDay)), "3");
        EXPECT_EQ(e.form.text(e.resolve(kMonth)), "8");
        EXPECT_EQ(e.form.text(kYearField), "2025");
        EXPECT_TRUE(e.form.checked(kOnceOff));
        EXPECT_TRUE(e.form.checked(kNormal));
        EXPECT_FALSE(e.form.enabled(kDeathMemorial));
        // The description is the one thing still lacking; date, period, type and duration are
        // already valid.
        e.type(kDescriptionField, "Dentist");
        ASSERT_TRUE(e.editor->onOk());
        EXPECT_EQ(e.state.database.events.eventCount, 1);
        EXPECT_EQ(e.slot(0).year, 2025);
        // Ok resets the mode and the new-event flag, so the next opening does not start as a
        // calendar entry.
        EXPECT_EQ(e.state.editorMode, 0);
        EXPECT_EQ(e.state.newEventFlag, 0);
    }
}

TEST(EventEditorButtons, PeriodDecidesWhichTypesAreEnabled) {
    for (int period : {kOnceOff, kWeekly, kMonthly, kSpecialMonthly, kYearly, kRecurring}) {
        SCOPED_TRACE(period);
        Editing e(0);
        e.state.newEventFlag = 1;
        e.open();
        // Chosen before the period, so that for a yearly event a button already checked gets
        // disabled.
        e.click(kMeeting);
        e.click(period);
        const bool yearly = period == kYearly;
        // Three types belong to yearly events only, six to all other periods, and the remaining
        // three are always available.
        for (int id : {kBirthday, kWeddingAnniversary, kDeathMemorial}) {
            EXPECT_EQ(e.form.enabled(id), yearly) << id;
        }
        for (int id : {kMeeting, kAppointment, kTravel, kClassLecture, kExamTest, kSocialEvent}) {
            EXPECT_EQ(e.form.enabled(id), !yearly) << id;
        }
        for (int id : {kNormal, kHoliday, kCustom}) {
            EXPECT_TRUE(e.form.enabled(id)) << id;
        }
        // A disabled button keeps its check mark.
        EXPECT_TRUE(e.form.checked(kMeeting));
    }
}

TEST(EventEditorButtons, TwoCharactersPassTheFocusOn) {
    struct Case {
        int16_t order;
        int field;
        int next;
    };
    // In the date the focus goes from the first part to the second and then to the year, whichever
    // of day and month comes first. In the times it goes from the hour to the minute and then to
    // the marker.
    const Case cases[] = {
        {0, kDayFirstField, kMonthSecondField},  {0, kMonthSecondField, kYearField},
        {1, kMonthFirstField, kDaySecondField},  {1, kDaySecondField, kYearField},
        {0, kStartHourField, kStartMinuteField}, {0, kStartMinuteField, kStartMarkerField},
        {1, kEndHourField, kEndMinuteField},     {1, kEndMinuteField, kEndMarkerField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Editing e(c.order);
        e.state.newEventFlag = 1;
        e.open();
        // fill() leaves the focus on the first part of the date, so each case puts it on the field
        // under test.
        e.form.setFocus(c.field);
        // One character may be the start of a two-digit number, so the focus has to stay.
        e.type(c.field, "1");
        EXPECT_EQ(e.form.focus, c.field);
        e.type(c.field, "12");
        EXPECT_EQ(e.form.focus, c.next);
    }
}

TEST(EventEditorStore, EditingKeepsWhatTheDialogNeverWrites) {
    Editing e(0);
    e.state.database.events.slots[0] = sampleEvent();
    // Two equal records, of which the second is edited: a change to the wrong slot or the wrong
    // list line would show.
    e.state.database.events.slots[1] = sampleEvent();
    e.state.database.events.eventCount = 2;
    e.list.refreshEventList();
    e.list.selected = {1};
    e.open();
    e.type(kStartHourField, "");  // the old end time stays in the record
    e.click(kNormal);
    e.type(kDescriptionField, "Carols");
    ASSERT_TRUE(e.editor->onOk());
    // Only three values differ from the sample. The custom name "Choir" stays in the record
    // although the type is now normal, and so does the end time 9:15 p although the start hour is
    // gone.
    EventRecord expected = sampleEvent();
    expected.startHour = 0;
    expected.eventType = 'N';
    storeTerminated(expected.description, "Carols");
    std::array<uint8_t, kEventRecordSize> want{}, got{};
    // Both records are compared in their encoded form, which covers all encoded fields at once,
    // including the interval and the reserved ones that the dialog does not show.
    encodeEventRecord(expected, want);
    encodeEventRecord(e.slot(1), got);
    EXPECT_EQ(got, want);
    EXPECT_EQ(e.slot(1).reservedByte, 0x5A);
    EXPECT_EQ(e.state.database.events.eventCount, 2);
    EXPECT_EQ(e.list.lines.at(1), "25/12/1996  Carols");
    // The other line keeps its trailing blanks: the list shows the stored text as it is, and only
    // the edited event is trimmed.
    EXPECT_EQ(e.list.lines.at(0), "25/12/1996  Xmas   ");
    EXPECT_TRUE(e.state.unsavedChanges);
    EXPECT_EQ(e.state.listChanged, 1);
}

TEST(EventEditorStore, NewEventStartsFromAnEmptySlotAndIsAppendedToTheList) {
    Editing e(1);
    e.state.database.events.slots[0] = sampleEvent();
    e.state.database.events.slots[1] = sampleEvent();  // left behind by a removed event
    // With a count of 1 slot 1 is free, whatever it still contains. The new event goes there and
    // must inherit nothing, such as the end hour 9 or the interval 99.
    e.state.database.events.eventCount = 1;
    e.list.refreshEventList();
    e.state.newEventFlag = 1;
    e.open();
    e.type(kMonth, "7");
    e.type(kDay, "18");
    e.type(kDescriptionField, "Party");
    e.click(kYearly);
    e.click(kNormal);
    ASSERT_TRUE(e.editor->onOk());
    const EventRecord& r = e.slot(1);
    EXPECT_EQ(r.endHour, 0);
    EXPECT_EQ(r.recurDays, 0);
    EXPECT_EQ(r.reservedWord, 0);
    EXPECT_EQ(readField(r.customType), "");
    EXPECT_EQ(readField(r.reservedText), "");
    EXPECT_EQ(e.state.database.events.eventCount, 2);
    EXPECT_EQ(e.list.recordCount, 2);
    // The year was left empty, which stores 0 and is listed as "0000". Month 7 and day 18 appear
    // month first and with two digits.
    EXPECT_EQ(e.list.lines, (std::vector<std::string>{"12/25/1996  Xmas   ", "07/18/0000  Party"}));
    EXPECT_EQ(e.state.newEventFlag, 0);
}

TEST(EventEditorStore, EditFromTheCurrentEventsTouchesNoList) {
    Editing e(0);
    e.state.database.events.slots[2] = sampleEvent();
    e.state.database.events.eventCount = 3;
    e.state.editorMode = 1;
    e.state.editIndex = 2;
    e.list.selected = {0};
    e.open();
    EXPECT_EQ(e.form.text(kDescriptionField), "Xmas");
    e.type(kDescriptionField, "Boxing Day");
    e.type(kDay, "26");
    ASSERT_TRUE(e.editor->onOk());
    EXPECT_EQ(readField(e.slot(2).description), "Boxing Day");
    EXPECT_EQ(e.slot(2).day, 26);
    // The editor was given a list and still leaves it alone: in this mode the change is stored in
    // the table only.
    EXPECT_TRUE(e.list.lines.empty());
    EXPECT_EQ(e.state.database.events.eventCount, 3);
    EXPECT_EQ(e.state.editorMode, 0);
}

TEST(EventEditorStore, CancelStoresNothingAndKeepsTheFlags) {
    Editing e(0);
    e.state.database.events.slots[0] = sampleEvent();
    e.state.database.events.eventCount = 1;
    // Set beforehand to show that Cancel neither raises nor clears the flag.
    e.state.listChanged = 1;
    e.list.selected = {0};
    e.open();
    e.type(kDescriptionField, "changed");
    e.editor->onButton(kCancelButton);
    // Not even the trailing blanks are gone, so nothing was written back from the dialog.
    EXPECT_EQ(readField(e.slot(0).description), "Xmas   ");
    EXPECT_FALSE(e.state.unsavedChanges);
    EXPECT_EQ(e.state.listChanged, 1);
    EXPECT_EQ(e.form.dismissed, std::vector<int>{0});
}

TEST(EventEditorStore, FullTableTakesNoNewEvent) {
    Editing e(0);
    auto& table = e.state.database.events;
    // Every slot holds the sample, so a new event written over any of them could be recognised.
    for (auto& slot : table.slots) {
        slot = sampleEvent();
    }
    table.eventCount = kMaxEvents;
    e.state.newEventFlag = 1;
    e.open();
    // The entry is valid in itself, which leaves the full table as the only ground for the
    // refusal.
    e.type(kDay, "1");
    e.type(kMonth, "1");
    e.type(kDescriptionField, "one too many");
    e.click(kYearly);
    e.click(kNormal);
    EXPECT_FALSE(e.editor->onOk());
    EXPECT_EQ(e.form.alarms, 1);
    EXPECT_EQ(table.eventCount, kMaxEvents);
    // The last slot is the one a count that is off by one would overwrite.
    EXPECT_EQ(readField(table.slots[kMaxEvents - 1].description), "Xmas   ");
    EXPECT_FALSE(e.state.unsavedChanges);
}

}  // namespace
}  // namespace kestal
