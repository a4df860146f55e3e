// The statically linked kestal program's side of the modules: it loads none, and hands the
// start that needs one to the desktop program (module_loader.h).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/module_loader.h"
#include "shell/program_files.h"

namespace kestal {

namespace {
char** g_commandLine = nullptr;
}  // namespace

const bool kLoadsModules = false;

void keepCommandLine(char** argv) {
    g_commandLine = argv;
}

void* loadModuleEntry(const char* /*file*/, const char* /*entry*/, const char* /*argv0*/, std::string& problem) {
    const std::string desktop = programHelperFile(kDesktopProgramName);
    if (g_commandLine == nullptr) {
        problem = "the command line to hand to " + desktop + " was not kept";
        return nullptr;
    }
    // What this start wrote to the terminal goes out before the other program's lines.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::execv(desktop.c_str(), g_commandLine);
    problem = desktop + " cannot be started: " + std::strerror(errno);
    return nullptr;
}

}  // namespace kestal
