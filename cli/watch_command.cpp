// kestal-cli reminders watch: the alert watcher (shell/alert_watcher.h) in the foreground, as
// the user service that `reminders on` starts runs it and as a terminal may. It ends on
// SIGTERM, SIGINT or SIGHUP, with status 0.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <filesystem>

#include "cli/alert_delivery.h"
#include "cli/commands.h"
#include "cli/installed_program.h"
#include "shell/alert_watcher.h"
#include "shell/profile.h"
#include "shell/program_files.h"

namespace kestal::cli {

// The arguments and the alert helper are checked first, so a failure there returns before any
// signal is blocked or any watcher is made. After that, the loop runs until waitOnce returns
// false.
int runRemindersWatch(Context& context, Arguments& args) {
    const std::optional<std::string> lead = args.option("--lead-seconds");
    std::optional<std::string> file = args.positional();
    if (args.bad()) {
        return usageError(context, args.problem());
    }
    std::optional<int> leadSeconds;
    // The negation tests whether numberIn gave a number, not its value, so a lead of 0 is no
    // error.
    if (lead && !(leadSeconds = numberIn(*lead, 0, kMaxAlertMinutes * 60))) {
        return usageError(context, "--lead-seconds takes a number of seconds up to a day, not '" + *lead + "'");
    }
    const std::string helper = programHelperFile(kAlertProgram);
    if (::access(helper.c_str(), X_OK) != 0) {
        context.err << context.program << ": the alert helper " << helper << " is not installed\n";
        return kExitMissingPart;
    }
    // Resolved against the current folder once, so the sender and the watcher get the same path.
    if (file) {
        std::error_code error;
        file = std::filesystem::absolute(*file, error).string();
    }

    // A signalfd reports only signals that are blocked; left unblocked, SIGTERM would end the
    // process by its default action, before the return of kExitOk.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&stops, signal);
    }
    ::sigprocmask(SIG_BLOCK, &stops, nullptr);
    const int stopFd = ::signalfd(-1, &stops, SFD_CLOEXEC);

    const std::optional<std::filesystem::path> kestal = findProgram();
    // A kestal program that is not found does not stop the watch: the sender gets an empty string
    // for it.
    HelperAlertSender sender(helper, kestal ? kestal->string() : std::string(), file.value_or(std::string()));
    RealTimeClock clock;
    TextOutput log(STDOUT_FILENO, true);
    AlertWatcher watcher(WatchSettings{Profile::defaultPath(), file, stateFolder(), leadSeconds}, clock, sender, log);
    watcher.start();
    while (watcher.waitOnce(stopFd)) {
    }
    ::close(stopFd);
    return kExitOk;
}

int runReminders(Context& context, Arguments& args) {
    if (args.peek() == "watch") {
        // peek leaves the word in place, so it is taken here; otherwise runRemindersWatch would
        // read "watch" as its file.
        args.positional();
        return runRemindersWatch(context, args);
    }
    return runRemindersTimer(context, args);
}

}  // namespace kestal::cli
