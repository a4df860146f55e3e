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
#include "shell/program_files.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/terminal_boot_user.h"
#include "shell/today_start.h"

using namespace kestal;

namespace {

constexpr std::string_view kHelp =
    "Usage: kestal [FILE]\n"
    "       kestal /B | /BF\n"
    "       kestal --today [FILE]\n"
    "       kestal --help | --version\n"
    "\n"
    "Kestal keeps a database of dated events and reminds of them. With FILE it opens that event\n"
    "database (.CAL) in the main window; without it, the one that the profile's Data Location names\n"
    "(~/.config/kestal/kestal.ini), or a new one when the profile names none.\n"
    "\n"
    "/B is the boot start, for the desktop's autostart (kestal-cli autostart on): on the first start\n"
    "of a day it shows the events that are due or within their warning days and offers the scheduled\n"
    "programs that are due, saves and ends, without the main window; /BF does so on every start.\n"
    "Where no desktop display can be reached, it shows them on the terminal as kestal-cli boot does.\n"
    "\n"
    "--today shows today's events in the current events dialog and ends, saving what was changed\n"
    "there: what an alert's Show starts (kestal-cli reminders watch).\n"
    "\n"
    "Exit status: 0, also when a file did not load (the program says so in a box); 1 when the main\n"
    "window cannot be shown (no display, or the windows module is missing); 2 for a usage error.\n";

// What the command line asks before any window: the help, the version, or nothing (std::nullopt).
std::optional<int> answerWithoutWindows(int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        std::cout << kHelp;
        return 0;
    }
    if (first == "--version") {
        std::cout << "kestal " << programVersion() << '\n';
        return 0;
    }
    return std::nullopt;
}

// The arguments left once the windowing system took its own: at most one, FILE or /B.
bool argumentsUsable(int argc, char** argv) {
    std::string what;
    if (argc > 2) {
        what = "one FILE at most, not '" + std::string(argv[2]) + "' as well";
    } else if (argc == 2 && argv[1][0] == '-') {
        what = "unknown option '" + std::string(argv[1]) + "' (a file whose name starts with '-' is ./" + argv[1] + ")";
    } else {
        return true;
    }
    std::cerr << "kestal: " << what << " (see 'kestal --help')\n";
    return false;
}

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
            m_terminal.emplace(m_out, m_err, std::nullopt, ::isatty(STDIN_FILENO) == 1, "kestal", m_starter);
            m_user = &*m_terminal;
        }
        return *m_user;
    }

    Windows& m_windows;
    const MessageCatalogue& m_catalogue;
    const Clock& m_clock;
    const ProcessStarter& m_starter;
    BootStartUser* m_user = nullptr;
    TextOutput m_out{STDOUT_FILENO};
    TextOutput m_err{STDERR_FILENO, true};
    std::optional<TerminalBootUser> m_terminal;
};

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = answerWithoutWindows(argc, argv)) {
        return *status;
    }
    Windows windows(argc, argv);
    AppState state;
    Profile profile(Profile::defaultPath());
    const MessageCatalogue catalogue(programMessageFile());
    // Removed events the saved-events file cannot take are written here rather than lost.
    TextOutput lostEvents(STDERR_FILENO, true);
    const StartupServices services = makeStartupServices(profile, nationalSettingsFromLocale(), lostEvents);
    const SystemClock clock;
    const std::optional<std::string_view> first = argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;

    if (first == "--today") {
        if (argc > 3) {
            std::cerr << "kestal: --today takes one FILE at most (see 'kestal --help')\n";
            return 2;
        }
        ProcessStarter starter;
        BootUser user(windows, catalogue, clock, starter);
        BoxReporter reporter(user);
        const std::optional<std::string_view> file = argc > 2 ? std::optional<std::string_view>(argv[2]) : std::nullopt;
        runTodayStart(state, file, clock, services, user, reporter);
        return 0;
    }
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
    // The windowing system has taken its own arguments (-platform, -display) out of argv.
    if (!argumentsUsable(argc, argv)) {
        return 2;
    }
    const std::optional<std::string_view> file = argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;
    return module->runInteractive(state, file, profile, catalogue, clock, services);
}
