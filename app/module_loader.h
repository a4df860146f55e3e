// The kestal program's modules (the windows, the notifications): shared objects loaded only
// when they are needed, found beside the program in the build tree and in its library folder
// once installed.
//
// The kestal program that the user and the login start is linked statically, so that a boot
// start on a day already checked costs no more than kestal-cli's; such a program cannot load a
// module. Where it would, it hands the start to the desktop program (kestal-desktop, in the
// helper folder), the same program linked to load modules, which starts over with the same
// command line. A start hands over before it writes anything: what needs the windows or the
// notifications comes before the boot check's saves.
#pragma once

#include <string>

namespace kestal {

// The name of the program that loads the modules when kestal cannot.
inline constexpr const char* kDesktopProgramName = "kestal-desktop";

// True when this program loads the modules itself; false when it hands over instead.
extern const bool kLoadsModules;

// The command line the program was started with, kept for a hand-over.
void keepCommandLine(char** argv);

// The address of `entry` in the module file `file`, or nullptr with the problem: the module is
// not installed, cannot be loaded, or lacks the entry. argv0 is the program's first argument,
// for when /proc does not say where the program lies. In the program that cannot load modules
// it starts the desktop program in its place, and returns only when that fails.
void* loadModuleEntry(const char* file, const char* entry, const char* argv0, std::string& problem);

}  // namespace kestal
