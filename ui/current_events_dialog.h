// The "Current Events" dialog (template 3077): where reminders are read. It shows the waiting
// list one entry at a time as the four reminder lines, with "Event n of m", buttons to step
// through the entries, and Edit and Delete for the event shown; after either it rebuilds the
// list itself. A full list says beside "Event n of m" how many more are waiting than it shows. The opener has filled
// state.waiting; the dialog keeps nothing of its own beyond state.currentEntry. It is left only by "~Ok" or when the
// list becomes empty: Escape and the close command do nothing.
#pragma once

#include <functional>

#include "core/dates.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "ui/dialog_form.h"
#include "uilayer/window_object.h"

namespace kestal {

// Runs the dialog modally over state.waiting, owned by `owner` (the main window object, also
// one that is never shown, or the calendar), and returns when it is closed. With
// state.waiting.count at 0 or below it returns at once and shows nothing. Its message boxes
// and the event editor it opens belong to the dialog. Afterwards the opener looks at
// state.listChanged.
void runCurrentEvents(AppState& state, const WindowObject& owner, const MessageCatalogue& catalogue,
                      const Clock& clock);

// The dialog's behaviour over its controls.
class CurrentEventsDialog {
public:
    // runEditor opens the event editor modally, owned by this dialog, with the steering values
    // already set (editorMode 1, editIndex); user's boxes belong to this dialog too.
    CurrentEventsDialog(AppState& state, DialogForm& form, ListCommandUser& user, std::function<void()> runEditor,
                        const Clock& clock);

    // The start: closes at once with no entries, else shows entry 0, sets the title from
    // selectedDate (today when any part is 0), places the focus and centres the dialog.
    void fill();
    // The next-entry button (3079) and the previous-entry button (3078): at either end the
    // note alarm sounds instead.
    void onNext();
    void onPrevious();
    // "~Ok": the count goes back to 0 and the dialog closes.
    void onOk();
    // "Edit": the editor on the shown event, then the list rebuilt for selectedDate only.
    void onEdit();
    // "Delete": message 1; on OK the event is removed (and kept in the saved-events file when
    // that is switched on); on either answer the list is rebuilt with warning windows.
    void onDelete();
    void onButton(int id);

private:
    void showEntry();
    void showPosition();
    void ensureSelectedDate();
    // Rebuilds the list for selectedDate; closes the dialog when it is empty, else shows entry 0.
    void rebuild(int dayOnly);
    // The shown entry's event, or -1 when it names none (the table changed under the list).
    int shownEvent() const;

    AppState& m_state;
    DialogForm& m_form;
    ListCommandUser& m_user;
    std::function<void()> m_runEditor;
    const Clock& m_clock;
};

}  // namespace kestal
