// "Find Event" (dialog 3205): takes a search text and selects the first event of the main list
// whose description holds it, letter case ignored. Pressing "~Search" again with the text as
// the dialog shows it after a search (in upper case) goes on after the last hit; a text typed
// anew starts again at the first event. An empty text is refused with the note alarm, so a
// search always has something to look for.
#pragma once

#include "shell/app_state.h"
#include "ui/dialog_form.h"

namespace kestal {

class FindDialog {
public:
    FindDialog(AppState& state, DialogForm& form, EventListView& list, ListCommandUser& user);

    // Shows the last search text after a search that found something.
    void fill();
    // "~Search": true when an event was found and the dialog closed.
    bool onSearch();
    void onCancel();
    void onButton(int id);

private:
    AppState& m_state;
    DialogForm& m_form;
    EventListView& m_list;
    ListCommandUser& m_user;
};

}  // namespace kestal
