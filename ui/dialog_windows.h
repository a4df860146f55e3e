// Each dialog of the Edit, Utilities, Options and Help menus run as a real modal window over
// its owner, and the main window's event list as the Edit commands see it. A dialog that
// cannot be loaded returns -1, and its opener goes on as if it had been cancelled.
#pragma once

#include <string_view>
#include <vector>

#include "core/dates.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/profile.h"
#include "ui/dialog_form.h"
#include "uilayer/window_object.h"

namespace kestal {

// The event editor; mainList is the main window's list when editorMode is 0, else nullptr.
// Whichever way it closes, newEventFlag and editorMode are 0 afterwards.
int runEventEditor(AppState& state, const WindowObject& owner, EventListView* mainList, const Clock& clock);
// The event calendar, owned by owner; its boxes, the current events dialog and the editor are
// owned by the calendar. Afterwards listChanged is set when the event table changed while the
// calendar was open, and selectedDate is 0, 0, 0.
int runEventCalendar(AppState& state, const WindowObject& owner, const MessageCatalogue& catalogue, const Clock& clock);
int runFindEvent(AppState& state, const WindowObject& owner, EventListView& list, ListCommandUser& user);
int runStatistics(const AppState& state, const WindowObject& owner);
// Owned by the desktop, centred on the screen.
int runProductInfo();
int runDateCalculator(const AppState& state, const WindowObject& owner);
int runOptions(AppState& state, const WindowObject& owner, Profile& profile);

// The event list (3001), the record count (3005) and the controls that follow the list, in the
// main window.
class MainListView final : public EventListView {
public:
    MainListView(WindowObject& mainWindow, const AppState& state) : m_main(mainWindow), m_state(state) {}

    int firstSelectedLine() const override;
    std::vector<int> selectedLines() const override;
    void deselectAll() override;
    void selectLine(int line) override;
    void appendLine(std::string_view text) override;
    void replaceLine(int line, std::string_view text) override;
    void showRecordCount(int count) override;
    void refreshEventList() override;
    void setSelectionControlsEnabled(bool enabled) override;
    void setUndeleteEnabled(bool enabled) override;
    void setWaitingItemsEnabled(bool enabled) override;

private:
    WindowObject list() const;
    void enableButton(int id, bool enabled);
    void enableMenuItem(int id, bool enabled);

    WindowObject& m_main;
    const AppState& m_state;
};

}  // namespace kestal
