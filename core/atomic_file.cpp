// Atomic replacement of a file; see atomic_file.h.
#include "core/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace kestal {
namespace {

// How old a temporary file of ours must be before a later save takes it for one a killed
// process left: far longer than any save takes.
constexpr time_t kStaleTemporaryAge = 5 * 60;
constexpr std::string_view kTemporaryMark = ".kestal-";
constexpr size_t kTemporaryRandomLength = 6;  // mkstemp's XXXXXX
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// ".NAME.kestal-": the start of every temporary file a save of NAME makes.
std::string temporaryPrefix(const std::string& name) {
    return "." + name + std::string(kTemporaryMark);
}

// Removes the temporary files of earlier saves of the same file that were never renamed (the
// process was killed mid-save). Only names of exactly our pattern, only regular files, only old
// ones: a save running now in another process has a young one.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::string prefix = temporaryPrefix(name);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (entryName.size() != prefix.size() + kTemporaryRandomLength || !entryName.starts_with(prefix)) {
            continue;
        }
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > kStaleTemporaryAge) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

mode_t permissionsForNewFile(mode_t wanted) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(wanted & ~mask);
}

}  // namespace

FileIdentity fileIdentity(const struct stat& info) {
    return {true,
            info.st_dev,
            info.st_ino,
            static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec),
            static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

FileIdentity fileIdentity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return fileIdentity(info);
}

std::string resolveLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) {
            return current;
        }
        target.resize(static_cast<size_t>(n));
        current = target.front() == '/' ? target : joined(folderOf(current), target);
    }
    return path;
}

WriteResult writeFileAtomically(const std::string& requested, std::span<const uint8_t> bytes, mode_t newFileMode) {
    const std::string path = resolveLinks(requested);
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        return {false, "It is not a regular file, so it is not replaced", {}};
    }
    // A folder that others may write lets anyone rename over any file in it; a file the user
    // may not write is still not the user's to replace.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return {false, std::string("You may not write it (") + std::strerror(errno) + "), so it is not replaced", {}};
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : permissionsForNewFile(newFileMode);

    const std::string folder = folderOf(path);
    const std::string name = nameOf(path);
    removeStaleTemporaries(folder, name);
    std::string temporary = joined(folder, temporaryPrefix(name) + "XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return {false, std::strerror(errno), {}};
    }
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return WriteResult{false, std::strerror(error), {}};
    };
    // A member of the file's group may still keep the group; where both fail, the file keeps
    // our own owner and group, as the save goes on all the same.
    [[maybe_unused]] const bool ownerKept =
        !exists || ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    struct stat written {};
    // The mode after the owner: a change of owner clears the set-user and set-group bits.
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 || ::fstat(fd, &written) != 0) {
        return fail(errno);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return {false, std::strerror(error), {}};
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return {false, std::strerror(error), {}};
    }
    // The rename itself reaches the disk only when the folder is synced.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {true, {}, fileIdentity(written)};
}

ReadResult readUpTo(int fd, std::span<char> into) {
    ReadResult result;
    while (result.count < into.size()) {
        const ssize_t n = ::read(fd, into.data() + result.count, into.size() - result.count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            result.error = n < 0 ? errno : 0;
            break;
        }
        result.count += static_cast<size_t>(n);
    }
    return result;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            if (n < 0) {
                bytes.clear();
                return false;
            }
            return true;
        }
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace kestal
