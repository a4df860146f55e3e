// The "Program Scheduler" window; see program_scheduler.h.
#include "ui/program_scheduler.h"

#include <algorithm>

#include "core/codepage.h"
#include "core/text_field.h"
#include "resources/scheduler_templates.h"
#include "scheduler/program_table.h"
#include "ui/program_edit.h"

namespace kestal {

using namespace res::scheduler;

namespace {
// Shows the program table as a list and runs the add, edit and delete commands on it. A list line
// and a table slot share the same number, so the selected line is passed straight to the edit
// dialog or the delete, and the list is rebuilt from the table after a change. Loading fills the
// list and measures the margins, which later size messages use to lay out the window again. Edits
// are stored by the dialog itself, while a delete is made here and marks the database unsaved.
constexpr int kButtons[] = {kAddButton, kEditButton, kDeleteButton, kExitButton};
}  // namespace

ProgramSchedulerWindow::ProgramSchedulerWindow(AppState& state, MessageDisplay& display,
                                               const MessageCatalogue& catalogue)
    : m_state(state), m_display(display), m_catalogue(catalogue) {
    // The procedure captures this object's address, so the object must stay in place while the
    // frame exists; the destructor destroys the frame before the members go.
    prepareWindow(m_frame, kWindow, "Frame",
                  [this](WindowObject& self, const Message& message) { return procedure(self, message); });
}

ProgramSchedulerWindow::~ProgramSchedulerWindow() {
    destroyWindow(m_frame);
}

int ProgramSchedulerWindow::run(const WindowObject& owner) {
    // The owner must be set before the window runs, because the load message dereferences it.
    // Clearing the measured flag makes size messages that arrive before the load do nothing,
    // rather than lay out with margins not yet taken.
    m_owner = &owner;
    m_measured = false;
    return runWindow(m_frame, owner);
}

uint32_t ProgramSchedulerWindow::procedure(WindowObject& self, const Message& message) {
    switch (message.msg) {
        case WM_GUIWINDOWLOADED:
            fill(*m_owner);
            return 0;
        case WM_SIZE:
            layOut();
            return 0;
        case WM_COMMAND:
            onCommand(paramLow(message.mp1));
            return 0;
        case WM_CONTROL:
            // The low half of the first parameter names the control and the high half tells what
            // happened to it.
            if (paramLow(message.mp1) == kProgramList) {
                if (paramHigh(message.mp1) == kListSelect) {
                    onSelect();
                } else if (paramHigh(message.mp1) == kListEnter) {
                    onEdit();
                }
            }
            return 0;
        case WM_CLOSE:
            onExit();
            return 0;
        default:
            return defaultProcedure(self, message);
    }
}

void ProgramSchedulerWindow::fill(const WindowObject& owner) {
    rebuildList();
    measureLayout();
    // No line is selected in a freshly filled list, so Edit and Delete start disabled.
    setSelectionButtonsEnabled(false);
    centreOver(m_frame, owner);
}

void ProgramSchedulerWindow::measureLayout() {
    const int height = getProperty(m_frame, prop::kHeight);
    const int width = getProperty(m_frame, prop::kWidth);
    const WindowObject add = control(m_frame, kAddButton, "Push Button");
    const WindowObject list = control(m_frame, kProgramList, "Listbox");
    // Vertical positions count from the bottom edge, so this is the distance from the window's top
    // down to the button's top. At height 300, a button at 10 and 30 high gives 300 - 40 = 260; at
    // height 400 the layout then puts it at 400 - 260 - 30 = 110.
    m_layout.buttonTop = int16_t(height - (getProperty(add, prop::kY) + getProperty(add, prop::kHeight)));
    m_layout.listMarginV = int16_t(height - getProperty(list, prop::kHeight));
    m_layout.listMarginH = int16_t(width - getProperty(list, prop::kWidth));
    m_measured = true;
}

void ProgramSchedulerWindow::layOut() {
    if (!m_measured || !m_frame.window) {
        return;
    }
    const int height = getProperty(m_frame, prop::kHeight);
    const int width = getProperty(m_frame, prop::kWidth);
    // A window made smaller than its margins leaves the list empty, not of a negative size.
    const WindowObject list = control(m_frame, kProgramList, "Listbox");
    setProperty(list, prop::kHeight, int16_t(std::max(0, height - m_layout.listMarginV)));
    setProperty(list, prop::kWidth, int16_t(std::max(0, width - m_layout.listMarginH)));
    // The buttons share the distance measured on the Add button, so their tops line up even where
    // their heights differ.
    for (int id : kButtons) {
        const WindowObject button = control(m_frame, id, "Push Button");
        setProperty(button, prop::kY, int16_t(height - m_layout.buttonTop - getProperty(button, prop::kHeight)));
    }
}

void ProgramSchedulerWindow::onCommand(int id) {
    switch (id) {
        case kAddButton:
            onAddNew();
            break;
        case kEditButton:
            onEdit();
            break;
        case kDeleteButton:
            onDelete();
            break;
        case kExitButton:
            onExit();
            break;
        default:
            break;
    }
}

int ProgramSchedulerWindow::selectedLine() {
    return nextSelected(control(m_frame, kProgramList, "Listbox"), -1);
}

void ProgramSchedulerWindow::onSelect() {
    // A selection notice that finds no selected line leaves the buttons as they are.
    if (selectedLine() >= 0) {
        setSelectionButtonsEnabled(true);
    }
}

void ProgramSchedulerWindow::onEdit() {
    const int line = selectedLine();
    if (line < 0) {
        return;
    }
    // A negative result means the dialog stored nothing, so the list still matches the table and
    // keeps its selection.
    if (runProgramEdit(m_state, m_frame, line) >= 0) {
        rebuildList();
    }
}

void ProgramSchedulerWindow::onAddNew() {
    // A full table is reported before the dialog opens, so the user doesn't fill in a program that
    // could not be stored.
    if (m_state.database.programs.full()) {
        BoxReporter(m_display).error(kProgramTableFullText);
        return;
    }
    if (runProgramEdit(m_state, m_frame, kNewProgram) >= 0) {
        rebuildList();
    }
    if (m_state.database.programs.programCount > 0) {
        setSelectionButtonsEnabled(true);
    }
}

void ProgramSchedulerWindow::onDelete() {
    const int line = selectedLine();
    if (line < 0) {
        return;
    }
    // The delete runs only after a Yes. A declined question and a delete that fails both take the
    // other branch, where the table is not marked as changed.
    if (showMessage(m_display, m_catalogue, kMsgDeleteProgram) == Answer::Yes &&
        deleteProgram(m_state.database.programs, line)) {
        m_state.unsavedChanges = true;
        rebuildList();
    } else {
        // The line loses its selection with the buttons, so that a click on it selects it again.
        selectItem(control(m_frame, kProgramList, "Listbox"), line, false);
    }
    setSelectionButtonsEnabled(false);
    // The focus leaves the disabled "~Delete" for the list, not for the next button, "~Exit Window".
    setFocus(control(m_frame, kProgramList, "Listbox"));
}

void ProgramSchedulerWindow::onExit() {
    dismissWindow(m_frame, 0);
}

void ProgramSchedulerWindow::rebuildList() {
    const WindowObject list = control(m_frame, kProgramList, "Listbox");
    deleteAllItems(list);
    const ProgramTable& table = m_state.database.programs;
    // Slots are added in order from 0 without skipping one, which keeps line i equal to slot i for
    // the edit and delete commands.
    for (int i = 0; i < table.programCount; ++i) {
        const ProgramRecord record = decodeProgramRecord(table.slots[size_t(i)]);
        insertItem(list, -1, toUtf8(readField(record.description)));
    }
}

void ProgramSchedulerWindow::setSelectionButtonsEnabled(bool enabled) {
    for (int id : {kEditButton, kDeleteButton}) {
        setProperty(control(m_frame, id, "Push Button"), prop::kEnabled, enabled);
    }
}

int runProgramScheduler(AppState& state, const WindowObject& mainWindow, MessageDisplay& display,
                        const MessageCatalogue& catalogue) {
    // The window lives only for this call, and its state, display and catalogue references need to
    // last no longer than that.
    ProgramSchedulerWindow window(state, display, catalogue);
    return window.run(mainWindow);
}

}  // namespace kestal
