// The desktop program's modules; see module_loader.h.
#include "app/module_loader.h"

#include <dlfcn.h>

#include <filesystem>

#include "shell/messages.h"

namespace kestal {

const bool kLoadsModules = true;

void keepCommandLine(char** /*argv*/) {
    // The modules are loaded in this process; nothing is handed over.
}

void* loadModuleEntry(const char* file, const char* entry, const char* argv0, std::string& problem) {
    std::filesystem::path folder = runningProgramDirectory();
    if (folder == ".") {
        folder = std::filesystem::path(argv0).parent_path();
    }
    // Beside the program in the build tree, in the library folder once installed.
    for (const std::filesystem::path& candidate :
         {folder / file, (folder / KESTAL_INSTALLED_MODULE_DIR / file).lexically_normal()}) {
        // Calls are bound when first made, as for a program linked to the libraries: binding
        // every call of the module's libraries that are not bound at once (the C++ library,
        // Xlib) cost the main window's start about 3 million instructions. The module is
        // linked with -z defs, so a symbol it lacks fails its build, not a later call.
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
            if (void* address = ::dlsym(handle, entry)) {
                return address;
            }
            problem = candidate.string() + " has no entry " + entry;
            return nullptr;
        }
        if (const char* why = ::dlerror(); why && std::filesystem::exists(candidate)) {
            problem = why;
            return nullptr;
        }
    }
    problem = std::string("the module ") + file + " is not installed beside " + folder.string();
    return nullptr;
}

}  // namespace kestal
