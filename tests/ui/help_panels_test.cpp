// Every help panel the editor and the small dialogs name has a text in the help library, and
// the help window shows every topic's title whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <QApplication>
#include <QListWidget>

#include "tests/support/temp_dir.h"
#include "tests/uilayer/gui_support.h"
#include "uilayer/help.h"
#include "uilayer/help_library.h"

namespace kestal {
namespace {

// Checks the built help library in two ways: by parsing its bytes directly and looking panels up
// by number, and by opening the real help window on it and measuring its topic list. The second
// test needs the session and the help instance before the contents can be shown, and destroys the
// instance at the end.
TEST(HelpPanels, EveryPanelOfTheDialogsHasATitleAndText) {
    const std::vector<uint8_t> bytes = test::readBytes(KESTAL_HELP_LIBRARY);
    const std::vector<HelpPanel> panels = parseHelpLibrary(std::string(bytes.begin(), bytes.end()));
    for (int number : {5001, 5002, 5012, 5013, 5019, 5022, 5030, 5031, 5032, 5040}) {
        SCOPED_TRACE(number);
        const auto it =
            std::find_if(panels.begin(), panels.end(), [number](const HelpPanel& p) { return p.number == number; });
        // Stops the test before a missing panel's end iterator is dereferenced below.
        ASSERT_NE(it, panels.end());
        EXPECT_FALSE(it->title.empty());
        EXPECT_GT(it->text.size(), 100u);
    }
}

TEST(HelpPanels, TheHelpWindowShowsEveryTopicWhole) {
    test::uiSession();
    ASSERT_TRUE(createHelpInstance(KESTAL_HELP_LIBRARY));
    showHelpContents();
    QListWidget* topics = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // The window is found by its title among the visible top-level widgets, since
        // showHelpContents is called without taking a result.
        if (top->isVisible() && top->windowTitle() == "Kestal Help") {
            topics = top->findChild<QListWidget*>();
        }
    }
    ASSERT_NE(topics, nullptr);
    EXPECT_GT(topics->count(), 10);
    for (int i = 0; i < topics->count(); ++i) {
        const QString title = topics->item(i)->text();
        SCOPED_TRACE(title.toStdString());
        // The viewport is the area left for the items, so a title wider than it would be cut off
        // or need scrolling.
        EXPECT_LE(topics->fontMetrics().horizontalAdvance(title), topics->viewport()->width());
    }
    destroyHelpInstance();
}

}  // namespace
}  // namespace kestal
