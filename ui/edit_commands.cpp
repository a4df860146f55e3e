// The Edit menu's commands; see edit_commands.h.
#include "ui/edit_commands.h"

#include "reminders/saved_events.h"
#include "shell/settings.h"

namespace kestal {

// Carries out the Edit commands on the event table held in the shared AppState and brings the main
// list back in step afterwards. Commands that add an event ask refuseWhenFull before they write.
// Where a command sorts or removes events, the table changes first and refreshEventList follows,
// since line numbers serve as table indexes. The editor is steered through newEventFlag and
// editorMode, which are set before it runs.
EditCommands::EditCommands(AppState& state, EventListView& list, ListCommandUser& user, EditDialogs& dialogs)
    : m_state(state), m_list(list), m_user(user), m_dialogs(dialogs) {}

bool EditCommands::refuseWhenFull() {
    if (!m_state.database.events.full()) {
        return false;
    }
    m_user.reportError(kTableFullText);
    return true;
}

void EditCommands::newEvent() {
    if (refuseWhenFull()) {
        return;
    }
    // Mode 0 ties the editor to the main list, and the flag makes it ignore any selected line.
    // Clearing both afterwards keeps a later Edit from opening as a new event.
    m_state.editorMode = 0;
    m_state.newEventFlag = 1;
    m_dialogs.runEventEditor();
    m_state.newEventFlag = 0;
    m_state.editorMode = 0;
    m_list.setWaitingItemsEnabled(m_state.database.events.eventCount > 0);
    // The editor has appended the new line at the end; sorting may move the event, so the whole
    // list is refilled.
    if (m_state.listChanged != 0) {
        m_state.listChanged = 0;
        sortEvents(m_state.database.events);
        m_list.refreshEventList();
    }
}

void EditCommands::editFromButton() {
    m_state.editorMode = 0;
    if (m_list.firstSelectedLine() < 0) {
        return;
    }
    m_dialogs.runEventEditor();
}

void EditCommands::editFromList() {
    m_state.editorMode = 0;
    // Without a selection the editor turns to a new event by itself, so only then is a free slot
    // needed.
    if (m_list.firstSelectedLine() < 0 && refuseWhenFull()) {
        return;
    }
    m_dialogs.runEventEditor();
}

void EditCommands::duplicate() {
    const int line = m_list.firstSelectedLine();
    if (line < 0 || refuseWhenFull()) {
        return;
    }
    if (duplicateEvent(m_state.database.events, line) != AppendResult::Appended) {
        return;
    }
    sortEvents(m_state.database.events);
    m_state.unsavedChanges = true;
    m_list.refreshEventList();
}

void EditCommands::sort() {
    sortEvents(m_state.database.events);
    m_list.refreshEventList();
    m_list.setSelectionControlsEnabled(false);
}

void EditCommands::deleteSelected() {
    const std::vector<int> lines = m_list.selectedLines();
    if (lines.empty() || !m_user.confirmDelete()) {
        return;
    }
    ListUserReporter reporter(m_user);
    SavedEventsFile savedEvents(m_state.settings.saveRemovedData, savedEventsPath(m_state.settings), m_state.dateFormat,
                                reporter);
    removeListedEvents(m_state.database.events, lines, m_state.undelete, m_state.listChanged, savedEvents);
    m_list.setUndeleteEnabled(true);
    m_state.unsavedChanges = true;
    m_list.refreshEventList();
}

void EditCommands::undelete() {
    if (m_state.undelete.deletedEventHeld != 1) {
        return;
    }
    // The held event stays held while the table has no room for it.
    if (refuseWhenFull()) {
        return;
    }
    restoreDeletedEvent(m_state.database.events, m_state.undelete, m_state.listChanged);
    m_list.setUndeleteEnabled(false);
    m_state.undelete.deletedEventHeld = 0;
    m_state.unsavedChanges = true;
    m_list.refreshEventList();
}

void EditCommands::findNext() {
    if (m_state.search.searchText.empty()) {
        m_dialogs.runFindDialog();
        return;
    }
    const int16_t found = findInDescriptions(m_state.search, m_state.database.events, m_state.search.lastFound + 1);
    if (found < 0) {
        m_user.reportNothingFound();
        return;
    }
    m_user.alarm();
    m_list.deselectAll();
    m_list.selectLine(found);
}

}  // namespace kestal
