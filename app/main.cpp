// The kestal program. An interactive start shows the main window until Exit or Close; a start
// with /B runs the boot start and shows no main window.
//
// The windows live in a module of their own (windows_module.h), loaded only when there is
// something to show: a boot start on a day whose check has already run ends without loading
// the windowing library or touching the display, and one that finds no display (a text
// console, a remote shell) shows its reminders on the terminal instead, as `kestal-cli boot`
// does.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/windows_module.h"
#include "core/dates.h"
#include "scheduler/launcher.h"
#include "shell/boot_start.h"
#include "shell/messages.h"
#include "shell/national_format.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/terminal_boot_user.h"

using namespace kestal;

namespace {

// The windows module, loaded and opened on first use.
class Windows {
public:
    Windows(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}
    ~Windows() {
        if (m_module) {
            m_module->close();
        }
    }
    // The opened module, or nullptr (with the reason in problem()) when there are no windows.
    WindowsModule* open() {
        if (!m_tried) {
            m_tried = true;
            WindowsModule* module = load();
            if (module && module->open(m_argc, m_argv)) {
                m_module = module;
            } else if (module) {
                m_problem = "no desktop display can be reached (DISPLAY, WAYLAND_DISPLAY)";
            }
        }
        return m_module;
    }
    const std::string& problem() const { return m_problem; }

private:
    WindowsModule* load() {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        const std::filesystem::path folder =
            error ? std::filesystem::path(m_argv[0]).parent_path() : program.parent_path();
        // Beside the program in the build tree, in the library folder once installed.
        for (const std::filesystem::path& candidate :
             {folder / kWindowsModuleFile,
              (folder / KESTAL_INSTALLED_MODULE_DIR / kWindowsModuleFile).lexically_normal()}) {
            if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                if (auto entry = reinterpret_cast<WindowsModuleEntry>(::dlsym(handle, kWindowsModuleEntry))) {
                    return entry();
                }
                m_problem = candidate.string() + " has no entry " + kWindowsModuleEntry;
                return nullptr;
            }
            if (const char* why = ::dlerror(); why && std::filesystem::exists(candidate)) {
                m_problem = why;
                return nullptr;
            }
        }
        m_problem =
            std::string("the windows module ") + kWindowsModuleFile + " is not installed beside " + folder.string();
        return nullptr;
    }

    int& m_argc;
    char** m_argv;
    bool m_tried = false;
    WindowsModule* m_module = nullptr;
    std::string m_problem;
};

// The boot start's user: the windows when they can be shown, else the terminal. The choice is
// made when there is first something to show.
class BootUser final : public BootStartUser {
public:
    BootUser(Windows& windows, const MessageCatalogue& catalogue, const Clock& clock, const ProcessStarter& starter)
        : m_windows(windows), m_catalogue(catalogue), m_clock(clock), m_starter(starter) {}

    Answer showBox(const BoxDescription& box) override { return chosen().showBox(box); }
    void showWaitingEvents(AppState& state) override { chosen().showWaitingEvents(state); }
    bool confirmProgram(AppState& state, int slot, const ProgramRecord& record,
                        const ConfirmedStart& startNow) override {
        return chosen().confirmProgram(state, slot, record, startNow);
    }
    void reportFailedStart(AppState& state, int slot, const ProgramRecord& record, StartVariant variant) override {
        chosen().reportFailedStart(state, slot, record, variant);
    }

private:
    BootStartUser& chosen() {
        if (m_user) {
            return *m_user;
        }
        if (WindowsModule* module = m_windows.open()) {
            m_user = &module->bootUser(m_catalogue, m_clock);
        } else {
            m_terminal.emplace(std::cout, std::cerr, std::nullopt, ::isatty(STDIN_FILENO) == 1, "kestal", m_starter);
            m_user = &*m_terminal;
        }
        return *m_user;
    }

    Windows& m_windows;
    const MessageCatalogue& m_catalogue;
    const Clock& m_clock;
    const ProcessStarter& m_starter;
    BootStartUser* m_user = nullptr;
    std::optional<TerminalBootUser> m_terminal;
};

}  // namespace

int main(int argc, char** argv) {
    Windows windows(argc, argv);
    AppState state;
    Profile profile(Profile::defaultPath());
    const MessageCatalogue catalogue(programMessageFile());
    const StartupServices services = makeStartupServices(profile, nationalSettingsFromLocale());
    const SystemClock clock;
    const std::optional<std::string_view> first = argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;

    if (first && isBootOption(*first)) {
        ProcessStarter starter;
        BootUser user(windows, catalogue, clock, starter);
        BoxReporter reporter(user);
        runBootStart(state, first, isForcedBootOption(*first), clock, services, profile, user, starter, reporter);
        return 0;
    }

    WindowsModule* module = windows.open();
    if (!module) {
        std::cerr << "kestal: cannot show the main window: " << windows.problem()
                  << "; kestal-cli works with the database from a terminal\n";
        return 1;
    }
    return module->runInteractive(state, first, profile, catalogue, clock, services);
}
