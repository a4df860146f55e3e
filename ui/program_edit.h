// The "Program Edit" dialog (3137): one scheduled program's description, program file,
// parameters, run mode, cycle period and postpone option, for a new program or one of the table.
// "~Ok" checks in order that the description and the file name are not empty and that the cycle
// period reads as at least 1; the first entry refused sounds the note alarm and gets the focus,
// and nothing is stored. Escape and the close command do nothing: the dialog is left through its
// buttons only.
//
// A run mode the drop-down does not list (only a damaged file holds one) shows no line; "~Ok"
// then keeps the program's own code unless the user picks a line.
#pragma once

#include "shell/app_state.h"
#include "uilayer/window_object.h"

namespace kestal {

// The slot that asks the dialog for a new program, stored after the table's last one.
constexpr int kNewProgram = -1;

class ProgramEditDialog {
public:
    // slot: the program edited, or kNewProgram. dialog: the window the dialog is loaded into;
    // owner: the window it is centred over.
    ProgramEditDialog(AppState& state, WindowObject& dialog, const WindowObject& owner, int slot);

    void fill();
    // Stores the program and closes the dialog; false when an entry is refused.
    bool onOk();
    void onButton(int id);

    // The slot the program went into, or -1 while nothing is stored.
    int storedSlot() const { return m_storedSlot; }

private:
    std::string text(int id) const;
    bool refuse(int id);

    AppState& m_state;
    WindowObject& m_dialog;
    const WindowObject& m_owner;
    int m_slot;
    int m_storedSlot = -1;
};

// Runs the dialog modally over owner (the scheduler window). The slot the program was stored
// in, or -1 when nothing was stored (Cancel, or the dialog could not be loaded).
int runProgramEdit(AppState& state, const WindowObject& owner, int slot);

// Moves window so that it lies centred over `over`, inside the screen.
void centreOver(const WindowObject& window, const WindowObject& over);

}  // namespace kestal
