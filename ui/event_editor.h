// The event editor (dialog 3028): the one place where every field of an event is entered. It
// serves three openers, told apart by the steering values in AppState: the main window
// (editorMode 0: a new event, or the first selected line of the main list), the current-events
// dialog (editorMode 1: the event editIndex) and the calendar (editorMode 2: a new event on
// selectedDate). It fills its controls, keeps the type buttons consistent with the period,
// checks the entries on "~Ok", stores them and keeps the main list in step. A rejected entry
// is answered with the note alarm and the focus on the field to correct; the editor never
// shows a box.
#pragma once

#include <string_view>

#include "core/dates.h"
#include "shell/app_state.h"
#include "ui/dialog_form.h"

namespace kestal {

class EventEditor {
public:
    // mainList: the main window's list in editorMode 0, else nullptr.
    EventEditor(AppState& state, DialogForm& form, EventListView* mainList, const Clock& clock);

    // Once the dialog is loaded: chooses the event and fills the controls from it.
    void fill();

    // A click on a period button (3038 to 3043): the anniversary types fit only a yearly
    // event, the appointment types only one that is not yearly.
    void onPeriodClicked(int id);

    // The text of the interval (3044) or the custom type (3057) changed: its button is checked.
    void onOptionFieldChanged(int id);

    // The text of a day, month, hour or minute field changed: with its two characters typed,
    // the focus passes on to the next field.
    void onShortFieldChanged(int id);

    // "~Ok": checks the entries in order and, when all pass, stores the event and closes the
    // dialog. Returns false (alarm, focus moved, nothing stored) when an entry is refused.
    bool onOk();

    // "~Cancel": closes the dialog; nothing is stored and no flag changes.
    void onCancel();

    // Routes a button click or a text change of the dialog to the methods above.
    void onButton(int id);
    void onTextChanged(int id);

private:
    int dayField() const;
    int monthField() const;
    // The slot "~Ok" stores into, or -1 when there is none to store into.
    int targetSlot() const;
    // The control to correct, or 0 when every entry passes. May change the year and the
    // period buttons, as the defaults of a once-off event and an empty interval do.
    // The field a refused Ok moves the focus to (0: none refused) and why, as the line beside
    // the buttons says it.
    struct Refusal {
        int field = 0;
        std::string_view reason;
    };
    Refusal refusedEntry();
    std::string_view yearReason() const;
    void store(EventRecord& event) const;
    void finish(int result);

    AppState& m_state;
    DialogForm& m_form;
    EventListView* m_mainList;
    const Clock& m_clock;
};

}  // namespace kestal
