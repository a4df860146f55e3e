// The Edit and Utilities commands from the real main window: each menu item, button and key
// opens its dialog over the window, and what the user does there reaches the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/text_field.h"
#include "resources/calendar_template.h"
#include "resources/event_editor_template.h"
#include "resources/utility_templates.h"
#include "tests/support/event_builder.h"
#include "tests/ui/main_window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"

namespace kestal {
namespace {

using test::byId;

// Drives a real main window by command, key and mouse, and compares the list's rows with what was
// entered in the dialogs. A dialog runs inside the call that opens it, so each test first hands
// its answers to whenModal, then sends the command, and checks the list once that call returns.
// The rows and the date format go into the shared state before the window opens, because the
// window is made over the state as it stands.
class MainWindowDialogs : public test::MainWindowFixture {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        state.dateFormat.dateOrder = 0;
        state.dateFormat.dateSeparator = '.';
        // The later date comes first on purpose: a sort turns the two rows round, while an edit in
        // place leaves them as they are.
        state.database.events = *test::tableOf({test::EventBuilder().date(20, 5, 1997).period('Y').text("Late"),
                                                test::EventBuilder().date(10, 5, 1997).text("Staff party")});
        openWindow();
        // Looked up only now because openWindow sets frame. The widget belongs to the window, so
        // the pointer is of no use after TearDown.
        list = byId<QListWidget>(frame, 3001);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i) {
            out.push_back(list->item(i)->text().toStdString());
        }
        return out;
    }
    // Clears the field first, since an editor opened on an existing event comes up filled in. The
    // id must belong to a line edit of that dialog.
    static void type(QWidget* dialog, int id, const char* text) {
        QLineEdit* edit = byId<QLineEdit>(dialog, id);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    QListWidget* list = nullptr;
};

// The year is left untouched and shows as 0000. The new line comes first, and "Late", first in the
// seeded table, ends up last, so the whole table is sorted and not just the new event placed.
TEST_F(MainWindowDialogs, NewEventFromTheMenuIsSortedIntoTheList) {
    test::whenModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Event Editor");
        type(d, res::editor::kDayFirstField, "1");
        type(d, res::editor::kMonthSecondField, "5");
        type(d, res::editor::kDescriptionField, "May Day");
        byId<QAbstractButton>(d, res::editor::kYearly)->click();
        byId<QAbstractButton>(d, res::editor::kHoliday)->click();
        byId<QAbstractButton>(d, res::editor::kOkButton)->click();
    });
    command(2011);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"01.05.0000  May Day", "10.05.1997  Staff party", "20.05.1997  Late"}));
    EXPECT_TRUE(state.unsavedChanges);
}

TEST_F(MainWindowDialogs, EnterOrDoubleClickOnALineEditsItsEventInPlace) {
    // The passes build on each other: Enter turns "Staff party" into "Staff outing", which the
    // double click then finds and turns into "Staff dinner". Row 1 stays row 1 although its date
    // is the earlier one.
    for (bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "double click");
        const char* text = enter ? "Staff outing" : "Staff dinner";
        std::string shown;
        test::whenModal<QDialog>([&shown, text](QDialog* d) {
            shown = byId<QLineEdit>(d, res::editor::kDescriptionField)->text().toStdString();
            type(d, res::editor::kDescriptionField, text);
            byId<QAbstractButton>(d, res::editor::kOkButton)->click();
        });
        // The rectangle is in viewport coordinates, so the clicks go to the viewport and not to
        // the list itself.
        const QRect line = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        if (enter) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line.center());
        }
        EXPECT_EQ(shown, enter ? "Staff party" : "Staff outing");
        EXPECT_EQ(lines(), (std::vector<std::string>{"20.05.1997  Late", std::string("10.05.1997  ") + text}));
    }
}

TEST_F(MainWindowDialogs, FindFromTheToolbarSelectsTheMatch) {
    test::whenModal<QDialog>([](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Find Event");
        // Capitals against the stored "Staff party" show that the search ignores case.
        type(d, res::find::kTextField, "PARTY");
        byId<QAbstractButton>(d, res::find::kSearchButton)->click();
    });
    command(3016);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->row(list->selectedItems().front()), 1);
}

TEST_F(MainWindowDialogs, UtilitiesAndHelpItemsOpenTheirDialogs) {
    struct Case {
        int item;
        const char* title;
        // The handler must press this button, or the dialog would stay open and command() would
        // not return.
        int closeButton;
    };
    const Case cases[] = {
        {2025, "Date Calculator", res::calculator::kOkButton},
        {2026, "Database Statisitics", res::statistics::kOkButton},
        {2031, "Options", res::options::kCancelButton},
        {2037, "Product Information", res::product::kCloseButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::string title;
        test::whenModal<QDialog>([&title, c](QDialog* d) {
            title = d->windowTitle().toStdString();
            byId<QAbstractButton>(d, c.closeButton)->click();
        });
        command(c.item);
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(MainWindowDialogs, CalendarAddsAnEventOnTheClickedDayAndTheListShowsItAtItsEndAfterwards) {
    using namespace res::calendar;
    // The calendar opens on the current month, so the expected date takes its month and year from
    // today.
    const Date today = SystemClock().today();
    struct Opener {
        const char* name;
        std::function<void(QWidget*)> open;
    };
    const Opener openers[] = {
        {"Alt-C",
         [](QWidget* main) {
             QWidget* focus = QApplication::focusWidget();  // where a key the user presses goes
             QTest::keyClick(focus ? focus : main, Qt::Key_C, Qt::AltModifier);
         }},
        {"the Events menu",
         [](QWidget* main) {
             for (QAction* a : main->findChildren<QAction*>()) {
                 if (a->data().toInt() == 2021) {
                     EXPECT_EQ(a->text().toStdString(), "Event &Calendar\tAlt-C");
                     a->trigger();
                 }
             }
         }},
    };
    // Grows by one line per opener, as both add to the same window: two seeded rows, then three,
    // then four.
    std::vector<std::string> expected = lines();
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        const std::string description = std::string("Party from ") + opener.name;
        std::string title;
        QRgb digitsAfter = 0;
        test::whenModal<QDialog>([&](QDialog* d) {
            title = d->windowTitle().toStdString();
            QPushButton* fourteenth = nullptr;
            for (int k = 0; k < kDayButtonCount; ++k) {
                QPushButton* b = byId<QPushButton>(d, kFirstDayButton + k);
                // The 14th is found by its label among the visible day buttons, not by a fixed id.
                if (b->isVisible() && b->text() == "14") {
                    fourteenth = b;
                }
            }
            byId<QAbstractButton>(d, kAddsNewEvent)->click();
            // Armed before the day is clicked, because that click does not return until the editor
            // has closed.
            test::whenModal<QDialog>([&description](QDialog* editor) {
                EXPECT_EQ(editor->windowTitle().toStdString(), "Event Editor");
                type(editor, res::editor::kDescriptionField, description.c_str());
                byId<QAbstractButton>(editor, res::editor::kOkButton)->click();
            });
            if (fourteenth) {
                fourteenth->click();
                // The mask drops the alpha byte, so 0xff0000ff compares as 0x0000ff with the
                // colour table.
                digitsAfter = fourteenth->palette().color(QPalette::ButtonText).rgb() & 0xffffff;
            }
            EXPECT_EQ(state.listChanged, 0);  // held by the calendar until it closes
            byId<QAbstractButton>(d, kExitButton)->click();
        });
        // Cleared so that the check below proves this pass set it, not the one before.
        state.unsavedChanges = false;
        opener.open(frame);
        EXPECT_EQ(title, "Event Calendar");
        // When today is itself the 14th, the button takes the digits of entry 3; on any other day,
        // those of entry 1.
        EXPECT_EQ(digitsAfter, QRgb(kDayColours[today.day == 14 ? 3 : 1].digits));
        char date[32];
        std::snprintf(date, sizeof date, "14.%02d.%04d", today.month, today.year);
        expected.push_back(std::string(date) + "  " + description);
        EXPECT_EQ(lines(), expected);  // at the end, not sorted in
        EXPECT_EQ(byId<QLineEdit>(frame, 3005)->text().toStdString(), std::to_string(expected.size()));
        EXPECT_TRUE(state.unsavedChanges);
        EXPECT_EQ(state.listChanged, 0);
        // Closing the calendar leaves no chosen day behind in the shared state.
        EXPECT_EQ(state.selectedDate, Date{});
    }
}

}  // namespace
}  // namespace kestal
