// The Edit menu's and the small dialogs' commands of the main window; see dialog_commands.h.
#include "ui/dialog_commands.h"

#include "ui/main_window_ids.h"

namespace kestal {

using namespace main_ids;

// m_commands takes m_list, m_user and this object as its EditDialogs, so the class must declare it
// after those two members: members are built in order of declaration, not in the order written
// here.
DialogCommands::DialogCommands(WindowObject& frame, AppState& state, MessageDisplay& display,
                               const MessageCatalogue& catalogue, Profile& profile)
    : m_frame(frame),
      m_state(state),
      m_profile(profile),
      m_catalogue(catalogue),
      m_list(frame, state),
      m_user(display, catalogue, [] { alarm(1); }),
      m_commands(state, m_list, m_user, *this) {}

void DialogCommands::runEventEditor() {
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    kestal::runEventEditor(m_state, m_frame, &m_list, m_clock);
}

void DialogCommands::runFindDialog() {
    runFindEvent(m_state, m_frame, m_list, m_user);
}

void DialogCommands::openCalendar() {
    runEventCalendar(m_state, m_frame, m_catalogue, m_clock);
    // The calendar and the dialogs over it have no access to the main list, so their changes are
    // gathered in listChanged and shown here in one refill. Clearing the flag afterwards keeps a
    // later visit without changes from refilling the list.
    if (m_state.listChanged != 0) {
        m_state.unsavedChanges = true;
        m_state.listChanged = 0;
        m_state.editorMode = 0;
        m_list.refreshEventList();
        m_list.setWaitingItemsEnabled(m_state.database.events.eventCount > 0);
    }
    // Outside the condition, so Undelete follows the held event even when listChanged is 0.
    showHeldUndelete();
}

// Only ever enables: with no event held, the controls keep the state they had.
void DialogCommands::showHeldUndelete() {
    if (m_state.undelete.deletedEventHeld == 1) {
        m_list.setUndeleteEnabled(true);
    }
}

// True means that the identifier belongs here, not that the command changed something: a search
// without a match or a cancelled dialog also returns true. Menu items and their buttons share one
// case, so both run the same code.
bool DialogCommands::dispatch(int id) {
    switch (id) {
        case kNewEventItem:
        case kNewEventButton:
            m_commands.newEvent();
            return true;
        case kEditButton:
            m_commands.editFromButton();
            return true;
        case kDuplicateItem:
        case kDuplicateButton:
            m_commands.duplicate();
            return true;
        case kSortItem:
        case kSortButton:
            m_commands.sort();
            return true;
        case kDeleteItem:
        case kDeleteButton:
            m_commands.deleteSelected();
            return true;
        case kUndeleteItem:
        case kUndeleteButton:
            m_commands.undelete();
            return true;
        case kFindItem:
        case kFindButton:
            runFindDialog();
            return true;
        case kFindNextItem:
            m_commands.findNext();
            return true;
        case kCalendarItem:
            openCalendar();
            return true;
        case kDateCalculatorItem:
            runDateCalculator(m_state, m_frame);
            return true;
        case kStatisticsItem:
            runStatistics(m_state, m_frame);
            return true;
        case kMainSettingsItem:
            runOptions(m_state, m_frame, m_profile);
            return true;
        case kProductInformationItem:
            runProductInfo();
            return true;
        default:
            return false;
    }
}

}  // namespace kestal
