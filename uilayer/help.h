// The help instance: one help window titled with the application's title, showing numbered
// panels of the help library and its contents. Help asked for in a window shows the panel the
// help table gives the focused control (or the open menu's item), else the window's own panel.
// Without a help instance every help request does nothing.
#pragma once

#include <string>

namespace kestal {

// Reads the library and makes the help instance; false (and no help) when it cannot be read
// or holds no panel.
bool createHelpInstance(const std::string& libraryPath, int helpTable = 4000);
void destroyHelpInstance();
bool hasHelpInstance();

// Shows a panel; a number the library lacks shows nothing.
void showHelpPanel(int panel);
void showHelpContents();

// The panel the help table gives a window or one of its controls; 0 for none.
int helpPanelFor(int window, int control);
// The panel on show, 0 when the help window is hidden (for tests).
int shownHelpPanel();

}  // namespace kestal
