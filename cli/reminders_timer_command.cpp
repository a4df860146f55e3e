// kestal-cli reminders: the daily check without a login, as a systemd user timer, and the
// alerts before the events that have a start time, as a user service.
//
//   kestal-cli reminders on [--database FILE]
//        writes kestal-check.timer and kestal-check.service to $XDG_CONFIG_HOME/systemd/user/:
//        the timer fires daily at the profile's Daily Check Time (08:00) and at the next boot or
//        resume after a day it missed; the service runs `kestal /B`, the login reminder's boot
//        check, in the graphical session. Beside them kestal-alerts.service, which runs the
//        alert watcher (`kestal-cli reminders watch`, watch_command.cpp). Then the user manager
//        reloads its units and enables and starts the timer and the watcher. --database FILE
//        first makes FILE the profile's Data Location.
//   kestal-cli reminders off      disables and stops them and removes the three units
//   kestal-cli reminders status   which of the autostart, the timer and the watcher are on, and
//                                 when the timer fires next
//
// Status 0; 1 when the check has no database to check, when the Daily Check Time is not a time
// of day, when there is no systemd (nothing is written, the autostart stays as it is), when no
// user manager can be reached (the units are written; the command that enables them is told),
// or when a file cannot be written or removed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/autostart_entry.h"
#include "cli/commands.h"
#include "cli/installed_program.h"
#include "cli/timer_units.h"
#include "core/atomic_file.h"
#include "shell/profile.h"
#include "shell/reminder_settings.h"
#include "shell/settings.h"

extern char** environ;

namespace kestal::cli {
namespace {

namespace fs = std::filesystem;

fs::path unitFolder() {
    return fs::path(configHome()) / "systemd" / "user";
}

constexpr std::string_view kEnableCommand =
    "systemctl --user daemon-reload && systemctl --user enable --now kestal-check.timer kestal-alerts.service";

struct CommandResult {
    int status = -1;     // the exit status; -1 when it could not be started or was killed
    std::string output;  // its standard output and error together, without the last line end
};

// Runs systemctl with these arguments and waits for it, its output gathered.
CommandResult runSystemctl(const fs::path& systemctl, const std::vector<std::string>& arguments) {
    CommandResult result;
    std::vector<std::string> words{systemctl.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (failed == 0) {
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0) {
                result.output.append(buffer, static_cast<size_t>(got));
            }
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(pipeFds[0]);
    while (!result.output.empty() && result.output.back() == '\n') {
        result.output.pop_back();
    }
    return result;
}

// The first line of a command's output, for a reason shown in one line.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

int switchOn(Context& context, const std::optional<std::string>& database) {
    const std::optional<fs::path> systemctl = findOnPath("systemctl");
    if (!systemctl) {
        context.err << "there is no systemd here (no systemctl on PATH), so no timer can run the daily check; the "
                       "login reminder (kestal-cli autostart) is left as it is\n";
        return kExitNotFound;
    }
    if (!databaseToCheck(context, database)) {
        return kExitNotFound;
    }
    const std::optional<fs::path> program = findProgram();
    if (!program) {
        context.err << "cannot find the kestal program beside kestal-cli or on PATH\n";
        return kExitNotFound;
    }
    const ReminderSettings settings = readReminderSettings(Profile(Profile::defaultPath()));
    const std::optional<TimeOfDay> time = dailyCheckTime(settings);
    if (!time) {
        context.err << "the profile's Daily Check Time '" << settings.dailyCheckText.value_or("")
                    << "' is not a time of day (HH:MM, 00:00 to 23:59)\n";
        return kExitNotFound;
    }
    std::string timerTemplate;
    std::string serviceTemplate;
    std::string alertsTemplate;
    if (!readWholeFile(timerTemplateFile(), timerTemplate) || !readWholeFile(serviceTemplateFile(), serviceTemplate) ||
        !readWholeFile(alertsTemplateFile(), alertsTemplate)) {
        context.err << "cannot read the program's unit templates " << timerTemplateFile() << ", "
                    << serviceTemplateFile() << " and " << alertsTemplateFile() << '\n';
        return kExitNotFound;
    }
    const std::optional<std::string> service = serviceUnit(serviceTemplate, program->string());
    if (!service) {
        context.err << "the path of the kestal program cannot be written into a unit file: " << program->string()
                    << '\n';
        return kExitNotFound;
    }
    // The alert watcher is this kestal-cli itself.
    std::error_code error;
    const fs::path cli = fs::read_symlink("/proc/self/exe", error);
    const std::optional<std::string> alerts = error ? std::nullopt : alertsUnit(alertsTemplate, cli.string());
    if (!alerts) {
        context.err << "the path of kestal-cli cannot be written into a unit file: " << cli.string() << '\n';
        return kExitNotFound;
    }
    const fs::path timerFile = unitFolder() / kTimerUnitName;
    const fs::path alertsFile = unitFolder() / kAlertsUnitName;
    if (!writeUserFile(context, unitFolder() / kServiceUnitName, *service) ||
        !writeUserFile(context, timerFile, timerUnit(timerTemplate, *time)) ||
        !writeUserFile(context, alertsFile, *alerts)) {
        return kExitNotFound;
    }
    const std::string what = timerFile.string() + " runs " + program->string() + " /B daily at " +
                             formatTimeOfDay(*time) + ", and at the next boot or resume after a day it missed; " +
                             alertsFile.string() + " sends the alerts before the events that have a start time";
    const CommandResult reload = runSystemctl(*systemctl, {"--user", "daemon-reload"});
    if (reload.status != 0) {
        context.out << "written: " << what << '\n';
        context.err << "no user manager is reachable (" << firstLine(reload.output)
                    << "), so the timer is not enabled yet; in the desktop session, enable it with:\n  "
                    << kEnableCommand << '\n';
        return kExitNotFound;
    }
    const CommandResult enable = runSystemctl(
        *systemctl, {"--user", "enable", "--now", std::string(kTimerUnitName), std::string(kAlertsUnitName)});
    if (enable.status != 0) {
        context.out << "written: " << what << '\n';
        context.err << "the user manager did not enable the timer: " << firstLine(enable.output) << '\n';
        return kExitNotFound;
    }
    // A watcher already running takes a rewritten unit (another kestal-cli) this way.
    runSystemctl(*systemctl, {"--user", "restart", std::string(kAlertsUnitName)});
    context.out << "on: " << what << '\n';
    return kExitOk;
}

int switchOff(Context& context) {
    if (const std::optional<fs::path> systemctl = findOnPath("systemctl")) {
        // Without a user manager there is nothing enabled to undo but the files.
        runSystemctl(*systemctl,
                     {"--user", "disable", "--now", std::string(kTimerUnitName), std::string(kAlertsUnitName)});
    }
    for (const std::string_view name : {kTimerUnitName, kServiceUnitName, kAlertsUnitName}) {
        std::error_code error;
        const fs::path file = unitFolder() / name;
        fs::remove(file, error);
        if (error) {
            context.err << "cannot remove " << file.string() << ": " << error.message() << '\n';
            return kExitNotFound;
        }
    }
    if (const std::optional<fs::path> systemctl = findOnPath("systemctl")) {
        runSystemctl(*systemctl, {"--user", "daemon-reload"});
    }
    context.out << "off\n";
    return kExitOk;
}

// The timer's line of the status: off, or the file and its time, and what the user manager says.
void timerStatus(Context& context) {
    const fs::path timerFile = unitFolder() / kTimerUnitName;
    std::string text;
    if (!readWholeFile(timerFile.string(), text)) {
        context.out << "timer: off\n";
        return;
    }
    std::string calendar;
    forEachLine(text, [&](std::string_view line) {
        if (line.starts_with("OnCalendar=")) {
            calendar = std::string(line.substr(11));
        }
    });
    context.out << "timer: " << timerFile.string() << " (" << calendar << ")";
    const std::optional<fs::path> systemctl = findOnPath("systemctl");
    const CommandResult enabled =
        systemctl ? runSystemctl(*systemctl, {"--user", "is-enabled", std::string(kTimerUnitName)}) : CommandResult{};
    const CommandResult next =
        systemctl
            ? runSystemctl(*systemctl, {"--user", "show", "-P", "NextElapseUSecRealtime", std::string(kTimerUnitName)})
            : CommandResult{};
    if (enabled.status < 0 || next.status != 0) {
        context.out << ": written, but no user manager is reachable to say whether it is on; enable it with: "
                    << kEnableCommand << '\n';
        return;
    }
    if (firstLine(enabled.output) != "enabled") {
        context.out << ": written, not enabled (" << firstLine(enabled.output)
                    << "); enable it with: " << kEnableCommand << '\n';
        return;
    }
    context.out << ": on, next " << (next.output.empty() ? std::string("not planned") : firstLine(next.output)) << '\n';
}

// The alert watcher's line of the status: off, or its unit and whether it runs.
void alertsStatus(Context& context) {
    const fs::path alertsFile = unitFolder() / kAlertsUnitName;
    if (!fs::exists(alertsFile)) {
        context.out << "alerts: off\n";
        return;
    }
    context.out << "alerts: " << alertsFile.string();
    const std::optional<fs::path> systemctl = findOnPath("systemctl");
    const CommandResult active =
        systemctl ? runSystemctl(*systemctl, {"--user", "is-active", std::string(kAlertsUnitName)}) : CommandResult{};
    // is-active answers with the unit's state in one word; anything else is the manager missing.
    const std::string state = firstLine(active.output);
    if (active.status == 0) {
        context.out << ": running\n";
    } else if (state == "inactive" || state == "failed" || state == "activating" || state == "deactivating") {
        context.out << ": written, " << state << "; start it with: systemctl --user enable --now " << kAlertsUnitName
                    << '\n';
    } else {
        context.out << ": written, but no user manager is reachable to say whether it runs\n";
    }
}

}  // namespace

int runRemindersTimer(Context& context, Arguments& args) {
    return runSwitch(context, args,
                     {[&context](const std::optional<std::string>& database) { return switchOn(context, database); },
                      [&context] { return switchOff(context); },
                      [&context] {
                          context.out << "autostart: ";
                          Arguments autostart({"status"});
                          runAutostart(context, autostart);
                          timerStatus(context);
                          alertsStatus(context);
                          return kExitOk;
                      }});
}

}  // namespace kestal::cli
