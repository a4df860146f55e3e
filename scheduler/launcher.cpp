// Starting external programs; see launcher.h.
//
// A start forks a short-lived intermediate process that spawns the program and exits at once
// with posix_spawn's own result. Kestal collects only the intermediate; the program, orphaned,
// is collected by the system when it ends. So nothing waits for the program, no zombie is left,
// and no SIGCHLD handler is needed that could take children from other parts of the program.
#include "scheduler/launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/codepage.h"
#include "core/text_field.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn unchanged, so a
// started program inherits Kestal's environment.
extern char** environ;

namespace kestal {
namespace {

// Own makes the program the leader of a new session, cut off from Kestal's controlling terminal;
// Kestal leaves it in the session and process group it inherits.
enum class Session { Kestal, Own };

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The test for a regular file is needed besides X_OK because a folder with search permission
// passes access too. stat follows symbolic links, so a link to a program counts.
bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string defaultSearchPath() {
    // The first call only asks for the length, which includes the terminating null:
    // "/bin:/usr/bin" would give 14.
    const size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return "/bin:/usr/bin";
    }
    std::string path(size, '\0');
    ::confstr(_CS_PATH, path.data(), size);
    // Drops the terminating null, which would otherwise become part of the last folder's name.
    path.resize(size - 1);
    return path;
}

// Spawns the program from a forked intermediate and returns 0 or the error that kept it from
// starting. Everything the intermediate needs is made before the fork.
int spawnWithoutWaiting(const std::string& program, const std::vector<std::string>& arguments, Session session) {
    // The pointers refer into `arguments`, which therefore must stay unchanged until the spawn.
    // posix_spawn takes non-const pointers but does not write through them.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attributes) != 0) {
        return ENOMEM;
    }
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return ENOMEM;
    }
    // The program starts with default signal handling and an empty mask whatever Kestal set,
    // and without Kestal's open files (a held lock or an open event file).
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (session == Session::Own) {
        flags |= POSIX_SPAWN_SETSID;
    }
    // The first error is kept and the later calls are skipped. With an error set there is no fork,
    // but control still reaches the two destroy calls at the end.
    int error = posix_spawnattr_setflags(&attributes, flags);
    error = error ? error : posix_spawnattr_setsigmask(&attributes, &none);
    error = error ? error : posix_spawnattr_setsigdefault(&attributes, &all);
    // Closes descriptors from 3 upwards; standard input, output and error stay open for the
    // program.
    error = error ? error : posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    if (error == 0) {
        const pid_t intermediate = ::fork();
        if (intermediate == 0) {
            pid_t started = 0;
            // posix_spawn returns its error instead of setting errno, and the exit status carries
            // it to the parent. A status holds only 0 to 255, so ENOENT (2) arrives as 2, while a
            // value outside that range is sent as EINVAL. _exit is used because exit would run
            // Kestal's exit handlers and flush its copied stdio buffers a second time.
            const int result = posix_spawn(&started, program.c_str(), &actions, &attributes, argv.data(), environ);
            ::_exit(result > 0 && result < 256 ? result : (result == 0 ? 0 : EINVAL));
        }
        if (intermediate < 0) {
            error = errno;
        } else {
            int status = 0;
            pid_t waited = 0;
            // A signal can interrupt the wait; giving up then would lose the result and leave the
            // intermediate uncollected.
            do {
                waited = ::waitpid(intermediate, &status, 0);
            } while (waited < 0 && errno == EINTR);
            if (waited < 0) {
                error = errno;
            } else if (!WIFEXITED(status)) {
                // An intermediate ended by a signal has no exit status to read, so the start is
                // reported as failed with ECHILD.
                error = ECHILD;
            } else {
                error = WEXITSTATUS(status);
            }
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error;
}

// The terminal emulator to run a text-mode program in.
std::optional<std::string> findTerminal(const LaunchEnvironment& environment) {
    return findProgram(environment.terminal.empty() ? std::string_view("x-terminal-emulator") : environment.terminal,
                       environment.path);
}

// Why findProgram found nothing for the name.
std::string whyNotFound(const std::string& name) {
    // Repeats findProgram's checks one at a time to name the first that fails. A bare name gets
    // one general answer, even if a file of that name without execute permission is on the path.
    if (name.empty()) {
        return "no program file is named";
    }
    if (name.find('/') == std::string::npos) {
        return "it is not found on the search path";
    }
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
        return errno == ENOENT ? "it is not found" : std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is not a regular file";
    }
    // Only the execute permission is left as the reason once the file exists and is regular.
    return "it is not executable";
}

// Why a program that was found could not be started: posix_spawn's error.
std::string whySpawnFailed(int error) {
    // findProgram has already seen the file, so ENOENT here points to the interpreter it names,
    // for example in its "#!" line.
    switch (error) {
        case ENOENT:
            return "cannot be started: its interpreter is not found";
        case ENOEXEC:
            return "cannot be started: it is not a program this system runs";
        default:
            return std::string("cannot be started: ") + std::strerror(error);
    }
}

}  // namespace

// Quotes do not end a word, they only change how characters are taken: a"b c"d gives the single
// word "ab cd". inWord is kept apart from the word's text so that "" yields an empty argument
// instead of nothing.
std::vector<std::string> splitParameters(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word.
                word.clear();
                inWord = false;
            }
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (i + 1 < text.size()) {
                word += text[++i];
            } else {
                // A backslash at the very end has nothing to escape and stays as text.
                word += c;
            }
        } else if (c == '\'') {
            // Nothing is escaped inside single quotes, so the next quote ends them. i is left on
            // that quote and the loop's ++i steps over it; without one, end is the text's length
            // and the loop finishes.
            const size_t close = text.find('\'', i + 1);
            const size_t end = close == std::string_view::npos ? text.size() : close;
            word += text.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Before other characters the backslash is kept: "a\b" in double quotes stays
                // three characters.
                if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                    ++i;
                }
                word += text[i];
            }
        } else {
            word += c;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

LaunchEnvironment LaunchEnvironment::fromProcess() {
    LaunchEnvironment environment;
    const char* path = std::getenv("PATH");
    // A PATH that is set but empty is kept as it is, and findProgram then looks in the current
    // folder; the default is only for an unset one.
    environment.path = path != nullptr ? path : defaultSearchPath();
    const char* terminal = std::getenv("TERMINAL");
    environment.terminal = terminal != nullptr ? terminal : "";
    return environment;
}

std::optional<std::string> findProgram(std::string_view name, std::string_view searchPath) {
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string_view::npos) {
        std::string path(name);
        return isExecutableFile(path) ? std::optional(path) : std::nullopt;
    }
    // An empty entry of the search path stands for the current folder.
    size_t start = 0;
    for (;;) {
        // find gives npos for the last entry, and min turns that into the text's length.
        const size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::string_view folder = searchPath.substr(start, end - start);
        const std::string candidate =
            folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
        if (isExecutableFile(candidate)) {
            // The "./" keeps a slash in the result, so a terminal given it after -e has no bare
            // name to look up again.
            return folder.empty() ? "./" + candidate : candidate;
        }
        // A trailing colon still counts as an empty entry: in "/bin:" the first end is 4, below
        // the size 5, so one more round runs with an empty folder.
        if (end >= searchPath.size()) {
            return std::nullopt;
        }
        start = end + 1;
    }
}

bool startScheduledProgram(const ProgramRecord& record, StartVariant, const LaunchEnvironment& environment,
                           std::string* problem) {
    // Returns false so that a caller can both report and leave in one expression. `problem` is
    // written only on failure.
    const auto fail = [problem](std::string why) {
        if (problem != nullptr) {
            *problem = std::move(why);
        }
        return false;
    };
    const auto mode = static_cast<RunMode>(record.runMode);
    if (record.runMode < 0 || record.runMode > 4) {
        return fail("its run mode " + std::to_string(record.runMode) + " is none of the five known ones (0 to 4)");
    }
    const std::string name = toUtf8(readField(record.fileName));
    const auto program = findProgram(name, environment.path);
    if (!program) {
        return fail(whyNotFound(name));
    }
    // Splitting bytewise after the conversion works because no byte of a multi-byte UTF-8
    // character equals a blank, a quote or a backslash.
    std::vector<std::string> arguments = splitParameters(toUtf8(readField(record.parameters)));
    switch (mode) {
        case RunMode::AutoConfig:
        case RunMode::PmBackground:
        case RunMode::PmAsynchronous: {
            // The program sees its name as the record gives it as argument 0, while the file run
            // is the path that was found.
            arguments.insert(arguments.begin(), name);
            const Session session = mode == RunMode::PmAsynchronous ? Session::Kestal : Session::Own;
            const int error = spawnWithoutWaiting(*program, arguments, session);
            return error == 0 || fail(whySpawnFailed(error));
        }
        case RunMode::VioFullScreen:
        case RunMode::VioWindowed: {
            const auto terminal = findTerminal(environment);
            if (!terminal) {
                return fail("its run mode needs a terminal emulator, and none was found (" +
                            (environment.terminal.empty() ? std::string("x-terminal-emulator") : environment.terminal) +
                            ")");
            }
            // The terminal gets the found path, then each parameter as an argument of its own: "-n
            // 'a b'" gives {terminal, "-e", program, "-n", "a b"}. Success means that the terminal
            // started; what happens inside it is not seen here.
            arguments.insert(arguments.begin(), {*terminal, "-e", *program});
            const int error = spawnWithoutWaiting(*terminal, arguments, Session::Own);
            return error == 0 || fail("the terminal emulator " + whySpawnFailed(error));
        }
    }
    return fail("its run mode is not known");
}

bool startViewer(std::string_view textViewer, std::string_view saveFile, const LaunchEnvironment& environment) {
    // The viewer's text is taken whole as a program name and not split, so options cannot be given
    // in it. An empty name finds nothing and returns false.
    const auto program = findProgram(textViewer, environment.path);
    if (!program) {
        return false;
    }
    std::vector<std::string> arguments{std::string(textViewer)};
    if (!saveFile.empty()) {
        arguments.emplace_back(saveFile);
    }
    return spawnWithoutWaiting(*program, arguments, Session::Own) == 0;
}

}  // namespace kestal
