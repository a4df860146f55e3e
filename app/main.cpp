// The kestal program: the one place that links everything. An interactive start shows the main
// window until Exit or Close; a start with /B runs the boot start and shows no main window.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "scheduler/launcher.h"
#include "shell/boot_start.h"
#include "shell/messages.h"
#include "shell/national_format.h"
#include "shell/profile.h"
#include "shell/program_files.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "ui/boot_user.h"
#include "ui/main_window.h"
#include "ui/window_user.h"
#include "uilayer/help.h"
#include "uilayer/session.h"

using namespace kestal;

namespace {

constexpr std::string_view kHelp =
    "Usage: kestal [FILE]\n"
    "       kestal /B | /BF\n"
    "       kestal --help | --version\n"
    "\n"
    "Kestal keeps a database of dated events and reminds of them. With FILE it opens that event\n"
    "database (.CAL) in the main window; without it, the one that the profile's Data Location names\n"
    "(~/.config/kestal/kestal.ini), or a new one when the profile names none.\n"
    "\n"
    "/B is the boot start, for the desktop's autostart (kestal-cli autostart on): on the first start\n"
    "of a day it shows the events that are due or within their warning days and offers the scheduled\n"
    "programs that are due, saves and ends, without the main window; /BF does so on every start.\n"
    "\n"
    "Exit status: 0, also when a file did not load (the program says so in a box); 2 for a usage error.\n";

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

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = answerWithoutWindows(argc, argv)) {
        return *status;
    }
    UiSession session(argc, argv, kApplicationName, kApplicationTitle);
    if (!argumentsUsable(argc, argv)) {
        return 2;
    }
    AppState state;
    // Without a help library the program runs without help.
    createHelpInstance(programDataFile(std::string(kApplicationName) + ".hlp"));

    Profile profile(Profile::defaultPath());
    const MessageCatalogue catalogue(programMessageFile());
    const StartupServices services = makeStartupServices(profile, nationalSettingsFromLocale());
    const SystemClock clock;
    const std::optional<std::string_view> first = argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;

    if (first && isBootOption(*first)) {
        WindowBootUser user(catalogue);
        BoxReporter reporter(user);
        ProcessStarter starter;
        runBootStart(state, first, isForcedBootOption(*first), clock, services, profile, user, starter, reporter);
        destroyHelpInstance();
        return 0;
    }

    WindowUser user;
    BoxReporter reporter(user);
    runInteractiveStartup(state, first, clock, services, reporter);
    {
        MainWindow window(state, profile, catalogue, user);
        user.setOwner(&window.frame());
        if (window.load()) {
            window.run();
        }
        user.setOwner(nullptr);
    }
    destroyHelpInstance();
    return state.exitCode;
}
