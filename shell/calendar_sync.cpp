// The sync while the user works; see calendar_sync.h.
#include "shell/calendar_sync.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/atomic_file.h"
#include "shell/program_files.h"
#include "shell/settings.h"

// Runs the sync program on the database as a child process and tells the caller whether the file
// on disk changed. syncWithCalendarFolder ties the steps together: without a folder in the profile
// no child is started; otherwise runCalendarSync blocks until the child has closed its standard
// error and ended. A status other than 0 becomes a message only while the caller's failureShown is
// still false. The changed result does not depend on the status, so a sync that failed half way
// can still make the caller load the database again.
extern char** environ;

namespace kestal {
namespace {

// The problems a box shows; a folder full of items the database cannot hold says so in a line.
constexpr int kShownProblemLines = 10;

// Cuts after the newline of line number count and counts the newlines behind it: with count 10,
// twelve lines give the first ten and "... and 2 more". A shorter text comes back as it is.
std::string firstLines(const std::string& text, int count) {
    size_t end = 0;
    for (int n = 0; n < count; ++n) {
        end = text.find('\n', end);
        if (end == std::string::npos) {
            return text;
        }
        ++end;
    }
    // Exactly count lines end here, with nothing behind the last newline, so no "0 more" is added.
    if (end >= text.size()) {
        return text;
    }
    const auto more = std::count(text.begin() + static_cast<std::ptrdiff_t>(end), text.end(), '\n');
    return text.substr(0, end) + "... and " + std::to_string(more) + " more (kestal-cli sync lists them all)\n";
}

}  // namespace

std::optional<std::string> profileCalendarFolder(const Profile& profile) {
    std::optional<std::string> folder = profile.queryString(kProfileApplication, kCalendarFolderKey);
    if (!folder || folder->empty()) {
        return std::nullopt;
    }
    return folder;
}

CalendarSyncRun runCalendarSync(const std::string& program, const std::string& database, const std::string& folder) {
    CalendarSyncRun run;
    run.status = -1;
    // Must be taken before the child starts; the comparison at the end is against this state.
    const FileIdentity before = fileIdentity(database);
    int output[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the copy that adddup2 makes on its
    // standard error survives the exec.
    if (::pipe2(output, O_CLOEXEC) != 0) {
        run.output = "cannot make a pipe";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What was carried is of no interest here; what went wrong is its standard error.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::string name = "kestal-cli";  // its messages name the command line's program
    std::string command = "sync";
    std::string file = database;
    std::string target = folder;
    char* argv[] = {name.data(), command.data(), file.data(), target.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    // The parent's own write end has to be closed before the loop below: while it is open, read
    // never meets the end of the pipe.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        // posix_spawn returns the error number itself, so errno is not consulted.
        run.output = "cannot start " + program + ": " + std::strerror(spawned);
        return run;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(output[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means that all write ends are closed. The pipe is emptied before waitpid, because a
        // child blocked on a full pipe would never end.
        if (n <= 0) {
            break;
        }
        run.output.append(buffer, static_cast<size_t>(n));
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.databaseChanged = fileIdentity(database) != before;
    return run;
}

std::string calendarSyncFailedText(std::string_view folder) {
    return "The events could not all be synced with the calendar folder \"" + std::string(folder) +
           "\". Kestal goes on with the database as it is; this is shown once until Kestal is started again.";
}

bool syncWithCalendarFolder(const Profile& profile, const std::string& database, bool& failureShown, Reporter& reporter,
                            const std::string& program) {
    const std::optional<std::string> folder = profileCalendarFolder(profile);
    if (!folder) {
        return false;
    }
    const CalendarSyncRun run =
        runCalendarSync(program.empty() ? programHelperFile(kCalendarSyncProgram) : program, database, *folder);
    // The flag belongs to the caller and outlives this call; later failures pass without a box.
    if (run.status != 0 && !failureShown) {
        failureShown = true;
        reporter.error(calendarSyncFailedText(*folder), firstLines(run.output, kShownProblemLines));
    }
    return run.databaseChanged;
}

}  // namespace kestal
