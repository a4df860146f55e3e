// The "Program Scheduler" window (frame 3150): the scheduled programs of the database, one line
// per program (its description, in table order), under the buttons "~Add New", "~Edit",
// "~Delete" and "~Exit Window". It runs modally over the main window; every change goes straight
// into the program table and marks the database as changed, and nothing is saved on closing.
// As the window is resized the list fills the area below the buttons, which keep their distance
// from the top.
//
// Choices of our own:
//   - With 30 programs held, "~Add New" is refused with a box of ours (kProgramTableFullText)
//     before the edit dialog opens; nothing is written.
//   - "~Edit" and "~Exit Window" share the letter E. E (and Alt+E) press neither: each press
//     moves the focus to the next enabled one of the two, and Enter or Space presses the
//     focused button, as a letter that two items of a menu share highlights one after the other.
//     So E never closes the window because "~Edit" happens to be disabled. A and D (with or
//     without Alt) press their buttons at once.
//   - "~Delete" answered No also takes the selection off the line, as Yes does by rebuilding the
//     list: the buttons are disabled after either answer, and a click on the line enables them.
//     The focus then goes to the list, not on to "~Exit Window", where Enter would close the window.
//   - The window opens centred over the main window, the edit dialog centred over this one.
#pragma once

#include <cstdint>
#include <string_view>

#include "shell/app_state.h"
#include "shell/messages.h"
#include "uilayer/window_object.h"

namespace kestal {

// The text of the box that refuses a new program when the table is full.
constexpr std::string_view kProgramTableFullText =
    "The database already holds 30 scheduled programs, as many as it can. Delete a program before adding another.";

// The distances the layout keeps, in pixels, measured when the window opens.
struct SchedulerLayout {
    int16_t buttonTop = 0;    // the window's height minus the top edge of "~Add New"
    int16_t listMarginV = 0;  // the window's height minus the list's height
    int16_t listMarginH = 0;  // the window's width minus the list's width
};

class ProgramSchedulerWindow {
public:
    // display: the boxes, owned by the main window.
    ProgramSchedulerWindow(AppState& state, MessageDisplay& display, const MessageCatalogue& catalogue);
    ~ProgramSchedulerWindow();

    // Runs the window modally over owner until it is closed; -1 when it could not be loaded.
    int run(const WindowObject& owner);

private:
    uint32_t procedure(WindowObject& self, const Message& message);
    void fill(const WindowObject& owner);
    void measureLayout();
    void layOut();
    void onCommand(int id);
    void onSelect();
    void onEdit();
    void onAddNew();
    void onDelete();
    void onExit();
    int selectedLine();
    void rebuildList();
    void setSelectionButtonsEnabled(bool enabled);

    AppState& m_state;
    MessageDisplay& m_display;
    const MessageCatalogue& m_catalogue;
    WindowObject m_frame;
    const WindowObject* m_owner = nullptr;
    SchedulerLayout m_layout;
    bool m_measured = false;
};

// Opens the window over the main window (the "~View Program List" command).
int runProgramScheduler(AppState& state, const WindowObject& mainWindow, MessageDisplay& display,
                        const MessageCatalogue& catalogue);

}  // namespace kestal
