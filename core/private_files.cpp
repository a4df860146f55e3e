// Private folders and files; see private_files.h.
#include "core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kestal {

// Judges whether a folder belongs to the user alone, and reads and writes files inside such a
// folder. Preparing a folder makes it or tightens its mode, then ends in the same check that an
// existing folder gets. Folder problems come back as a sentence, with an empty one meaning none,
// while reading answers with a bool and writing with a WriteResult. Neither the reader nor the
// writer checks the folder, so a caller prepares it first.
std::string privateFolderProblem(const std::string& folder) {
    struct stat info {};
    const std::string named = "The folder \"" + folder + "\" ";
    if (::lstat(folder.c_str(), &info) != 0) {
        return named + "cannot be used: " + std::strerror(errno);
    }
    if (S_ISLNK(info.st_mode)) {
        return named + "is a symbolic link, which could lead to another user's folder";
    }
    if (!S_ISDIR(info.st_mode)) {
        return named + "is not a folder";
    }
    if (info.st_uid != ::geteuid()) {
        return named + "belongs to another user";
    }
    if ((info.st_mode & 077) != 0) {
        return named + "may be read or written by other users (its mode is not 0700)";
    }
    return {};
}

std::string preparePrivateFolder(const std::string& folder) {
    struct stat info {};
    // If lstat fails for another reason, `info` is still all zero, so the branch below does not
    // apply and the final check reports the error.
    if (::lstat(folder.c_str(), &info) != 0 && errno == ENOENT) {
        std::error_code error;
        // An error here is not reported on its own: if a parent is still missing, the mkdir below
        // fails and says so.
        std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), error);
        // EEXIST means that something appeared at the path after the lstat; the final check
        // decides whether it will do.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return "The folder \"" + folder + "\" cannot be made: " + std::strerror(errno);
        }
    } else if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0 &&
               (info.st_mode & 077) != 0) {
        // Earlier versions made the folder with the usual mode 0755: no one else could put
        // anything in it, so it is the user's alone once the others may no longer read it.
        ::chmod(folder.c_str(), 0700);
    }
    // The folder is looked at afresh, so a chmod that failed shows up here as a problem.
    return privateFolderProblem(folder);
}

bool readPrivateFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps a FIFO without a
    // writer from hanging it; the fstat below then turns the FIFO down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Zero is the end of the file and counts as success; a negative result is a read
            // error.
            ok = n == 0;
            break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

WriteResult writePrivateFile(const std::string& path, std::span<const uint8_t> bytes) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string temporary = folder + "/." + name + ".kestal-XXXXXX";
    // mkostemp makes a new file (O_EXCL, so never through a link) with mode 0600.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return {false, std::strerror(errno)};
    }
    size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that takes no bytes sets no errno, so it is reported as a full disk instead
            // of being retried without end.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Synced before the rename, so that the path does not come to name a file whose bytes have not
    // reached the disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    struct stat info {};
    if (error == 0 && ::fstat(fd, &info) != 0) {
        error = errno;
    }
    // The descriptor is closed even after a failure, and the earlier error is kept because it
    // names the cause.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    // rename replaces whatever is at the path, a link included, and never follows it.
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return {false, std::strerror(error)};
    }
    return {true, {}, fileIdentity(info)};
}

}  // namespace kestal
