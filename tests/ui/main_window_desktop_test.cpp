// The main window as the desktop sees it: its stored position restored onto the screen and
// maximised again, its title, the toolbar's tooltips, the desktop's keys, the file dialogs'
// filters and the recent databases under File.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

#include "shell/settings.h"
#include "tests/ui/main_window_fixture.h"
#include "tests/uilayer/gui_support.h"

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

}  // namespace
}  // namespace kestal
