// The demonstration database holds only events the event editor takes back as they are: each
// sample event opened in the real editor and given Ok is stored, not refused.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <string>

#include "resources/event_editor_template.h"
#include "shell/sample_database.h"
#include "tests/ui/widget_by_id.h"
#include "tests/uilayer/gui_support.h"
#include "ui/dialog_windows.h"

namespace kestal {
namespace {

TEST(SampleDatabase, EditorTakesEverySampleEventUnchanged) {
    test::uiSession();
    cancelQuit();
    for (const Date around : {Date{22, 12, 2026}, Date{29, 2, 2028}, Date{1, 1, 2030}}) {
        AppState state;
        makeSampleDatabase(state.database, 40, around);  // two rounds of every kind
        const EventTable before = state.database.events;
        FixedClock clock(around);
        for (int i = 0; i < state.database.events.eventCount; ++i) {
            SCOPED_TRACE(std::to_string(around.year) + ": " +
                         state.database.events.slots[size_t(i)].description.data());
            state.editorMode = 1;
            state.editIndex = int16_t(i);
            std::string refusal;
            bool stayedOpen = false;
            test::whenModal<QDialog>([&](QDialog* d) {
                test::byId<QAbstractButton>(d, res::editor::kOkButton)->click();
                if (d->isVisible()) {  // refused: say why and leave
                    stayedOpen = true;
                    refusal = test::byId<QLabel>(d, res::editor::kReasonLine)->text().toStdString();
                    test::byId<QAbstractButton>(d, res::editor::kCancelButton)->click();
                }
            });
            runEventEditor(state, desktopObject(), nullptr, clock);
            EXPECT_FALSE(stayedOpen) << refusal;
            EXPECT_EQ(state.database.events.eventCount, before.eventCount);
        }
    }
}

}  // namespace
}  // namespace kestal
