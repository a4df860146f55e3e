// The Edit menu's commands on the real main list: the program's main window template loaded as
// a frame, several lines selected in its list, the real question before a delete and the real
// box after a search that found nothing answered from a timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_field.h"
#include "tests/support/event_builder.h"
#include "tests/ui/fake_user.h"
#include "tests/ui/window_display.h"
#include "ui/dialog_windows.h"
#include "ui/edit_commands.h"
#include "ui/message_list_user.h"
#include "uilayer/message_box.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "tests/uilayer/gui_support.h"

namespace kestal {
namespace {

using test::EventBuilder;

// Each test gets a new fixture, so state, window and fakes start afresh. The real view and message
// boxes are used, while the dialogs behind the commands are faked.
class MainListGui : public ::testing::Test {
protected:
    // A failed ASSERT here ends the set-up and skips the test body, so the tests can use list and
    // frame without checking them for null.
    void SetUp() override {
        test::uiSession();
        // Order 1 puts the month first, which the expected lines rely on: 10 July 1997 reads
        // "07/10/1997".
        state.dateFormat.dateOrder = 1;
        state.dateFormat.dateSeparator = '/';
        prepareWindow(main, 3000, "Frame",
                      [](WindowObject& self, const Message& m) { return defaultProcedure(self, m); });
        ASSERT_EQ(loadWindow(main, desktopObject()), 1);
        // The widgets are found by their "kestalId" property. The list is the one numbered 3001,
        // and the top-level widget it was found under becomes the frame that the button and menu
        // lookups search.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QListWidget* l : top->findChildren<QListWidget*>()) {
                if (l->property("kestalId").toInt() == 3001) {
                    list = l;
                    frame = top;
                }
            }
        }
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override { destroyWindow(main); }

    // Replacing the table in state does not touch the list, so the view has to be refreshed before
    // a test selects rows or reads lines.
    void hold(const std::vector<EventRecord>& events) {
        state.database.events = *test::tableOf(events);
        view.refreshEventList();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i) {
            out.push_back(list->item(i)->text().toStdString());
        }
        return out;
    }
    // The old selection is cleared first, so exactly the given rows end up selected. Rows must
    // exist: item() returns null beyond the end.
    void select(std::initializer_list<int> rows) {
        list->clearSelection();
        for (int row : rows) {
            list->item(row)->setSelected(true);
        }
    }
    // An unknown id is recorded as a failure as well as returning false. Otherwise EXPECT_FALSE on
    // a mistyped id would pass unnoticed.
    bool buttonEnabled(int id) const {
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
            if (b->property("kestalId").toInt() == id) {
                return b->isEnabled();
            }
        }
        ADD_FAILURE() << "no button " << id;
        return false;
    }
    // Menu items carry their id in the action's data, not in the "kestalId" property that the
    // buttons use.
    bool itemEnabled(int id) const {
        for (QAction* a : frame->findChildren<QAction*>()) {
            if (a->data().toInt() == id) {
                return a->isEnabled();
            }
        }
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }

    AppState state;
    WindowObject main;
    QListWidget* list = nullptr;
    QWidget* frame = nullptr;
    // Members are built in the order they are declared, so main and state must stay above view,
    // and everything passed to commands must stay above commands.
    MainListView view{main, state};
    test::WindowDisplay display;
    MessageCatalogue catalogue;
    // The empty function is the alarm, so a successful search makes no sound during the tests.
    MessageListUser user{display, catalogue, [] {}};
    test::FakeDialogs dialogs;
    EditCommands commands{state, view, user, dialogs};
};

// Party i falls on 10 + i July, so each row's number matches its text: row 6 is "Party 6" on 16
// July.
std::vector<EventRecord> eightParties() {
    std::vector<EventRecord> events;
    for (int i = 0; i < 8; ++i) {
        events.push_back(EventBuilder().date(10 + i, 7, 1997).text("Party " + std::to_string(i)));
    }
    return events;
}

TEST_F(MainListGui, DeleteWalksTheSelectedLinesAndUndeleteAppendsTheLast) {
    hold(eightParties());
    select({2, 5, 6});
    test::BoxSeen question;
    // The answer has to be arranged before the command, because deleteSelected does not return
    // until its question has been closed.
    test::answerBox(question, QMessageBox::Ok);
    commands.deleteSelected();
    EXPECT_EQ(question.text, "Are you sure you wish to delete the selected event(s)?");
    // The selected rows count in the list as it was before the deletion. Once row 2 is gone Party
    // 5 stands at row 4, yet Parties 2, 5 and 6 are the ones removed.
    EXPECT_EQ(lines(), (std::vector<std::string>{"07/10/1997  Party 0", "07/11/1997  Party 1", "07/13/1997  Party 3",
                                                 "07/14/1997  Party 4", "07/17/1997  Party 7"}));
    EXPECT_TRUE(buttonEnabled(3015));
    EXPECT_TRUE(itemEnabled(2015));

    commands.undelete();
    // Undelete appends without sorting: 16 July comes after Party 7 on 17 July. Parties 2 and 5
    // are not held.
    EXPECT_EQ(lines().back(), "07/16/1997  Party 6");
    EXPECT_FALSE(buttonEnabled(3015));
    EXPECT_FALSE(itemEnabled(2015));
}

TEST_F(MainListGui, DeleteAnsweredWithCancelKeepsEverything) {
    hold(eightParties());
    select({1, 3});
    test::BoxSeen question;
    test::answerBox(question, QMessageBox::Cancel);
    commands.deleteSelected();
    // Without this check the test would also pass if the command never asked and simply did
    // nothing.
    EXPECT_TRUE(question.seen);
    EXPECT_EQ(list->count(), 8);
    EXPECT_EQ(state.database.events.eventCount, 8);
}

TEST_F(MainListGui, DuplicateAndSortKeepTheLineFormat) {
    hold({EventBuilder().date(18, 7, 1997).text("Party"), EventBuilder().date(1, 7, 1997).text("Early")});
    select({0});
    commands.duplicate();
    EXPECT_EQ(lines(), (std::vector<std::string>{"07/01/1997  Early", "07/18/1997  Party", "07/18/1997  Party"}));
    // Switched on first, so that the disabled button and menu item below must be the work of sort.
    view.setSelectionControlsEnabled(true);
    commands.sort();
    EXPECT_FALSE(buttonEnabled(3009));
    EXPECT_FALSE(itemEnabled(2014));
}

TEST_F(MainListGui, FindNextSelectsTheNextHitOrSaysThereIsNone) {
    hold({EventBuilder().text("Staff party"), EventBuilder().text("Dentist"), EventBuilder().text("Garden party")});
    // Capitals find "Staff party" and "Garden party" alike. With the last hit at 0 the search goes
    // on from event 1, passes "Dentist" and stops at 2.
    state.search.searchText = "PARTY";
    state.search.lastFound = 0;
    select({1});
    commands.findNext();
    EXPECT_EQ(view.selectedLines(), std::vector<int>{2});

    test::BoxSeen none;
    test::answerBox(none);
    commands.findNext();
    EXPECT_EQ(none.text, "Search finds no matching events!");
    EXPECT_EQ(view.selectedLines(), std::vector<int>{2});

    commands.findNext();  // after a miss: from the first event again
    EXPECT_EQ(view.selectedLines(), std::vector<int>{0});
}

TEST_F(MainListGui, FullTableIsRefusedInOurOwnBox) {
    auto table = std::make_unique<EventTable>();
    // The count alone makes the table full here; the slots keep their initial contents.
    table->eventCount = kMaxEvents;
    state.database.events = *table;
    test::BoxSeen refusal;
    test::answerBox(refusal);
    commands.newEvent();
    EXPECT_EQ(refusal.caption, "Vortane Kestal");
    EXPECT_EQ(refusal.text, kTableFullText);
    EXPECT_EQ(refusal.icon, QMessageBox::Critical);
    // The refusal comes before the editor opens, so nobody fills in an event that cannot be
    // stored.
    EXPECT_EQ(dialogs.editorRuns, 0);
}

}  // namespace
}  // namespace kestal
