// The kestal program and the user's files; see installed_program.h.
#include "cli/installed_program.h"

#include <unistd.h>

#include <cstdlib>
#include <span>

#include "core/atomic_file.h"

namespace kestal::cli {

namespace fs = std::filesystem;

namespace {

// Locates executables, runs one word of a desktop switch and writes a user's file. The program
// lookup tries places beside the running executable first and falls back on PATH, whose text is
// cut into folders. Each try ends in the test here, which accepts only a regular file that this
// process may execute. A failed lookup comes back as an empty optional, a failed write as false
// with its message already printed.
bool isExecutable(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string_view> folders(std::string_view list) {
    std::vector<std::string_view> result;
    while (true) {
        const size_t end = list.find(':');
        // With no colon left, end is npos and substr takes the rest, so the last entry is handled
        // before the loop returns.
        const std::string_view dir = list.substr(0, end);
        // Drops empty and relative entries: "/usr/bin::bin:/opt" yields /usr/bin and /opt. The
        // views point into the caller's text and last only as long as it does.
        if (!dir.empty() && dir.front() == '/') {
            result.push_back(dir);
        }
        if (end == std::string_view::npos) {
            return result;
        }
        list.remove_prefix(end + 1);
    }
}

std::optional<fs::path> findProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // For /x/bin/kestal-cli this tries /x/bin/kestal, then /x/app/kestal.
        for (const fs::path& candidate :
             {self.parent_path() / "kestal", self.parent_path().parent_path() / "app" / "kestal"}) {
            if (isExecutable(candidate)) {
                return fs::weakly_canonical(candidate, error);
            }
        }
    }
    return findOnPath("kestal");
}

std::optional<fs::path> findOnPath(std::string_view name) {
    if (const char* path = std::getenv("PATH")) {
        for (const std::string_view dir : folders(path)) {
            if (isExecutable(fs::path(dir) / name)) {
                return fs::path(dir) / name;
            }
        }
    }
    return std::nullopt;
}

int runSwitch(Context& context, Arguments& args, const SwitchCommands& commands) {
    const std::optional<std::string> database = args.option("--database");
    const std::optional<std::string> what = args.positional();
    if (!what || args.bad()) {
        return usageError(context, args, "on, off or status is missing");
    }
    if (*what == "on") {
        return commands.on(database);
    }
    // Words other than on all pass here, so the option is refused before an unknown word is.
    if (database) {
        return usageError(context, "--database goes with on only");
    }
    if (*what == "off") {
        return commands.off();
    }
    if (*what == "status") {
        return commands.status();
    }
    return usageError(context, "takes on, off or status, not '" + *what + "'");
}

bool writeUserFile(Context& context, const fs::path& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const WriteResult written =
        writeFileAtomically(path.string(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!written) {
        context.err << "cannot write " << path.string() << ": " << written.error << '\n';
        return false;
    }
    return true;
}

}  // namespace kestal::cli
