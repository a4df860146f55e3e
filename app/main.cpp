// The kestal program. An interactive start shows the main window until Exit or Close; a start
// with /B runs the boot start and shows no main window.
//
// The windows live in a module of their own (windows_module.h), loaded only when there is
// something to show: a boot start on a day whose check has already run ends without loading
// the windowing library or touching the display, and one that finds no display (a text
// console, a remote shell) shows its reminders on the terminal instead, as `kestal-cli boot`
// does. The installed kestal is linked statically and loads no module: the starts that need one
// go to kestal-desktop, this program as linked to load them (module_loader.h).
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/module_loader.h"
#include "app/notification_reminder.h"
#include "app/windows_module.h"
#include "core/dates.h"
#include "reminders/missed_days.h"
#include "reminders/occurrence_engine.h"
#include "scheduler/launcher.h"
#include "shell/boot_start.h"
#include "shell/messages.h"
#include "shell/national_format.h"
#include "shell/profile.h"
#include "shell/program_files.h"
#include "shell/reminder_settings.h"
#include "shell/reminders_again.h"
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
    "When the profile names no database, it says so and leaves the day unchecked.\n"
    "With Remind With=Notification in the profile it reminds with a desktop notification whose Show\n"
    "opens the current events dialog, Snooze brings it back after Snooze Minutes, Dismiss ends.\n"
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
        void* entry = loadModuleEntry(kWindowsModuleFile, kWindowsModuleEntry, m_argv[0], m_problem);
        return entry ? reinterpret_cast<WindowsModuleEntry>(entry)() : nullptr;
    }

    int& m_argc;
    char** m_argv;
    bool m_tried = false;
    WindowsModule* m_module = nullptr;
    std::string m_problem;
};

// The boot start's user. The reminders go, by the profile's Remind With, to a notification
// (when the service shows actions) or to the current events dialog; where there is no display,
// to a notification all the same, else to the terminal. Lines on a standard output that is no
// terminal reach nobody, so such a run leaves the day unchecked. While a notification waits for
// its answer, the postponable programs that are due are left for its Show. Boxes and program
// questions go to the windows when they can be shown, else to the terminal; with Remind With
// Notification a box (a file that could not be read) is a notification too.
class BootUser final : public BootStartUser {
public:
    BootUser(Windows& windows, NotificationReminder& notifications, const ReminderSettings& settings,
             const MessageCatalogue& catalogue, const Clock& clock, const ProcessStarter& starter)
        : m_windows(windows),
          m_notifications(notifications),
          m_settings(settings),
          m_catalogue(catalogue),
          m_clock(clock),
          m_starter(starter) {}

    Answer showBox(const BoxDescription& box) override {
        if (m_settings.remindWith == RemindWith::Notification &&
            m_notifications.sendNotice(box.detail.empty() ? box.text : box.text + "\n" + box.detail)) {
            return Answer::Ok;
        }
        return chosen().showBox(box);
    }
    void showWaitingEvents(AppState& state) override {
        m_reached = true;
        if (m_settings.remindWith == RemindWith::Notification && m_notifications.hasActions() &&
            m_notifications.sendReminders(state)) {
            return;
        }
        if (BootStartUser* windows = windowsUser()) {
            windows->showWaitingEvents(state);
            return;
        }
        if (m_notifications.sendReminders(state)) {
            return;
        }
        chosen().showWaitingEvents(state);
        m_reached = ::isatty(STDOUT_FILENO) == 1;
    }
    bool remindersReached() const override { return m_reached; }
    // The check's windows or notification may be needed after it stored LastBoot or started a
    // program, and a hand-over then would have the desktop program find the day checked: the
    // program that cannot load modules hands the check over before it starts.
    void checkStarting() override {
        if (!kLoadsModules) {
            m_windows.open();
        }
    }
    bool confirmProgram(AppState& state, int slot, const ProgramRecord& record,
                        const ConfirmedStart& startNow) override {
        if (m_notifications.awaitingAnswer()) {
            m_postponed.push_back(slot);
            return false;
        }
        return chosen().confirmProgram(state, slot, record, startNow);
    }
    void reportFailedStart(AppState& state, int slot, const ProgramRecord& record, StartVariant variant) override {
        chosen().reportFailedStart(state, slot, record, variant);
    }
    // The programs left for the notification's Show, by slot.
    const std::vector<int>& postponed() const { return m_postponed; }

private:
    BootStartUser* windowsUser() {
        WindowsModule* module = m_windows.open();
        return module ? &module->bootUser(m_catalogue, m_clock) : nullptr;
    }
    BootStartUser& chosen() {
        if (m_user) {
            return *m_user;
        }
        if (BootStartUser* windows = windowsUser()) {
            m_user = windows;
        } else {
            m_terminal.emplace(m_out, m_err, std::nullopt, ::isatty(STDIN_FILENO) == 1, "kestal", m_starter);
            m_user = &*m_terminal;
        }
        return *m_user;
    }

    Windows& m_windows;
    NotificationReminder& m_notifications;
    const ReminderSettings& m_settings;
    const MessageCatalogue& m_catalogue;
    const Clock& m_clock;
    const ProcessStarter& m_starter;
    BootStartUser* m_user = nullptr;
    TextOutput m_out{STDOUT_FILENO};
    TextOutput m_err{STDERR_FILENO, true};
    std::optional<TerminalBootUser> m_terminal;
    bool m_reached = true;
    std::vector<int> m_postponed;
};

// The boot start, then, when its reminders went out as a notification, the wait for its answer
// (notification_reminder.h) with the boot check's locks given up.
void runBoot(AppState& state, std::string_view option, Windows& windows, Profile& profile,
             const MessageCatalogue& catalogue, const Clock& clock, const StartupServices& services, char* argv0) {
    ProcessStarter starter;
    const ReminderSettings settings = readReminderSettings(profile);
    NotificationReminder notifications(argv0, profile, settings);
    BootUser user(windows, notifications, settings, catalogue, clock, starter);
    BoxReporter reporter(user);
    const BootStartResult result =
        runBootStart(state, option, isForcedBootOption(option), clock, services, profile, user, starter, reporter);
    if (result.noDatabase) {
        user.showBox(describeNoBootDatabase());
    }
    if (!notifications.awaitingAnswer()) {
        return;
    }
    const LaterReminders later{result.missedDays, user.postponed()};
    const auto show = [&]() {
        WindowsModule* module = windows.open();
        if (!module) {
            std::cerr << "kestal: cannot show the current events: " << windows.problem() << '\n';
            return;
        }
        BootStartUser& dialogs = module->bootUser(catalogue, clock);
        BoxReporter boxes(dialogs);
        auto again = std::make_unique<AppState>();
        showRemindersAgain(*again, later, clock, services, dialogs, starter, boxes);
    };
    const auto current = [&](AppState& now) {
        SilentReporter quiet;
        const SettingsResult loaded = services.readSettingsAndLoad(now, quiet);
        if (!loaded.databaseNamed) {
            return false;
        }
        const Date today = clock.today();
        now.waiting.count = findWaitingEvents(0, today, now.database.events, now.waiting, quiet);
        now.waiting.count = addMissedDays(later.missedDays, today, now.database.events, now.waiting, quiet);
        return now.waiting.count > 0;
    };
    notifications.waitForAnswer(clock.today(), show, current);
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = answerWithoutWindows(argc, argv)) {
        return *status;
    }
    keepCommandLine(argv);
    if (!kLoadsModules && !(argc > 1 && isBootOption(argv[1]))) {
        // Every start but the boot start shows windows: it goes to the desktop program at once.
        std::string problem;
        loadModuleEntry(kWindowsModuleFile, kWindowsModuleEntry, argv[0], problem);
        std::cerr << "kestal: " << problem << '\n';
        return 1;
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
        // An alert's Show asks for the dialog, whichever way the daily check reminds.
        ReminderSettings dialogOnly = readReminderSettings(profile);
        dialogOnly.remindWith = RemindWith::Dialog;
        NotificationReminder notifications(argv[0], profile, dialogOnly);
        BootUser user(windows, notifications, dialogOnly, catalogue, clock, starter);
        BoxReporter reporter(user);
        const std::optional<std::string_view> file = argc > 2 ? std::optional<std::string_view>(argv[2]) : std::nullopt;
        runTodayStart(state, file, clock, services, user, reporter);
        return 0;
    }
    if (first && isBootOption(*first)) {
        runBoot(state, *first, windows, profile, catalogue, clock, services, argv[0]);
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
