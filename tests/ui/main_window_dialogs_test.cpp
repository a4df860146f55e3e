// The Edit and Utilities commands from the real main window: each menu item, button and key
// opens its dialog over the window, and what the user does there reaches the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_field.h"
#include "resources/event_editor_template.h"
#include "resources/utility_templates.h"
#include "tests/support/event_builder.h"
#include "tests/ui/main_window_fixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"

namespace kestal {
namespace {

using test::byId;

class MainWindowDialogs : public test::MainWindowFixture {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
        state.dateFormat.dateOrder = 0;
        state.dateFormat.dateSeparator = '.';
        state.database.events = *test::tableOf({test::EventBuilder().date(20, 5, 1997).period('Y').text("Late"),
                                                test::EventBuilder().date(10, 5, 1997).text("Staff party")});
        openWindow();
        list = byId<QListWidget>(frame, 3001);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i) {
            out.push_back(list->item(i)->text().toStdString());
        }
        return out;
    }
    static void type(QWidget* dialog, int id, const char* text) {
        QLineEdit* edit = byId<QLineEdit>(dialog, id);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    QListWidget* list = nullptr;
};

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
    for (bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "double click");
        const char* text = enter ? "Staff outing" : "Staff dinner";
        std::string shown;
        test::whenModal<QDialog>([&shown, text](QDialog* d) {
            shown = byId<QLineEdit>(d, res::editor::kDescriptionField)->text().toStdString();
            type(d, res::editor::kDescriptionField, text);
            byId<QAbstractButton>(d, res::editor::kOkButton)->click();
        });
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

}  // namespace
}  // namespace kestal
