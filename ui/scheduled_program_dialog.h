// The "Scheduled Program" dialog (template 3164): the boot check's question about a due program
// whose start may be postponed. It names the program's description in red, offers "~Yes" and
// "~No" (neither is the default), sits in the middle of the screen and is left only through its
// two buttons. On "~Yes" the start is made while the dialog is still shown, so that message 3 for
// a failed start belongs to it.
#pragma once

#include <functional>

#include "scheduler/program_pass.h"
#include "shell/app_state.h"
#include "ui/dialog_form.h"
#include "uilayer/window_object.h"

namespace kestal {

class ScheduledProgramDialog {
public:
    // startNow is made on "~Yes", before the dialog closes.
    ScheduledProgramDialog(const AppState& state, DialogForm& form, ConfirmedStart startNow)
        : m_state(state), m_form(form), m_startNow(std::move(startNow)) {}

    // Shows the description of the program at state.currentProgram (up to 40 characters) and
    // centres the dialog.
    void fill();
    void onYes();
    void onNo();
    void onButton(int id);

    bool answeredYes() const { return m_yes; }

private:
    const AppState& m_state;
    DialogForm& m_form;
    ConfirmedStart m_startNow;
    bool m_yes = false;
};

// Asks about the program at state.currentProgram, modally, owned by `owner`; true for "~Yes".
// `shown` is told the dialog's window while it is open (for boxes that must belong to it).
bool runScheduledProgram(const AppState& state, const WindowObject& owner, const ConfirmedStart& startNow,
                         const std::function<void(const WindowObject*)>& shown);

}  // namespace kestal
