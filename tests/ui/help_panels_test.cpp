// Every help panel the editor and the small dialogs name has a text in the help library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/temp_dir.h"
#include "uilayer/help_library.h"

namespace kestal {
namespace {

TEST(HelpPanels, EveryPanelOfTheDialogsHasATitleAndText) {
    const std::vector<uint8_t> bytes = test::readBytes(KESTAL_HELP_LIBRARY);
    const std::vector<HelpPanel> panels = parseHelpLibrary(std::string(bytes.begin(), bytes.end()));
    for (int number : {5001, 5002, 5012, 5013, 5019, 5022, 5030, 5031, 5032, 5040}) {
        SCOPED_TRACE(number);
        const auto it =
            std::find_if(panels.begin(), panels.end(), [number](const HelpPanel& p) { return p.number == number; });
        ASSERT_NE(it, panels.end());
        EXPECT_FALSE(it->title.empty());
        EXPECT_GT(it->text.size(), 100u);
    }
}

}  // namespace
}  // namespace kestal
