// The main window's title; see main_window_title.h.
#include "ui/main_window_title.h"

#include "shell/messages.h"
#include "shell/settings.h"

namespace kestal {

// Reduces the state to a file name and an unsaved flag, then joins the two into one line, so the
// wording never reads the state itself. An untitled, empty or unknown location leaves the name
// empty.
TitleParts titlePartsOf(const AppState& state) {
    TitleParts parts;
    const std::string& location = state.settings.dataLocation;
    if (state.untitledDatabase != 1 && !location.empty() && location != kUnknownDatabase) {
        const auto slash = location.find_last_of('/');
        parts.databaseName = slash == std::string::npos ? location : location.substr(slash + 1);
    }
    parts.unsaved = state.unsavedChanges;
    return parts;
}

std::string composeMainWindowTitle(const TitleParts& parts) {
    const std::string mark = parts.unsaved ? "*" : "";
    // Without a name the mark goes in front of the title.
    if (parts.databaseName.empty()) {
        return mark + std::string(kApplicationTitle);
    }
    return parts.databaseName + mark + " - " + std::string(kApplicationTitle);
}

}  // namespace kestal
