// The "Scheduled Program" dialog; see scheduled_program_dialog.h.
#include "ui/scheduled_program_dialog.h"

#include <string>

#include "core/codepage.h"
#include "core/text_field.h"
#include "resources/reminder_templates.h"
#include "scheduler/program_record.h"
#include "ui/window_form.h"

namespace kestal {

namespace ids = res::scheduled_program;

// The slot is checked against both the table's count and kMaxPrograms, the bound passed before
// indexing, so a count larger than the table cannot lead to a read past its end. With no valid
// slot the description stays empty and the field is cleared.
void ScheduledProgramDialog::fill() {
    const int slot = m_state.currentProgram;
    const ProgramTable& programs = m_state.database.programs;
    std::string description;
    if (slot >= 0 && slot < programs.programCount && slot < kMaxPrograms) {
        description = readField(decodeProgramRecord(programs.slots[size_t(slot)]).description);
    }
    // Cut before toUtf8: a cut made afterwards could split a multi-byte character.
    if (description.size() > size_t(ids::kDescriptionWidth)) {
        description.resize(size_t(ids::kDescriptionWidth));
    }
    m_form.setText(ids::kDescriptionField, toUtf8(description));
    // Halves are taken in whole pixels: a dialog 401 wide on a screen 1024 wide goes to x = 512 -
    // 200 = 312.
    const WindowRect screen = m_form.screen();
    const WindowRect dialog = m_form.geometry(DialogForm::kSelf);
    m_form.move(DialogForm::kSelf, screen.width / 2 - dialog.width / 2, screen.height / 2 - dialog.height / 2);
}

// The dismissal must come last, because boxes raised by m_startNow belong to this dialog. An empty
// m_startNow is skipped and the answer still counts as yes.
void ScheduledProgramDialog::onYes() {
    m_yes = true;
    if (m_startNow) {
        m_startNow();
    }
    m_form.dismiss(ids::kYesButton);
}

void ScheduledProgramDialog::onNo() {
    m_yes = false;
    m_form.dismiss(ids::kNoButton);
}

void ScheduledProgramDialog::onButton(int id) {
    if (id == ids::kYesButton) {
        onYes();
    } else if (id == ids::kNoButton) {
        onNo();
    }
    // Escape (the cancel command) does nothing.
}

// The form and the procedure hold references to these locals, so all three must live until
// runWindow returns. shown is called unchecked and must not be empty; its second call withdraws
// the pointer before the dialog goes out of scope.
bool runScheduledProgram(const AppState& state, const WindowObject& owner, const ConfirmedStart& startNow,
                         const std::function<void(const WindowObject*)>& shown) {
    WindowObject dialog;
    WindowForm form(dialog);
    ScheduledProgramDialog behaviour(state, form, startNow);
    prepareWindow(dialog, ids::kDialog, "Dialog", dialogProcedure(behaviour));
    shown(&dialog);
    runWindow(dialog, owner);
    shown(nullptr);
    // The answer comes from the behaviour, not from runWindow's result; m_yes starts false, so a
    // dialog that never ran counts as No.
    return behaviour.answeredYes();
}

}  // namespace kestal
