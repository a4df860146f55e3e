// Files that hold the user's events outside the database (the sent-alerts state, for one) live
// in a private folder: made with mode 0700, and before each use checked to be a folder of the
// user's own, not a symbolic link. The files in it are read and replaced without following
// links, and a new one is made with mode 0600.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/atomic_file.h"

namespace kestal {

// Makes the folder (and those above it) when missing and takes group and other access away
// from it. Returns why it cannot be used ("it is a symbolic link", "it belongs to another
// user", the system's reason), or an empty text when it can.
std::string preparePrivateFolder(const std::string& folder);

// Reads a file of a private folder. False, with bytes empty, when it is missing, a symbolic
// link or not a regular file, or cannot be read.
bool readPrivateFile(const std::string& path, std::string& bytes);

// Replaces a file of a private folder whole (see atomic_file.h), refusing a symbolic link at
// the path; a new file gets mode 0600.
WriteResult writePrivateFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace kestal
