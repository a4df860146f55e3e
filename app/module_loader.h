// The kestal program's modules (the windows, the notifications): shared objects loaded only
// when they are needed, found beside the program in the build tree and in its library folder
// once installed.
#pragma once

#include <string>

namespace kestal {

// The address of `entry` in the module file `file`, or nullptr with the problem: the module is
// not installed, cannot be loaded, or lacks the entry. argv0 is the program's first argument,
// for when /proc does not say where the program lies.
void* loadModuleEntry(const char* file, const char* entry, const char* argv0, std::string& problem);

}  // namespace kestal
