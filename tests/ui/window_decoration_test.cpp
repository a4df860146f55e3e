// What the title bar of each of the program's dialogs shows, offscreen: a close button only
// where the close command does something, and the program's icon, or the dialog's own where it
// has one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <string_view>

#include "resources/calendar_template.h"
#include "resources/event_editor_template.h"
#include "resources/reminder_templates.h"
#include "resources/scheduler_templates.h"
#include "resources/utility_templates.h"
#include "tests/uilayer/gui_support.h"
#include "uilayer/window_object.h"

namespace kestal {
namespace {

// Renders an icon at a fixed 32 by 32 so that two icons can be compared by their pixels. QIcon has
// no equality operator, while QImage's compares size and content. A null icon draws as a null
// image.
QImage drawn(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

TEST(WindowDecoration, ACloseButtonOnlyWhereClosingDoesSomethingAndTheProgramsIconOrTheDialogsOwn) {
    test::uiSession();
    const QImage programIcon = drawn(QApplication::windowIcon());
    // Without this, a missing program icon would equal any dialog's missing icon and the
    // comparisons below would prove nothing.
    ASSERT_FALSE(programIcon.isNull());
    struct Case {
        std::string_view name;
        int dialog;
        bool closeButton;
        int ownIcon;  // 0: the program's
    };
    const Case cases[] = {
        {"event editor", res::editor::kDialog, false, 0},
        {"event calendar", res::calendar::kDialog, true, 0},
        {"current events", res::current_events::kDialog, false, 0},
        {"scheduled program", res::scheduled_program::kDialog, false, res::scheduled_program::kDialog},
        {"program edit", res::program_edit::kDialog, false, 0},
        {"find", res::find::kDialog, false, 0},
        {"statistics", res::statistics::kDialog, false, 0},
        {"product information", res::product::kDialog, false, 0},
        {"date calculator", res::calculator::kDialog, false, 0},
        {"options", res::options::kDialog, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowObject dialog;
        prepareWindow(dialog, c.dialog, "Dialog", nullptr);
        bool seen = false;
        // Must be set before runWindow, which blocks in its modal loop; the body then acts on the
        // dialog from inside that loop.
        test::whenModal<QDialog>([&](QDialog* d) {
            seen = true;
            EXPECT_EQ(d->windowFlags().testFlag(Qt::WindowCloseButtonHint), c.closeButton);
            EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowTitleHint));
            const QImage shown = drawn(d->windowIcon());
            // Checks both ways: a dialog with ownIcon 0 must show the program's pixels, and the
            // scheduled program's dialog must differ from them.
            EXPECT_EQ(shown == programIcon, c.ownIcon == 0);
            if (c.ownIcon != 0) {
                EXPECT_EQ(shown, drawn(QIcon(QPixmap(res::image(c.ownIcon)))));
            }
            // Ends the modal loop with result 1, the value runWindow is expected to return below.
            dismissWindow(dialog, 1);
        });
        EXPECT_EQ(runWindow(dialog, desktopObject()), 1);
        // Catches a run in which the body was not called and none of its expectations were
        // checked.
        EXPECT_TRUE(seen);
    }
}

}  // namespace
}  // namespace kestal
