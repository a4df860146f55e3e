// The Edit menu's commands on the main list: the deletion walk over several selected lines,
// Undelete, Duplicate and Sort keeping the list in step, New event through the editor, a full
// table, and Find next.
#include "ui/edit_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_field.h"
#include "resources/event_editor_template.h"
#include "tests/shell/shell_fakes.h"
#include "tests/support/event_builder.h"
#include "tests/ui/fake_list.h"
#include "tests/ui/fake_user.h"
#include "tests/ui/template_form.h"
#include "ui/event_editor.h"
#include "ui/message_list_user.h"

namespace kestal {
namespace {

using test::EventBuilder;

// Builds the commands on a fake list, user and dialogs. It is a plain struct and not a fixture, so
// one test can make several independent sets, as the table-driven loops do for each case.
struct Commands {
    Commands() : list(state), commands(state, list, user, dialogs) {
        state.dateFormat.dateOrder = 1;
        state.dateFormat.dateSeparator = '/';
    }
    // The refresh that fills the list is not counted: refreshes goes back to 0, so a test sees
    // just those caused by its own command.
    void hold(const std::vector<EventRecord>& events) {
        state.database.events = *test::tableOf(events);
        list.refreshEventList();
        list.refreshes = 0;
    }
    // Reads the table and not the list, so a test can compare the two and notice when they drift
    // apart. Slots from eventCount onwards are left out.
    std::vector<std::string> descriptions() const {
        std::vector<std::string> out;
        for (int i = 0; i < state.database.events.eventCount; ++i) {
            out.push_back(readField(state.database.events.slots[static_cast<size_t>(i)].description));
        }
        return out;
    }

    AppState state;
    test::FakeList list;
    test::FakeUser user;
    test::FakeDialogs dialogs;
    // Must stay the last member, since it is constructed from the four above it.
    EditCommands commands;
};

// Event i falls on i + 1 July, so "Event 3" is shown as "07/04/1997  Event 3".
std::vector<EventRecord> eightEvents() {
    std::vector<EventRecord> events;
    for (int i = 0; i < 8; ++i) {
        events.push_back(EventBuilder().date(i + 1, 7, 1997).text("Event " + std::to_string(i)));
    }
    return events;
}

TEST(DeleteCommand, RemovesEverySelectedLineAndHoldsTheLastForUndelete) {
    Commands c;
    c.hold(eightEvents());
    c.list.selected = {2, 5, 6};
    c.commands.deleteSelected();
    // One question covers the whole selection, not one for each of the three lines.
    EXPECT_EQ(c.user.deleteQuestions, 1);
    EXPECT_EQ(c.descriptions(), (std::vector<std::string>{"Event 0", "Event 1", "Event 3", "Event 4", "Event 7"}));
    EXPECT_EQ(c.state.undelete.deletedEventHeld, 1);
    EXPECT_EQ(readField(c.state.undelete.deletedEvent.description), "Event 6");
    EXPECT_TRUE(c.list.undelete);
    EXPECT_TRUE(c.state.unsavedChanges);
    EXPECT_EQ(c.list.lines.at(2), "07/04/1997  Event 3");
    EXPECT_EQ(c.list.recordCount, 5);

    c.commands.undelete();
    EXPECT_EQ(c.descriptions().back(), "Event 6");
    // The event returns at the end and not in date order: 7 July now stands after Event 7 on 8
    // July.
    EXPECT_EQ(c.list.lines.back(), "07/07/1997  Event 6");
    EXPECT_EQ(c.state.undelete.deletedEventHeld, 0);
    EXPECT_FALSE(c.list.undelete);

    // Nothing held: Undelete does nothing.
    c.list.refreshes = 0;
    c.commands.undelete();
    // Five events were left after the deletion and one came back, so a second Undelete must leave
    // six.
    EXPECT_EQ(c.state.database.events.eventCount, 6);
    EXPECT_EQ(c.list.refreshes, 0);
}

TEST(DeleteCommand, CancelOrNoSelectionChangesNothing) {
    // Both passes have the answer set to Cancel, but without a selection the question is never
    // put, so deleteQuestions tells the two apart.
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "answered Cancel" : "nothing selected");
        Commands c;
        c.hold(eightEvents());
        c.user.answerDelete = false;
        if (selected) {
            c.list.selected = {1};
        }
        c.commands.deleteSelected();
        EXPECT_EQ(c.user.deleteQuestions, selected ? 1 : 0);
        EXPECT_EQ(c.state.database.events.eventCount, 8);
        EXPECT_EQ(c.state.undelete.deletedEventHeld, 0);
        EXPECT_FALSE(c.state.unsavedChanges);
        EXPECT_FALSE(c.list.undelete);
    }
}

TEST(DeleteCommand, SavedEventsFileThatCannotBeOpenedIsReportedPerEvent) {
    Commands c;
    c.hold(eightEvents());
    c.state.settings.saveRemovedData = 1;
    // The folder does not exist, so opening the file fails for each removed event.
    c.state.settings.saveFile = "/nonexistent-folder-of-kestal/OLDEVTS.TXT";
    c.list.selected = {0, 1, 2};
    c.commands.deleteSelected();
    // A failed save neither stops the walk nor keeps the event: three selected lines give three
    // messages, and 8 - 3 = 5 events remain.
    EXPECT_EQ(c.user.errors, std::vector<std::string>(3, "Error Saving Removed Event!"));
    EXPECT_EQ(c.state.database.events.eventCount, 5);
}

TEST(DuplicateAndSort, KeepTheListInStep) {
    Commands c;
    c.hold({EventBuilder().date(20, 5, 1997).text("Late"), EventBuilder().date(10, 5, 1997).text("Early")});
    c.list.selected = {0};
    c.commands.duplicate();
    // Duplicate sorts as well as copying: the order Late, Early becomes Early, Late, Late without
    // a call to sort.
    EXPECT_EQ(c.descriptions(), (std::vector<std::string>{"Early", "Late", "Late"}));
    EXPECT_EQ(c.list.lines, (std::vector<std::string>{"05/10/1997  Early", "05/20/1997  Late", "05/20/1997  Late"}));
    EXPECT_TRUE(c.state.unsavedChanges);

    // A second set is needed because the duplicate above has already marked the first as having
    // unsaved changes.
    Commands s;
    s.hold({EventBuilder().date(20, 5, 1997).text("Late"), EventBuilder().date(10, 5, 1997).text("Early")});
    s.list.selectionControls = true;
    s.commands.sort();
    EXPECT_EQ(s.list.lines, (std::vector<std::string>{"05/10/1997  Early", "05/20/1997  Late"}));
    EXPECT_FALSE(s.list.selectionControls);
    // Reordering alone does not count as a change to be saved, unlike Duplicate.
    EXPECT_FALSE(s.state.unsavedChanges);

    // Without a selected line Duplicate does nothing.
    Commands n;
    n.hold({EventBuilder().date(20, 5, 1997).text("Late")});
    n.commands.duplicate();
    EXPECT_EQ(n.state.database.events.eventCount, 1);
    EXPECT_EQ(n.list.refreshes, 0);
}

TEST(NewEventCommand, StoresThroughTheEditorThenSortsAndRefills) {
    Commands c;
    c.hold({EventBuilder().date(20, 5, 1997).text("Late")});
    FixedClock clock({15, 5, 2024});
    test::TemplateForm form(res::editor::kTemplate);
    // Runs in place of the modal dialog while newEvent waits. It captures by reference, so form
    // and clock must outlive the newEvent call below. A real EventEditor works on the template's
    // controls here, so the entries go through its checks before they are stored.
    c.dialogs.editor = [&] {
        // The flag is up only while the editor is open; newEvent has cleared it again by the time
        // it returns.
        EXPECT_EQ(c.state.newEventFlag, 1);
        EventEditor editor(c.state, form, &c.list, clock);
        editor.fill();
        // With date order 1 the month is in the first field and the day in the second, so "5" and
        // "1" mean 1 May.
        form.setText(res::editor::kMonthFirstField, "5");
        form.setText(res::editor::kDaySecondField, "1");
        form.setText(res::editor::kDescriptionField, "May Day");
        form.setChecked(res::editor::kYearly, true);
        form.setChecked(res::editor::kHoliday, true);
        EXPECT_TRUE(editor.onOk());
    };
    // Set to false beforehand, so that finding it true afterwards shows newEvent set it.
    c.list.waitingItems = false;
    c.commands.newEvent();
    // No year was typed for this yearly event, so it is stored as 0 and shown as 0000. It was
    // added after "Late" and stands before it because the table is sorted before the list is
    // refilled.
    EXPECT_EQ(c.list.lines, (std::vector<std::string>{"05/01/0000  May Day", "05/20/1997  Late"}));
    EXPECT_EQ(c.state.listChanged, 0);
    EXPECT_EQ(c.state.newEventFlag, 0);
    EXPECT_TRUE(c.list.waitingItems);
    EXPECT_TRUE(c.list.selected.empty());
}

TEST(NewEventCommand, CancelledEditorStillRefillsAListLeftChanged) {
    Commands c;
    c.hold({EventBuilder().date(20, 5, 1997).text("Late"), EventBuilder().date(10, 5, 1997).text("Early")});
    // No editor function is set, so the fake just counts the run and stores nothing. The flag left
    // from before is enough to cause one sort and one refill.
    c.state.listChanged = 1;
    c.commands.newEvent();
    EXPECT_EQ(c.dialogs.editorRuns, 1);
    EXPECT_EQ(c.descriptions(), (std::vector<std::string>{"Early", "Late"}));
    EXPECT_EQ(c.list.refreshes, 1);
}

TEST(EditCommand, ButtonNeedsASelectedLineButTheListDoesNot) {
    Commands c;
    c.hold(eightEvents());
    c.commands.editFromButton();
    EXPECT_EQ(c.dialogs.editorRuns, 0);
    c.commands.editFromList();
    EXPECT_EQ(c.dialogs.editorRuns, 1);
    c.list.selected = {3};
    c.commands.editFromButton();
    EXPECT_EQ(c.dialogs.editorRuns, 2);
}

TEST(FullTable, RefusesEveryNewEventWithABoxAndWritesNothing) {
    struct Case {
        std::string_view name;
        void (EditCommands::*command)();
        // Duplicate does nothing without a selected line, so it needs one to reach the check for a
        // full table.
        bool selectLine;
    };
    const Case cases[] = {
        {"new event", &EditCommands::newEvent, false},
        {"edit with no line selected", &EditCommands::editFromList, false},
        {"duplicate", &EditCommands::duplicate, true},
        {"undelete", &EditCommands::undelete, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Commands c;
        auto table = std::make_unique<EventTable>();
        // The slots get real events as well as the count, since a command may read the line that
        // is selected.
        for (auto& slot : table->slots) {
            slot = EventBuilder().date(1, 1, 2000).text("held");
        }
        table->eventCount = kMaxEvents;
        c.state.database.events = *table;
        // An event must be held, or Undelete would return before it met the full table and no box
        // would appear.
        c.state.undelete.deletedEventHeld = 1;
        c.state.undelete.deletedEvent = EventBuilder().text("deleted");
        if (k.selectLine) {
            c.list.selected = {0};
        }
        (c.commands.*k.command)();
        EXPECT_EQ(c.user.errors, std::vector<std::string>{std::string(kTableFullText)});
        EXPECT_EQ(c.dialogs.editorRuns, 0);
        EXPECT_EQ(c.state.database.events.eventCount, kMaxEvents);
        // A refused Undelete keeps its event, so it can still be brought back once there is room.
        EXPECT_EQ(c.state.undelete.deletedEventHeld, 1);
        EXPECT_FALSE(c.state.unsavedChanges);
    }
}

TEST(FindNext, OpensFindBeforeTheFirstSearchThenGoesOn) {
    struct Case {
        std::string_view name;
        std::string searchText;
        // Index of the last hit; the search goes on from the one after it. -1 therefore starts at
        // event 0, while 2 in a table of three leaves nothing to look at.
        int16_t lastFound;
        int findRuns;
        int nothingFound;
        int selected;  // -1: the selection is left alone
    };
    const Case cases[] = {
        {"no search yet opens the dialog", "", -1, 1, 0, -1},
        {"after a hit on the first event it goes on from the second", "PARTY", 0, 0, 0, 2},
        {"after a miss it starts again at the first event", "party", -1, 0, 0, 0},
        {"after the last hit it reports nothing more", "PARTY", 2, 0, 1, -1},
        {"nothing matching at all reports it", "XYZ", -1, 0, 1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Commands c;
        // Events 0 and 2 match "party" in either case and event 1 does not.
        c.hold({EventBuilder().text("Staff party"), EventBuilder().text("Dentist"), EventBuilder().text("Party")});
        c.state.search.searchText = k.searchText;
        c.state.search.lastFound = k.lastFound;
        c.list.selected = {1};
        c.commands.findNext();
        EXPECT_EQ(c.dialogs.findRuns, k.findRuns);
        EXPECT_EQ(c.user.nothingFound, k.nothingFound);
        if (k.selected >= 0) {
            EXPECT_EQ(c.list.selected, std::set<int>{k.selected});
            // A hit sounds the alarm once, moves the selection and becomes the starting point for
            // the next search.
            EXPECT_EQ(c.user.alarms, 1);
            EXPECT_EQ(c.state.search.lastFound, k.selected);
        } else {
            EXPECT_EQ(c.list.selected, std::set<int>{1});
        }
        if (k.nothingFound) {
            // A miss does not wrap round within the same call; it resets the position, so the next
            // call begins at the first event.
            EXPECT_EQ(c.state.search.lastFound, -1);
        }
    }
}

TEST(MessageListUser, ShowsTheNumberedMessagesAndOurOwnBoxes) {
    test::ScriptedUser display;
    MessageCatalogue catalogue;
    int alarms = 0;
    MessageListUser user(display, catalogue, [&] { ++alarms; });
    // Answers are used up in order: Cancel makes the first confirmDelete false and Ok makes the
    // second true.
    display.answers = {Answer::Cancel, Answer::Ok};
    EXPECT_FALSE(user.confirmDelete());
    EXPECT_TRUE(user.confirmDelete());
    user.reportNothingFound();
    user.reportError(kTableFullText);
    user.alarm();
    // Two questions, one search message and one error. The alarm goes to the function passed in
    // and opens no box.
    ASSERT_EQ(display.boxes.size(), 4u);
    EXPECT_EQ(display.boxes[0].text, "Are you sure you wish to delete the selected event(s)?");
    EXPECT_EQ(display.boxes[0].style.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(display.boxes[2].text, "Search finds no matching events!");
    EXPECT_EQ(display.boxes[2].id, 7);
    EXPECT_EQ(display.boxes[3].text, kTableFullText);
    EXPECT_EQ(display.boxes[3].caption, "Vortane Kestal");
    EXPECT_EQ(display.boxes[3].style.icon, MessageIcon::Error);
    EXPECT_EQ(alarms, 1);
}

}  // namespace
}  // namespace kestal
