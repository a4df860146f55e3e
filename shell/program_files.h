// Where the programs find the files installed with them, and the version they carry.
//
// An installed program lives in <prefix>/bin (or its helper in <prefix>/libexec/kestal) and its
// data in <prefix>/share/kestal; the folders are those of the install layout (GNUInstallDirs),
// written here as paths relative to the program's own folder, so that an installed tree works
// wherever its prefix is. In the build tree every file is copied beside the program instead:
//
//   findProgramFile("/usr/bin", kInstalledDataFolder, "Kestal.hlp")
//   // "/usr/bin/../share/kestal/Kestal.hlp" when it exists, else "/usr/bin/Kestal.hlp"
#pragma once

#include <string>
#include <string_view>

namespace kestal {

// The version that the project declares, e.g. "1.05".
std::string_view programVersion();

// The installed data folder and the installed helper programs' folder, relative to bin.
extern const std::string_view kInstalledDataFolder;
extern const std::string_view kInstalledHelperFolder;

// programDirectory/installedFolder/name when that file exists, else programDirectory/name.
std::string findProgramFile(std::string_view programDirectory, std::string_view installedFolder, std::string_view name);

// A data file of the running program (the help library, the message file).
std::string programDataFile(std::string_view name);

// The helper program that runs the iCalendar work (libical's parse) outside the other programs.
constexpr std::string_view kICalendarHelperName = "kestal-icalendar";

// A helper program that the running program starts.
std::string programHelperFile(std::string_view name);

}  // namespace kestal
