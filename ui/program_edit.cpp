// The "Program Edit" dialog; see program_edit.h.
#include "ui/program_edit.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/codepage.h"
#include "core/text_field.h"
#include "resources/scheduler_templates.h"
#include "scheduler/program_table.h"
#include "ui/entry_number.h"
#include "ui/window_form.h"

namespace kestal {

using namespace res::program_edit;

namespace {

// The "Run Mode:" lines; line i is run mode i.
constexpr std::array<std::string_view, 5> kRunModeTexts = {"Auto Config", "PM-Asynchronous", "PM-Background",
                                                           "VIO-FullScreen", "VIO-Windowed"};

}  // namespace

// Runs a modal form over one slot of the program table. The entries are filled from the slot's
// record, or left as loaded for a new program, and go back to the table only when Ok has passed
// its checks in order. The outcome travels through the stored slot number rather than the window's
// result, so a caller learns from one value both whether something was stored and where. The
// centring helper at the end also serves the scheduler window.
ProgramEditDialog::ProgramEditDialog(AppState& state, WindowObject& dialog, const WindowObject& owner, int slot)
    : m_state(state), m_dialog(dialog), m_owner(owner), m_slot(slot) {}

std::string ProgramEditDialog::text(int id) const {
    return getText(control(m_dialog, id, "Entry Field"));
}

void ProgramEditDialog::fill() {
    centreOver(m_dialog, m_owner);
    const WindowObject runModes = control(m_dialog, kRunModeList, "Combobox");
    for (std::string_view mode : kRunModeTexts) {
        insertItem(runModes, -1, mode);
    }
    selectItem(runModes, 0);
    if (m_slot == kNewProgram) {
        return;
    }
    const ProgramRecord record = decodeProgramRecord(m_state.database.programs.slots[size_t(m_slot)]);
    setText(control(m_dialog, kDescriptionField, "Entry Field"), toUtf8(readField(record.description)));
    setText(control(m_dialog, kFileNameField, "Entry Field"), toUtf8(readField(record.fileName)));
    setText(control(m_dialog, kParametersField, "Entry Field"), toUtf8(readField(record.parameters)));
    setText(control(m_dialog, kCyclePeriodField, "Entry Field"), std::to_string(record.cyclePeriod));
    setProperty(control(m_dialog, kPostponeBox, "Checkbox"), prop::kCheckState, record.postponeOption == 1);
    // Codes 0 to 4 have a line. A code of 7 makes the call selectItem(runModes, -1, false), which
    // takes back the default line chosen above.
    const bool listed = record.runMode >= 0 && record.runMode < int(kRunModeTexts.size());
    selectItem(runModes, listed ? record.runMode : -1, listed);
}

bool ProgramEditDialog::refuse(int id) {
    alarm(1);
    setFocus(control(m_dialog, id, "Entry Field"));
    return false;
}

bool ProgramEditDialog::onOk() {
    ProgramEntry entry;
    entry.description = text(kDescriptionField);
    if (entry.description.empty()) {
        return refuse(kDescriptionField);
    }
    entry.fileName = text(kFileNameField);
    if (entry.fileName.empty()) {
        return refuse(kFileNameField);
    }
    entry.cyclePeriod = readEntryInteger(text(kCyclePeriodField));
    if (entry.cyclePeriod < 1) {
        return refuse(kCyclePeriodField);
    }
    entry.parameters = text(kParametersField);
    entry.postpone = getProperty(control(m_dialog, kPostponeBox, "Checkbox"), prop::kCheckState) == 1;
    const int line = nextSelected(control(m_dialog, kRunModeList, "Combobox"), -1);
    ProgramTable& table = m_state.database.programs;
    entry.runMode = line >= 0               ? int16_t(line)
                    : m_slot != kNewProgram ? decodeProgramRecord(table.slots[size_t(m_slot)]).runMode
                                            : int16_t(0);
    // A failed store leaves a negative slot here, so the caller still sees that nothing was
    // stored.
    m_storedSlot = storeProgram(table, m_slot, entry);
    if (m_storedSlot < 0) {
        return refuse(kDescriptionField);  // the table is full: the scheduler refuses before this
    }
    m_state.unsavedChanges = true;
    dismissWindow(m_dialog, kDidOk);
    return true;
}

void ProgramEditDialog::onButton(int id) {
    if (id == kOkButton) {
        onOk();
    } else if (id == kCancelButton) {
        dismissWindow(m_dialog, kDidCancel);
    }
    // Escape reaches here as the cancel command (2), which no button of this dialog has.
}

int runProgramEdit(AppState& state, const WindowObject& owner, int slot) {
    // The dialog object keeps a reference to this window, so the window is declared first and
    // destroyed last.
    WindowObject dialog;
    ProgramEditDialog edit(state, dialog, owner, slot);
    prepareWindow(dialog, kDialog, "Dialog", dialogProcedure(edit));
    runWindow(dialog, owner);
    return edit.storedSlot();
}

void centreOver(const WindowObject& window, const WindowObject& over) {
    const int width = getProperty(window, prop::kWidth);
    const int height = getProperty(window, prop::kHeight);
    const int screenWidth = systemValue(SV_CXSCREEN);
    const int screenHeight = systemValue(SV_CYSCREEN);
    const int x = getProperty(over, prop::kX) + (getProperty(over, prop::kWidth) - width) / 2;
    const int y = getProperty(over, prop::kY) + (getProperty(over, prop::kHeight) - height) / 2;
    // With the owner at 100 and 600 wide, a window 400 wide goes to 100 + (600 - 400) / 2 = 200.
    // The inner max keeps the upper bound at 0 when the window is larger than the screen, because
    // std::clamp needs bounds in ascending order.
    setProperty(window, prop::kX, int16_t(std::clamp(x, 0, std::max(0, screenWidth - width))));
    setProperty(window, prop::kY, int16_t(std::clamp(y, 0, std::max(0, screenHeight - height))));
}

}  // namespace kestal
