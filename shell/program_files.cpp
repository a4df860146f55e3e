// The installed programs' files; see program_files.h.
#include "shell/program_files.h"

#include <sys/stat.h>

#include "shell/messages.h"

#ifndef KESTAL_VERSION
#error "KESTAL_VERSION comes from the build"
#endif

namespace kestal {

// Turns the bare name of an installed file into a path, starting from the folder of the running
// program and a relative folder fixed at build time. The data and helper lookups differ only in
// that folder and share one search, which falls back to the program's own folder.
std::string_view programVersion() {
    return KESTAL_VERSION;
}

const std::string_view kInstalledDataFolder = KESTAL_DATA_FROM_PROGRAM;
const std::string_view kInstalledHelperFolder = KESTAL_HELPERS_FROM_PROGRAM;

std::string findProgramFile(std::string_view programDirectory, std::string_view installedFolder,
                            std::string_view name) {
    std::string directory(programDirectory);
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    std::string installed = directory;
    installed += installedFolder;
    installed += '/';
    installed += name;
    struct stat status {};
    // stat() follows links, so a link to a regular file counts; a folder of that name does not.
    if (::stat(installed.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        return installed;
    }
    // This path is not checked, so a missing file shows only when the caller opens it.
    return directory + std::string(name);
}

std::string programDataFile(std::string_view name) {
    return findProgramFile(runningProgramDirectory(), kInstalledDataFolder, name);
}

std::string programHelperFile(std::string_view name) {
    return findProgramFile(runningProgramDirectory(), kInstalledHelperFolder, name);
}

}  // namespace kestal
