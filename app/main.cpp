// The kestal program: the one place that links everything. An interactive start shows the main
// window until Exit or Close; a start with /B runs the boot start and shows no main window.
#include <optional>
#include <string_view>

#include "core/dates.h"
#include "scheduler/launcher.h"
#include "shell/boot_start.h"
#include "shell/messages.h"
#include "shell/national_format.h"
#include "shell/profile.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "ui/boot_user.h"
#include "ui/main_window.h"
#include "ui/window_user.h"
#include "uilayer/help.h"
#include "uilayer/session.h"

using namespace kestal;

int main(int argc, char** argv) {
    UiSession session(argc, argv, kApplicationName, kApplicationTitle);
    AppState state;
    // Without a help library the program runs without help.
    createHelpInstance(session.programDirectory() + "/" + std::string(kApplicationName) + ".hlp");

    Profile profile(Profile::defaultPath());
    const MessageCatalogue catalogue(programMessageFile());
    const StartupServices services = makeStartupServices(profile, nationalSettingsFromLocale());
    const SystemClock clock;
    const std::optional<std::string_view> first = argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;

    if (first && isBootOption(*first)) {
        WindowBootUser user(catalogue, clock);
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
