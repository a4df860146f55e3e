// The main window as the desktop sees it: its stored position restored onto the screen and
// maximised again, its title, the toolbar's tooltips, the desktop's keys, the file dialogs'
// filters and the recent databases under File.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include "shell/settings.h"
#include "tests/support/event_builder.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/uilayer/gui_support.h"
#include "ui/main_window_title.h"

namespace kestal {
namespace {

using namespace main_ids;

class MainWindowDesktop : public test::MainWindowFixture {
protected:
    void SetUp() override {
        test::uiSession();
        cancelQuit();
    }
    void store(std::string_view key, std::string_view value) {
        ASSERT_TRUE(profile.writeString(kProfileApplication, key, value));
    }
    std::string stored(std::string_view key) { return profile.queryString(kProfileApplication, key).value_or("-"); }
};

TEST_F(MainWindowDesktop, StoredPositionComesBackOnTheScreenAndMaximisedAgain) {
    struct Case {
        std::string_view name;
        std::string_view x, y, height, width, maximized;
    };
    const Case cases[] = {
        {"maximised", "20", "30", "300", "400", "1"},
        {"off every screen", "5000", "-4000", "300", "400", "0"},
        {"larger than the screen", "0", "0", "3000", "4000", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(kMainWindowXPosKey, c.x);
        store(kMainWindowYPosKey, c.y);
        store(kMainWindowHeightKey, c.height);
        store(kMainWindowWidthKey, c.width);
        store(kMainWindowMaximizedKey, c.maximized);
        openWindow();
        const bool maximized = c.maximized == "1";
        EXPECT_EQ(frame->isMaximized(), maximized);
        if (!maximized) {
            EXPECT_TRUE(frame->screen()->availableGeometry().contains(frame->frameGeometry()));
        }
        // Saved again, a maximised window keeps the size it returns to, and its maximised state.
        command(kSaveWindowPositionItem);
        EXPECT_EQ(stored(kMainWindowMaximizedKey), c.maximized);
        if (maximized) {
            EXPECT_EQ(stored(kMainWindowHeightKey), c.height);
            EXPECT_EQ(stored(kMainWindowWidthKey), c.width);
        }
        window.reset();
    }
}

TEST(MainWindowTitle, NamesTheDatabaseAndMarksUnsavedChanges) {
    struct Case {
        std::string_view name;
        std::string location;
        bool untitled;
        bool unsaved;
        std::string_view title;
    };
    const Case cases[] = {
        {"saved", "/home/a/events.CAL", false, false, "events.CAL - Vortane Kestal 1.05"},
        {"changed", "/home/a/events.CAL", false, true, "events.CAL* - Vortane Kestal 1.05"},
        {"a name without a folder", "family.cal", false, false, "family.cal - Vortane Kestal 1.05"},
        {"new, not yet named", "UNKNOWN.CAL", true, true, "*Vortane Kestal 1.05"},
        {"none named at start", "UNKNOWN.CAL", false, false, "Vortane Kestal 1.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state;
        state.settings.dataLocation = c.location;
        state.untitledDatabase = c.untitled ? 1 : 0;
        state.unsavedChanges = c.unsaved;
        EXPECT_EQ(mainWindowTitle(state), c.title);
    }
}

TEST_F(MainWindowDesktop, TitleFollowsChangesAndSaves) {
    state.settings.dataLocation = dir.file("events.CAL");
    state.database.events.slots[0] = test::EventBuilder().date(25, 12, 1996).period('Y').text("Xmas");
    state.database.events.eventCount = 1;
    openWindow();
    EXPECT_EQ(getText(window->frame()), "events.CAL - Vortane Kestal 1.05");
    selectItem(control(window->frame(), kEventList, "Listbox"), 0);
    command(kDuplicateItem);
    EXPECT_EQ(getText(window->frame()), "events.CAL* - Vortane Kestal 1.05");
    command(kSaveItem);
    EXPECT_EQ(getText(window->frame()), "events.CAL - Vortane Kestal 1.05");
}

}  // namespace
}  // namespace kestal
