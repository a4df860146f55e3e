// The seam between the kestal program and its windows. The windows (the UI layer with the
// windowing library, and every window of ui/) are built into a module of their own that the
// program loads only when it has something to show, so that a boot start on a day whose check
// has already run, or one without a display, never loads the windowing library at all.
//
// Both sides are built from the same sources with the same compiler and standard library; the
// module keeps its own copy of the libraries below the windows and works on the program's
// AppState, profile and catalogue through references.
#pragma once

#include <optional>
#include <string_view>

#include "core/dates.h"
#include "shell/app_state.h"
#include "shell/boot_start.h"
#include "shell/messages.h"
#include "shell/profile.h"
#include "shell/startup.h"

namespace kestal {

class WindowsModule {
public:
    // Starts the UI layer and the help instance; false, with nothing started, when the display
    // cannot be reached. Called once.
    virtual bool open(int& argc, char** argv) = 0;
    // The boot start's windows (after open() said yes); lives as long as the module.
    virtual BootStartUser& bootUser(const MessageCatalogue& catalogue, const Clock& clock) = 0;
    // The interactive start from the start-up sequence to the main window's end; the exit code.
    virtual int runInteractive(AppState& state, std::optional<std::string_view> firstArgument, Profile& profile,
                               const MessageCatalogue& catalogue, const Clock& clock,
                               const StartupServices& services) = 0;
    // Ends the help instance and the UI layer; called before the program returns.
    virtual void close() = 0;

protected:
    ~WindowsModule() = default;
};

// The module's one entry point, found by this name.
constexpr const char* kWindowsModuleEntry = "kestalWindowsModule";
using WindowsModuleEntry = WindowsModule* (*)();

// The module's file name, looked for beside the program and in its library folder.
constexpr const char* kWindowsModuleFile = "kestal-windows.so";

}  // namespace kestal
