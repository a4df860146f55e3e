// Folders and files that hold the user's events outside the database (the recovery files, the
// sent-alerts state) and so must be the user's alone: a private folder is the user's own, no
// symbolic link, and open to no group or other user (mode 0700); a private file in it is written whole or not
// at all with mode 0600 and never through a symbolic link, so a link planted at its name is
// replaced, not followed.
//
//   if (std::string why = preparePrivateFolder(folder); !why.empty()) { ...use another... }
//   writePrivateFile(folder + "/events.CAL.recovery", bytes);
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/atomic_file.h"

namespace kestal {

// Why the folder is not private (a sentence naming it), or an empty text when it is.
std::string privateFolderProblem(const std::string& folder);

// Makes the folder (mode 0700, its missing parents with the usual mode) when it is missing,
// takes the others' read access from a folder of the user's own that only the user could write
// (mode 0755, as earlier versions made it), then checks it as privateFolderProblem does.
std::string preparePrivateFolder(const std::string& folder);

// Reads a file of a private folder. False, with bytes empty, when it is missing, a symbolic
// link or not a regular file, or cannot be read.
bool readPrivateFile(const std::string& path, std::string& bytes);

// Replaces the file at path, in a private folder, with the bytes: a temporary file made afresh
// (mode 0600) beside it, synced and renamed over the path.
WriteResult writePrivateFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace kestal
