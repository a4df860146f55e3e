// The windows module: the UI layer and the program's windows behind the seam of
// windows_module.h.
#include "app/windows_module.h"

#include "shell/program_files.h"
#include "ui/boot_user.h"
#include "ui/main_window.h"
#include "ui/window_user.h"
#include "uilayer/help.h"
#include "uilayer/session.h"

namespace kestal {
namespace {

// Keeps the windowing session, the help and the boot-start dialogs behind the one object that the
// entry function hands out. open() has to succeed before bootUser() or runInteractive() is used,
// and close() takes down what open() and bootUser() built.
class Windows final : public WindowsModule {
public:
    bool open(int& argc, char** argv) override {
        if (!displayReachable()) {
            return false;
        }
        m_session.emplace(argc, argv, kApplicationName, kApplicationTitle);
        // Without a help library the program runs without help.
        createHelpInstance(programDataFile(std::string(kApplicationName) + ".hlp"));
        return true;
    }

    // Each call ends the user built by the call before and puts a new one in its place.
    BootStartUser& bootUser(const MessageCatalogue& catalogue, const Clock& clock) override {
        return m_bootUser.emplace(catalogue, clock);
    }

    int runInteractive(AppState& state, std::optional<std::string_view> firstArgument, Profile& profile,
                       const MessageCatalogue& catalogue, const Clock& clock,
                       const StartupServices& services) override {
        WindowUser user;
        BoxReporter reporter(user);
        // The main window does not exist yet, so boxes shown during startup have no owner.
        runInteractiveStartup(state, firstArgument, clock, services, reporter);
        MainWindow window(state, profile, catalogue, user);
        user.setOwner(&window.frame());
        if (window.load()) {
            window.run();
        }
        // window, declared after user, is destroyed first; user must not keep a pointer to its
        // frame.
        user.setOwner(nullptr);
        return state.exitCode;
    }

    void close() override {
        // Dialogs and help go first, while the session they were made under still stands.
        m_bootUser.reset();
        destroyHelpInstance();
        m_session.reset();
    }

private:
    std::optional<UiSession> m_session;
    std::optional<WindowBootUser> m_bootUser;
};

}  // namespace
}  // namespace kestal

extern "C" __attribute__((visibility("default"))) kestal::WindowsModule* kestalWindowsModule() {
    // Belongs to the module: the program calls close() on it but never deletes it.
    static kestal::Windows windows;
    return &windows;
}
