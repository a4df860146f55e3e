// The main window's commands of the "~Edit" menu and its tool-bar buttons, and those that open
// the date calculator, the statistics, the options and the product information: the main
// window hands every command here first and handles what this does not take.
#pragma once

#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/profile.h"
#include "ui/dialog_windows.h"
#include "ui/edit_commands.h"
#include "ui/message_list_user.h"
#include "uilayer/window_object.h"

namespace kestal {

class DialogCommands final : private EditDialogs {
public:
    // frame: the loaded main window; display: its message boxes.
    DialogCommands(WindowObject& frame, AppState& state, MessageDisplay& display, const MessageCatalogue& catalogue,
                   Profile& profile);

    // Runs the command of a menu item, tool-bar button or accelerator; false when it is not one
    // of these.
    bool dispatch(int id);
    // Enter or a double click on a line of the event list.
    void onListEnter() { m_commands.editFromList(); }
    // After a dialog that may have deleted an event (the current events dialog, alone or over
    // the calendar): Undelete is enabled when an event is held for it, as after a delete from the list.
    void showHeldUndelete();

private:
    void runEventEditor() override;
    void runFindDialog() override;
    // "Event ~Calendar" (Alt-C), then the main list refilled once when the calendar changed it.
    void openCalendar();

    WindowObject& m_frame;
    AppState& m_state;
    Profile& m_profile;
    const MessageCatalogue& m_catalogue;
    SystemClock m_clock;
    MainListView m_list;
    MessageListUser m_user;
    EditCommands m_commands;
};

}  // namespace kestal
