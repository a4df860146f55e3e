// Writing a file whole or not at all: the bytes go to a temporary file in the same folder,
// which is flushed, synced and renamed over the old file. The old file's permissions are kept;
// a new file gets the usual permissions less the umask. Every file the program writes in full
// goes through here.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kestal {

struct WriteResult {
    bool ok = false;
    std::string error;  // why it failed ("No such file or directory"), empty on success

    explicit operator bool() const { return ok; }
};

// Replaces the file at path with the bytes. On failure the old file is as it was and no
// temporary file is left behind.
WriteResult writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Reads a whole file. Returns false, and leaves bytes empty, when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace kestal
