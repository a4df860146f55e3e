// Writing a file whole or not at all: the bytes go to a hidden temporary file in the folder of
// the file they replace, which is flushed, synced and renamed over the old file. Every file the
// program writes in full goes through here.
//
// What a save replaces: only a regular file that the user may write (a device, a FIFO, a folder
// at the path, or a file the user may only read, whatever the folder allows, is refused); through a symbolic link, the
// link's final target, so the link stays a link. The old file's mode is kept, and its owner and group where the process
// may set them; a new file gets the usual permissions less the umask. A temporary file that a killed process left
// behind is named ".NAME.kestal-XXXXXX" and removed by a later save of the same file once it is a few minutes old.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace kestal {

// Which file a path names on disk and how it last changed: equal identities mean the file was
// not replaced or written in between (as far as the clock's nanoseconds tell).
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;

    bool sameFile(const FileIdentity& other) const {
        return exists && other.exists && device == other.device && inode == other.inode;
    }
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file the path names, through symbolic links; exists is false when there
// is none.
FileIdentity fileIdentity(const std::string& path);
// The identity of a file already looked at (stat or fstat).
FileIdentity fileIdentity(const struct stat& info);

struct WriteResult {
    WriteResult() = default;
    WriteResult(bool succeeded, std::string why, FileIdentity written = {})
        : ok(succeeded), error(std::move(why)), identity(written) {}

    bool ok = false;
    std::string error;      // why it failed ("No such file or directory"), empty on success
    FileIdentity identity;  // on success: the file as written

    explicit operator bool() const { return ok; }
};

// The file a save of path replaces: path itself, or, when it is a symbolic link, the end of its
// chain of links (which need not exist yet). A chain that loops gives path itself.
std::string resolveLinks(const std::string& path);

// Replaces the file at path with the bytes. On failure the old file is as it was and no
// temporary file is left behind. A new file gets newFileMode less the umask.
WriteResult writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes, mode_t newFileMode = 0666);

// Reads a whole file. Returns false, and leaves bytes empty, when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);

// What readUpTo read: `count` bytes, and the errno of a read that failed after them (else 0).
struct ReadResult {
    size_t count = 0;
    int error = 0;
};

// Reads from fd into `into` until it is full, the file ends or a read fails, reading again
// after a signal.
ReadResult readUpTo(int fd, std::span<char> into);

}  // namespace kestal
