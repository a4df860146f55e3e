// The current events dialog's rules through its controls: stepping with the alarm and the focus,
// the title in both date orders, Ok, and Edit and Delete with the rebuilds that follow them.
#include "ui/current_events_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reminders/occurrence_engine.h"
#include "resources/reminder_templates.h"
#include "tests/support/event_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/fake_user.h"
#include "tests/ui/template_form.h"

namespace kestal {
namespace {

using namespace res::current_events;
using test::EventBuilder;
using test::TemplateForm;

constexpr Date kToday{14, 7, 1997};  // a Monday

// Three events waiting on kToday: one on the day, two within their warning days.
std::unique_ptr<EventTable> threeWaiting() {
    // Slots 0, 1 and 2 hold Anna, Staff meeting and Dentist, but the waiting list runs by date and
    // so names slots 1, 0 and 2. Stepping once from the start therefore shows slot 0.
    return test::tableOf({
        EventBuilder('Y', 'B', 16, 7, 1960).text("Anna").warning(5),
        EventBuilder('O', 'M', 14, 7, 1997).text("Staff meeting"),
        EventBuilder('O', 'A', 18, 7, 1997).text("Dentist").warning(7),
    });
}

// Runs the dialog without a window: the form records texts, focus, alarms and dismissals, and the
// user object answers questions and collects errors. The dialog is declared after the state, form,
// user and clock it works on, so it is destroyed before them. The editor callback captures this,
// so a Reading must stay where it was built.
struct Reading {
    explicit Reading(std::unique_ptr<EventTable> events, Date selected = {}) : form(kTemplate), clock(kToday) {
        state.database.events = *events;
        state.selectedDate = selected;
        SilentReporter reporter;
        // The waiting list is made here, before open(), with warning days counted. A test that
        // wants another list or date format changes the state between construction and open(),
        // because open() already fills the controls.
        state.waiting.count = findWaitingEvents(0, kToday, state.database.events, state.waiting, reporter);
    }
    CurrentEventsDialog& open() {
        dialog = std::make_unique<CurrentEventsDialog>(
            state, form, user,
            [this] {
                ++editorRuns;
                // Mode and index are noted before the test's own hook runs, so they show what the
                // dialog handed over even if the hook changes the state.
                editorSawMode = state.editorMode;
                editorSawIndex = state.editIndex;
                if (editor) {
                    editor();
                }
                state.editorMode = 0;
            },
            clock);
        dialog->fill();
        return *dialog;
    }
    std::string position() const { return form.text(kPosition) + " of " + form.text(kCount); }

    AppState state;
    TemplateForm form;
    test::FakeUser user;
    FixedClock clock;
    std::unique_ptr<CurrentEventsDialog> dialog;
    // Left empty, the hook changes nothing, which makes the edit count as cancelled.
    std::function<void()> editor;
    int editorRuns = 0;
    // -1 stands for an editor that never ran; 0 would not do, being a real slot number.
    int editorSawMode = -1;
    int editorSawIndex = -1;
};

TEST(CurrentEvents, AFullListSaysHowManyMoreAreWaitingAndARebuildUpdatesIt) {
    struct Case {
        int onTheDay;  // once-off events on kToday
        int weekly;    // weekly Monday events of 7 warning days: today and in a week
        std::string position;
        std::string full;
    };
    // A weekly event with seven warning days is listed twice, today and in a week. So 498 + 2
    // fills the 500 places exactly and needs no message, 499 + 2 is one too many, and 500 weekly
    // events make 1,000, written with a thousands separator.
    const Case cases[] = {
        {498, 1, "1 of 500", ""},
        {499, 1, "1 of 500", "500 of 501 reminders shown: the list is full"},
        {0, 500, "1 of 500", "500 of 1,000 reminders shown: the list is full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        auto events = std::make_unique<EventTable>();
        for (int i = 0; i < c.weekly + c.onTheDay; ++i) {
            events->slots[size_t(events->eventCount++)] =
                i < c.weekly ? EventBuilder('W', 'N', 1, 2, 0).warning(7) : EventBuilder('O', 'N', 14, 7, 1997);
        }
        Reading r(std::move(events));
        r.open();
        EXPECT_EQ(r.position(), c.position);
        EXPECT_EQ(r.form.text(kListFull), c.full);
        r.dialog->onNext();
        EXPECT_EQ(r.form.text(kListFull), c.full);
        // Deleting the shown event rebuilds the list: one event's occurrences fewer.
        r.dialog->onDelete();
        // With 500 weekly events, removing one takes away two occurrences, 1,000 - 2 = 998, and
        // the list stays full. In the other cases at most 500 remain, so the message has to
        // disappear.
        EXPECT_EQ(r.form.text(kListFull), c.weekly == 500 ? "500 of 998 reminders shown: the list is full" : "");
    }
}

TEST(CurrentEvents, OpensOnTheFirstEntryCentredWithTheFocusOnNext) {
    Reading r(threeWaiting());
    // The positions below make sense only with three entries, so a wrong count stops the test
    // here.
    ASSERT_EQ(r.state.waiting.count, 3);
    r.open();
    EXPECT_EQ(r.position(), "1 of 3");
    EXPECT_EQ(r.form.text(kDescriptionLine), "Staff meeting");
    EXPECT_EQ(r.form.focus, kNextButton);
    EXPECT_TRUE(r.form.dismissed.empty());
    const WindowRect placed = r.form.geometry(DialogForm::kSelf);
    // Both halves are cut to whole numbers before subtracting: 512 - 208 = 304, whereas (1024 -
    // 417) / 2 would give 303. The height is even, so 384 - 53 = 331 comes out the same either
    // way.
    EXPECT_EQ(placed.x, 1024 / 2 - 417 / 2);
    EXPECT_EQ(placed.y, 768 / 2 - 106 / 2);
}

TEST(CurrentEvents, AnEmptyListClosesAtOnceAndLeavesSelectedDateAlone) {
    Reading r(test::tableOf({}));
    r.open();
    // The dialog dismisses itself while being filled; no button was pressed. The single entry also
    // shows that it does so once.
    EXPECT_EQ(r.form.dismissed, std::vector<int>{1});
    EXPECT_EQ(r.state.selectedDate.day, 0);
}

// Each step from the entry reached by the steps before it: where it lands, whether the alarm
// sounded, and where the focus is afterwards.
TEST(CurrentEvents, StepsSoundTheAlarmAtEitherEndAndLeadTheFocusToOk) {
    enum Step { Next, Previous };
    struct Case {
        const char* name;
        int events;  // 1 or 3 waiting
        std::vector<Step> steps;
        const char* position;
        int alarms;
        int focus;
    };
    // A step that cannot be made sounds the alarm and leaves the position as it was. Reaching the
    // last entry moves the focus to Ok, and stepping back from there does not return it to Next,
    // as the case that goes back from the last shows. With a single entry, first and last
    // coincide, so Ok has the focus from the start.
    const Case cases[] = {
        {"one entry: focus on Ok from the start", 1, {}, "1 of 1", 0, kOkButton},
        {"one entry: next only sounds", 1, {Next}, "1 of 1", 1, kOkButton},
        {"one entry: previous only sounds", 1, {Previous}, "1 of 1", 1, kOkButton},
        {"previous before the first sounds", 3, {Previous}, "1 of 3", 1, kNextButton},
        {"next to the middle keeps the focus", 3, {Next}, "2 of 3", 0, kNextButton},
        {"next to the last moves it to Ok", 3, {Next, Next}, "3 of 3", 0, kOkButton},
        {"past the last sounds and stays", 3, {Next, Next, Next}, "3 of 3", 1, kOkButton},
        {"back from the last", 3, {Next, Next, Previous}, "2 of 3", 0, kOkButton},
        {"back to the first, then before it", 3, {Next, Previous, Previous}, "1 of 3", 1, kNextButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r(c.events == 1 ? test::tableOf({EventBuilder('O', 'M', 14, 7, 1997).text("Only")}) : threeWaiting());
        CurrentEventsDialog& d = r.open();
        for (Step s : c.steps) {
            s == Next ? d.onNext() : d.onPrevious();
        }
        EXPECT_EQ(r.position(), c.position);
        EXPECT_EQ(r.form.alarms, c.alarms);
        EXPECT_EQ(r.form.focus, c.focus);
        // currentEntry counts from 0 and the displayed position from 1; both have to move
        // together, or stay together when a step is refused.
        EXPECT_EQ(r.state.currentEntry + 1, std::stoi(r.form.text(kPosition)));
    }
}

TEST(CurrentEvents, ShowsEachLineInItsControl) {
    // Longer than the description field on purpose: of the 90 characters 69 are kept, and the
    // control has to show all of those.
    const std::string longText(90, 'x');
    Reading r(test::tableOf({EventBuilder('Y', 'B', 14, 7, 1960).text(longText)}));
    r.open();
    EXPECT_EQ(r.form.text(kDescriptionLine), std::string(69, 'x'));  // the whole stored description
    EXPECT_FALSE(r.form.text(kHeadingLine).empty());
    EXPECT_FALSE(r.form.text(kWhenLine).empty());
    // Born in 1960 and read on the same day in 1997, which gives 1997 - 1960 = 37.
    EXPECT_NE(r.form.text(kNoteLine).find("37"), std::string::npos);  // the age reached
}

TEST(CurrentEvents, TitleNamesSelectedDateInTheNationalOrder) {
    struct Case {
        int16_t order;
        char separator;
        Date selected;
        const char* title;
    };
    // Order 1 puts the month first and 0 the day. 18 July 1997 is four days after the Monday of
    // kToday, hence Friday: the title follows selectedDate although the entries were found for
    // kToday.
    const Case cases[] = {
        {1, '/', {18, 7, 1997}, "Events for Friday, 07/18/1997"},
        {0, '.', {18, 7, 1997}, "Events for Friday, 18.07.1997"},
        {0, '-', {0, 7, 1997}, "Events for Monday, 14-07-1997"},  // a part 0: today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Reading r(threeWaiting(), c.selected);
        // Set before open(), since the title is written while the dialog is being filled.
        r.state.dateFormat.dateOrder = c.order;
        r.state.dateFormat.dateSeparator = c.separator;
        r.open();
        EXPECT_EQ(r.form.text(DialogForm::kSelf), c.title);
    }
}

TEST(CurrentEvents, OkSetsTheCountBackToZeroAndCloses) {
    Reading r(threeWaiting());
    // Stepping first makes currentEntry 1, so the final check for 0 proves that Ok resets it.
    r.open().onNext();
    r.dialog->onButton(kOkButton);
    EXPECT_EQ(r.form.dismissed, std::vector<int>{1});
    EXPECT_EQ(r.state.waiting.count, 0);
    EXPECT_EQ(r.state.currentEntry, 0);
}

TEST(CurrentEvents, EscapeDoesNothing) {
    Reading r(threeWaiting());
    r.open().onButton(2);  // the cancel command Escape gives
    EXPECT_TRUE(r.form.dismissed.empty());
    // The list must survive too: a cancel command treated like Ok would set this count to 0.
    EXPECT_EQ(r.state.waiting.count, 3);
}

TEST(CurrentEvents, EditOpensTheShownEventThenListsOnlySelectedDate) {
    // Saving and cancelling must lead to the same rebuilt list, so both go through the same
    // checks.
    for (bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "saved" : "cancelled");
        Reading r(threeWaiting());
        r.open().onNext();  // Anna, slot 0
        r.editor = [&r, saves] {
            if (saves) {
                storeTerminated(r.state.database.events.slots[0].description, "Anna B.");
                r.state.listChanged = 1;
            }
        };
        r.dialog->onEdit();
        EXPECT_EQ(r.editorRuns, 1);
        EXPECT_EQ(r.editorSawMode, 1);
        // Anna is the second entry but lies in slot 0. The editor needs the slot, and passing the
        // list position would open Staff meeting in slot 1.
        EXPECT_EQ(r.editorSawIndex, 0);
        // Rebuilt for the day only: the warnings are gone, the day's meeting is shown.
        EXPECT_EQ(r.position(), "1 of 1");
        EXPECT_EQ(r.form.text(kDescriptionLine), "Staff meeting");
        EXPECT_TRUE(r.form.dismissed.empty());
    }
}

TEST(CurrentEvents, EditLeavingNothingOnTheDayCloses) {
    Reading r(test::tableOf({EventBuilder('Y', 'B', 16, 7, 1960).text("Anna").warning(5)}));
    // Anna is due in two days and was listed because of her warning days. The rebuild after an
    // edit looks at the day alone, finds nothing and so closes the dialog.
    r.open().onEdit();
    EXPECT_EQ(r.form.dismissed, std::vector<int>{1});
    EXPECT_EQ(r.state.waiting.count, 0);
}

TEST(CurrentEvents, DeleteRemovesTheShownEventAndRebuildsWithWarnings) {
    Reading r(threeWaiting(), {14, 7, 1997});
    r.open().onNext();  // Anna
    r.dialog->onDelete();
    EXPECT_EQ(r.user.deleteQuestions, 1);
    EXPECT_EQ(r.state.database.events.eventCount, 2);
    EXPECT_EQ(r.state.listChanged, 1);
    EXPECT_TRUE(r.state.unsavedChanges);
    EXPECT_EQ(r.state.undelete.deletedEventHeld, 1);
    // The rebuild goes back to the first entry although the second was showing. Staff meeting and
    // Dentist remain, the latter through its warning days, so a selected date does not narrow the
    // list after a deletion.
    EXPECT_EQ(r.position(), "1 of 2");
    EXPECT_EQ(r.form.text(kDescriptionLine), "Staff meeting");
}

TEST(CurrentEvents, CancelledDeleteStillRebuildsWithWarningWindows) {
    // Opened for the day only, as "~Show todays events" does.
    Reading r(threeWaiting(), {14, 7, 1997});
    SilentReporter reporter;
    // The list made by the constructor is replaced by one without warning days, which leaves the
    // meeting alone: 1 of 1. After the refused deletion all three are listed, so the rebuild does
    // not depend on the answer or on how the dialog was opened.
    r.state.waiting.count = findWaitingEvents(1, kToday, r.state.database.events, r.state.waiting, reporter);
    r.open();
    EXPECT_EQ(r.position(), "1 of 1");
    r.user.answerDelete = false;
    r.dialog->onDelete();
    EXPECT_EQ(r.state.database.events.eventCount, 3);
    EXPECT_EQ(r.state.listChanged, 0);
    EXPECT_FALSE(r.state.unsavedChanges);
    EXPECT_EQ(r.position(), "1 of 3");
}

TEST(CurrentEvents, DeletingTheOnlyEventCloses) {
    Reading r(test::tableOf({EventBuilder('O', 'M', 14, 7, 1997).text("Only")}));
    r.open().onDelete();
    EXPECT_EQ(r.state.database.events.eventCount, 0);
    EXPECT_EQ(r.form.dismissed, std::vector<int>{1});
}

TEST(CurrentEvents, DeleteOnAFullSavedEventsDiskRemovesTheEventAndReportsOnce) {
    Reading r(threeWaiting());
    r.state.settings.saveRemovedData = 1;
    // On Linux this device can be opened, but writing to it fails as if the disk were full.
    // Keeping a copy is secondary: the event is removed all the same, and the list comparison
    // below allows one error message and no more.
    r.state.settings.saveFile = "/dev/full";
    r.open().onDelete();
    EXPECT_EQ(r.state.database.events.eventCount, 2);
    EXPECT_EQ(r.user.errors, std::vector<std::string>{"Error Saving Removed Event!"});
    EXPECT_EQ(r.position(), "1 of 2");
}

TEST(CurrentEvents, DeletedEventsAreKeptInTheSavedEventsFileWhenSwitchedOn) {
    test::TempDir dir;
    Reading r(threeWaiting());
    r.state.settings.saveRemovedData = 1;
    r.state.settings.saveFile = dir.file("OLDEVTS.TXT");
    r.open().onDelete();
    const std::vector<uint8_t> kept = test::readBytes(dir.file("OLDEVTS.TXT"));
    // Looks for the text anywhere in the file, so the test does not depend on how the entry is
    // laid out there.
    EXPECT_NE(std::string(kept.begin(), kept.end()).find("Staff meeting"), std::string::npos);
    EXPECT_TRUE(r.user.errors.empty());
}

TEST(CurrentEvents, AnEntryWhoseEventIsGoneShowsBlankLinesAndTouchesNothing) {
    // The list names slots 1, 0 and 2; only slot 0 is left in the table.
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "Edit" : "Delete");
        Reading r(threeWaiting());
        // Cut after the list was made, so the first entry names slot 1 while the table ends after
        // slot 0. The dialog has to compare the slot with the count before using it.
        r.state.database.events.eventCount = 1;
        CurrentEventsDialog& d = r.open();
        EXPECT_EQ(r.form.text(kDescriptionLine), "");
        EXPECT_EQ(r.form.text(kHeadingLine), "<ERROR>");  // the composer's starting lines
        edit ? d.onEdit() : d.onDelete();
        EXPECT_EQ(r.editorRuns, 0);
        EXPECT_EQ(r.state.database.events.eventCount, 1);
        EXPECT_FALSE(r.state.unsavedChanges);
        // The rebuilt list holds only what the table has.
        EXPECT_EQ(r.form.text(kDescriptionLine), edit ? "" : "Anna");
    }
}

}  // namespace
}  // namespace kestal
