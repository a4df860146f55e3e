// The Find Event dialog; see find_dialog.h.
#include "ui/find_dialog.h"

#include <string>

#include "core/list_operations.h"
#include "core/text_field.h"
#include "resources/utility_templates.h"

namespace kestal {

using namespace res::find;

FindDialog::FindDialog(AppState& state, DialogForm& form, EventListView& list, ListCommandUser& user)
    : m_state(state), m_form(form), m_list(list), m_user(user) {}

void FindDialog::fill() {
    // Putting the held text back unchanged lets the comparison in onSearch find it equal, so the
    // search resumes.
    if (m_state.search.lastFound != -1) {
        m_form.setText(kTextField, m_state.search.searchText);
    }
    m_form.setFocus(kTextField);
}

bool FindDialog::onSearch() {
    // Trimmed first, so an entry of nothing but blanks is refused as empty.
    const std::string text(trimBlanks(m_form.text(kTextField)));
    if (text.empty()) {
        m_form.alarm();
        m_form.setFocus(kTextField);
        return false;
    }
    // With lastFound at 4 the search resumes at event 5; at -1 it begins at 0.
    int start = m_state.search.lastFound + 1;
    // The held text is in upper case after a search, so a text typed in lower case is new.
    if (text != m_state.search.searchText) {
        m_state.search.searchText = text;
        start = 0;
    }
    const int16_t found = findInDescriptions(m_state.search, m_state.database.events, start);
    if (found < 0) {
        m_user.reportNothingFound();
        return false;
    }
    m_user.alarm();
    m_list.deselectAll();
    // The event's index serves as the line number, since the main list shows one line per event in
    // table order.
    m_list.selectLine(found);
    m_form.dismiss(1);
    return true;
}

void FindDialog::onCancel() {
    // The search state stays untouched, so a later search can still resume.
    m_form.dismiss(0);
}

void FindDialog::onButton(int id) {
    if (id == kSearchButton) {
        onSearch();
    } else if (id == kCancelButton) {
        onCancel();
    }
}

}  // namespace kestal
