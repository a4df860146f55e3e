// The current events dialog as a real window, offscreen: Enter leads through the entries and
// closes it, Escape and the close command leave it open, Delete asks message 1 over it, and the
// Events menu's two commands open it from the main window or say that nothing is waiting.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <string>

#include "core/text_field.h"
#include "reminders/occurrence_engine.h"
#include "resources/calendar_template.h"
#include "resources/event_editor_template.h"
#include "resources/reminder_templates.h"
#include "tests/support/event_builder.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"
#include "ui/current_events_dialog.h"
#include "uilayer/help.h"

namespace kestal {
namespace {

using namespace res::current_events;
using test::byId;
using test::EventBuilder;

std::string textOf(QWidget* dialog, int id) {
    return byId<QLabel>(dialog, id)->text().toStdString();
}

// The table holds the events in the order Anna, Staff meeting, Dentist, while the dialog lists
// them by date: 14, 16, then 18 July. The tests rely on that difference, since an entry's position
// in the list is not its slot in the table.
class CurrentEventsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        state.database.events = *test::tableOf({
            EventBuilder('Y', 'B', 16, 7, 1960).text("Anna").warning(5),
            EventBuilder('O', 'M', 14, 7, 1997).text("Staff meeting"),
            EventBuilder('O', 'A', 18, 7, 1997).text("Dentist").warning(7),
        });
        // On 14 July, Anna is two days ahead with five warning days and Dentist four days ahead
        // with seven, so both wait beside the day's own meeting. The first argument 0 takes
        // warning days into account; with 1 only the meeting would be found. The entries go into
        // state.waiting, but the count comes back as the result and has to be stored by hand.
        SilentReporter reporter;
        state.waiting.count = findWaitingEvents(0, clock.today(), state.database.events, state.waiting, reporter);
    }
    // Blocks until the dialog closes, so a test arms its whenModal callback first. The callbacks
    // capture the test's locals by reference, which works because those locals outlive this call.
    void run() { runCurrentEvents(state, desktopObject(), catalogue, clock); }

    AppState state;
    MessageCatalogue catalogue;
    FixedClock clock{{14, 7, 1997}};
};

TEST_F(CurrentEventsWindow, EnterStepsToTheLastEntryAndThenCloses) {
    std::vector<std::string> seen;
    std::string title;
    bool stillOpenAfterEscape = false;
    test::whenModal<QDialog>([&](QDialog* d) {
        title = d->windowTitle().toStdString();
        // Escape and the close command are both tried before visibility is read once, so either of
        // them closing the dialog makes the check fail.
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        stillOpenAfterEscape = d->isVisible();
        // The bound of three matches the three entries, and the visibility test ends the loop
        // early if Enter closes the dialog too soon. In that case seen comes out short and the
        // comparison fails, with no key sent to a hidden window.
        for (int i = 0; i < 3 && d->isVisible(); ++i) {
            seen.push_back(textOf(d, kPosition) + "/" + textOf(d, kCount) + " " + textOf(d, kDescriptionLine));
            QWidget* focus = d->focusWidget();
            // Without a focused control there is nothing to send Enter to. Ok is clicked so that
            // run() can return and the test ends with a failure, not with a dialog left waiting.
            if (!focus) {
                ADD_FAILURE() << "no control has the focus";
                byId<QAbstractButton>(d, kOkButton)->click();
                return;
            }
            // Enter goes to whichever control has the focus at that moment. It is looked up anew
            // for each step because the focus moves from Next to Ok on reaching the last entry,
            // and that move is what makes the third Enter close the dialog.
            QTest::keyClick(focus, Qt::Key_Return);
        }
    });
    run();
    EXPECT_EQ(title, "Events for Monday, 07-14-1997");
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(seen, (std::vector<std::string>{"1/3 Staff meeting", "2/3 Anna", "3/3 Dentist"}));
    EXPECT_EQ(state.waiting.count, 0);
}

TEST_F(CurrentEventsWindow, DeleteAsksOverTheDialogAndShowsTheRebuiltList) {
    test::BoxSeen box;
    std::string after;
    test::whenModal<QDialog>([&](QDialog* d) {
        // The answer is armed before the click, because the click does not return until the
        // message box over the dialog has been closed.
        test::answerBox(box, QMessageBox::Ok);
        byId<QAbstractButton>(d, kDeleteButton)->click();
        // Read before Ok closes the dialog. The shown entry, Staff meeting, is gone; the rebuilt
        // list counts warning days, so Anna on the 16th is now the first of two.
        after = textOf(d, kPosition) + "/" + textOf(d, kCount) + " " + textOf(d, kDescriptionLine);
        byId<QAbstractButton>(d, kOkButton)->click();
    });
    run();
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(box.text, "Are you sure you wish to delete the selected event(s)?");
    EXPECT_EQ(after, "1/2 Anna");
    EXPECT_EQ(state.database.events.eventCount, 2);
    // The flag stays at 1 here because no main window is running to refill its list; the
    // EventsMenu tests find it back at 0.
    EXPECT_EQ(state.listChanged, 1);
}

TEST_F(CurrentEventsWindow, F1ShowsTheDialogsHelpPanel) {
    // An ASSERT, so a missing help library ends the test before a dialog is opened.
    ASSERT_TRUE(createHelpInstance(KESTAL_HELP_LIBRARY));
    int panel = 0;
    test::whenModal<QDialog>([&panel](QDialog* d) {
        // A key reaches the window the user works in: the dialog once it is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_F1);
        panel = shownHelpPanel();
        byId<QAbstractButton>(d, kOkButton)->click();
    });
    run();
    destroyHelpInstance();
    EXPECT_EQ(panel, 5022);
}

TEST_F(CurrentEventsWindow, NothingWaitingShowsNoWindow) {
    // The table still holds the three events from SetUp, so this shows that the waiting count, not
    // the table, decides whether a window opens.
    state.waiting.count = 0;
    run();  // would wait for a dialog nobody answers
    SUCCEED();
}

// The Events menu from the main window, on the real today.
class EventsMenu : public test::MainWindowFixture {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        // The main window's commands go by the real date, so the events are placed relative to it:
        // one today without warning days, one three days ahead with five, which waits only when
        // warnings count.
        const Date today = SystemClock().today();
        const Date soon = addDays(today, 3);
        state.database.events = *test::tableOf({
            EventBuilder('O', 'M', today.day, today.month, today.year).text("Today's meeting"),
            EventBuilder('O', 'A', soon.day, soon.month, soon.year).text("Soon").warning(5),
        });
        openWindow();
    }
    // Going through the day number carries over month and year ends: 30 December plus 3 gives 2
    // January of the next year.
    static Date addDays(const Date& d, int days) { return dateFromDayNumber(dayNumber(d) + days); }
};

TEST_F(EventsMenu, EachItemShowsItsEntriesAndADeleteThereRefillsTheMainList) {
    struct Case {
        int item;
        const char* count;
    };
    // 2019 lists the day alone and finds one entry; 2020 counts warning days too and finds both.
    for (const Case c : {Case{2019, "1"}, Case{2020, "2"}}) {
        SCOPED_TRACE(c.item);
        std::string count;
        test::whenModal<QDialog>([&count](QDialog* d) {
            count = textOf(d, kCount);
            byId<QAbstractButton>(d, kOkButton)->click();
        });
        command(c.item);
        EXPECT_EQ(count, c.count);
    }
    test::BoxSeen box;
    std::string rebuilt;
    test::whenModal<QDialog>([&box, &rebuilt](QDialog* d) {
        test::answerBox(box, QMessageBox::Ok);
        byId<QAbstractButton>(d, kDeleteButton)->click();
        // Rebuilt with warning windows: the coming event is listed now.
        rebuilt = textOf(d, kDescriptionLine);
        byId<QAbstractButton>(d, kOkButton)->click();
    });
    command(2019);
    EXPECT_EQ(rebuilt, "Soon");
    EXPECT_EQ(state.database.events.eventCount, 1);
    // The flag is back at 0 and the list has one row: the main window took up the deletion once
    // the dialog had closed.
    EXPECT_EQ(state.listChanged, 0);
    EXPECT_EQ(byId<QListWidget>(frame, 3001)->count(), 1);
    // The deleted event is held for Undelete, and Undelete brings it back.
    EXPECT_NE(getProperty(control(window->frame(), 2015, "Menu Bar"), 12), 0);
    command(2015);
    EXPECT_EQ(state.database.events.eventCount, 2);
}

TEST_F(EventsMenu, AnEventDeletedFromTheCalendarsDayCanBeUndeletedAfterwards) {
    const std::string today = std::to_string(SystemClock().today().day);
    test::BoxSeen box;
    bool deleted = false;
    test::whenModal<QDialog>([&](QDialog* calendar) {
        QAbstractButton* day = nullptr;
        for (int k = 0; k < res::calendar::kDayButtonCount; ++k) {
            auto* b = byId<QAbstractButton>(calendar, res::calendar::kFirstDayButton + k);
            // Hidden day buttons are passed over, so the button found is one a user could click.
            if (b->isVisible() && b->text().toStdString() == today) {
                day = b;
            }
        }
        ASSERT_NE(day, nullptr);
        // Armed inside the calendar's callback and before the day is clicked, since that click
        // blocks until the second dialog has closed. The answer to the message box is in turn
        // armed inside this callback, one level deeper.
        test::whenModal<QDialog>([&box, &deleted](QDialog* events) {
            test::answerBox(box, QMessageBox::Ok);
            byId<QAbstractButton>(events, kDeleteButton)->click();
            deleted = true;
            // After the deletion the dialog may still show a rebuilt list or be closed already, so
            // Ok is clicked just while it is visible.
            for (int i = 0; i < 3 && events->isVisible(); ++i) {
                byId<QAbstractButton>(events, kOkButton)->click();
            }
        });
        day->click();  // "Shows Events": today's events over the calendar
        byId<QAbstractButton>(calendar, res::calendar::kExitButton)->click();
    });
    command(2021);  // Event Calendar
    ASSERT_TRUE(deleted);
    EXPECT_EQ(state.database.events.eventCount, 1);
    EXPECT_EQ(byId<QListWidget>(frame, 3001)->count(), 1);
    EXPECT_NE(getProperty(control(window->frame(), 2015, "Menu Bar"), 12), 0);
    EXPECT_TRUE(byId<QAbstractButton>(frame, 3015)->isEnabled());
    command(2015);  // Undelete
    EXPECT_EQ(state.database.events.eventCount, 2);
}

TEST_F(EventsMenu, TheMenuComesBackWithItsItemsWhenEventsAreAddedAfterNew) {
    const auto enabled = [this](int id) { return getProperty(control(window->frame(), id, "Menu Bar"), 12) != 0; };
    command(2001);  // File > New
    EXPECT_FALSE(enabled(2018));
    // The default order puts the month first, hence these two date fields. Each text goes to a
    // named field, so the test does not depend on the focus moving on by itself.
    test::whenModal<QDialog>([](QDialog* d) {
        QTest::keyClicks(byId<QLineEdit>(d, res::editor::kMonthFirstField), "5");
        QTest::keyClicks(byId<QLineEdit>(d, res::editor::kDaySecondField), "1");
        QTest::keyClicks(byId<QLineEdit>(d, res::editor::kDescriptionField), "May Day");
        byId<QAbstractButton>(d, res::editor::kYearly)->click();
        byId<QAbstractButton>(d, res::editor::kHoliday)->click();
        byId<QAbstractButton>(d, res::editor::kOkButton)->click();
        // A refused event leaves the editor open. Cancel then closes it, so that command() returns
        // and the failure is reported.
        if (d->isVisible()) {
            ADD_FAILURE() << "the editor refused the event";
            byId<QAbstractButton>(d, res::editor::kCancelButton)->click();
        }
    });
    command(2011);  // New Event
    // A count of 1 also shows that File > New removed the two events from SetUp.
    ASSERT_EQ(state.database.events.eventCount, 1);
    for (int id : {2018, 2019, 2020}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
}

TEST_F(EventsMenu, CheckingAllRewritesTheDescriptionAndOwnerFields) {
    // Both fields are stored after the window was opened, so its edit lines can show them only if
    // the command writes them again. The comparison also shows that the padding of the stored
    // fields is not displayed.
    storePadded(state.database.info.owner, "Jo");
    storePadded(state.database.info.description, "Family");
    test::whenModal<QDialog>([](QDialog* d) { byId<QAbstractButton>(d, kOkButton)->click(); });
    command(2020);
    EXPECT_EQ(byId<QLineEdit>(frame, 3002)->text().toStdString(), "Family");
    EXPECT_EQ(byId<QLineEdit>(frame, 3003)->text().toStdString(), "Jo");
}

TEST_F(EventsMenu, NothingWaitingIsSaidInABox) {
    state.database.events = EventTable{};
    for (int item : {2019, 2020}) {
        SCOPED_TRACE(item);
        // A fresh record for each item, so the second cannot pass on what the first box left
        // behind.
        test::BoxSeen box;
        test::answerBox(box);
        command(item);
        EXPECT_EQ(box.caption, "Event Check");
        EXPECT_EQ(box.text, "No events waiting");
        EXPECT_EQ(box.icon, QMessageBox::Information);
    }
}

}  // namespace
}  // namespace kestal
