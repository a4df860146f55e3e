// The main window's title as a window list shows it: the open database's file name, a "*" while
// it has unsaved changes, then the program's title, "events.CAL* - Vortane Kestal 1.05". A
// database not yet named (after New) shows the program's title alone, with the mark.
#pragma once

#include <string>

#include "shell/app_state.h"

namespace kestal {

// What the title shows of the state; one line of text. Add further marks here.
struct TitleParts {
    std::string databaseName;  // the file name without its folder; empty when none is named
    bool unsaved = false;
};

TitleParts titlePartsOf(const AppState& state);
std::string composeMainWindowTitle(const TitleParts& parts);

inline std::string mainWindowTitle(const AppState& state) {
    return composeMainWindowTitle(titlePartsOf(state));
}

}  // namespace kestal
