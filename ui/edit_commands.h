// The commands of the "~Edit" menu and the tool bar on the main event list: New event, Edit,
// Duplicate, Sort, Delete, Undelete and Find next. Each brings the list back in step with the
// event table (line i shows event i). The dialogs they open and the boxes they show are the
// main window's; the commands reach them through the small interfaces below.
//
// Choices of our own:
//   - With 500 events held, New event (and Edit with no line selected, which makes a new event),
//     Duplicate and Undelete are refused with a box of ours (kTableFullText) before anything
//     is written; an event held for undelete stays held.
//   - Find next opens the Find dialog when there is no search text to go on with (before the
//     first search); otherwise it searches on after the last hit, or from the first event after
//     a search that found nothing. A hit on the first event therefore goes on from the second.
#pragma once

#include "core/list_operations.h"
#include "shell/app_state.h"
#include "ui/dialog_form.h"

namespace kestal {

// Opens the dialogs the commands need, modally, owned by the main window.
class EditDialogs {
public:
    virtual ~EditDialogs() = default;
    // The event editor, with the steering values the command has set.
    virtual void runEventEditor() = 0;
    virtual void runFindDialog() = 0;
};

class EditCommands {
public:
    EditCommands(AppState& state, EventListView& list, ListCommandUser& user, EditDialogs& dialogs);

    // "~New Event" (Alt-N) and tool-bar button 3010.
    void newEvent();
    // Tool-bar button 3009: nothing without a selected line.
    void editFromButton();
    // Enter or a double click on the list: with no line selected the editor makes a new event.
    void editFromList();
    void duplicate();
    void sort();
    // Asks message 1 first; removes the selected lines' events, each through removeEvent.
    void deleteSelected();
    void undelete();
    void findNext();

private:
    bool refuseWhenFull();
    void runEditor();

    AppState& m_state;
    EventListView& m_list;
    ListCommandUser& m_user;
    EditDialogs& m_dialogs;
};

}  // namespace kestal
