// Advisory locks between processes; see file_lock.h.
#include "core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "core/atomic_file.h"

namespace kestal {
namespace {

// The pause between two tries while another process holds the lock: short beside any save.
constexpr std::chrono::milliseconds kRetryPause{2};

}  // namespace

// The source is left with -1 and None, so its destructor cannot close the descriptor that now
// belongs to this object.
FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_state(std::exchange(other.m_state, State::None)),
      m_error(std::move(other.m_error)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is given up first; overwriting m_fd would leak its descriptor
        // and keep that lock held.
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_state = std::exchange(other.m_state, State::None);
        m_error = std::move(other.m_error);
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

// Closing the descriptor is what drops the flock, and a second call finds -1 and does nothing. The
// lock file stays on disk: if it were removed, two processes could each lock a different file
// under the same name.
void FileLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // Busy, Refused and Failed outlive the release, so the caller can still ask why there is no
    // lock.
    if (m_state == State::Held) {
        m_state = State::None;
    }
}

FileLock FileLock::onLockFile(const std::string& lockPath, std::chrono::milliseconds wait) {
    FileLock lock;
    const auto refuse = [&](const std::string& why) {
        lock.release();
        lock.m_state = State::Refused;
        lock.m_error = "The lock file \"" + lockPath + "\" " + why + ", so the file it guards cannot be locked.";
        return std::move(lock);
    };
    // Without blocking: a FIFO put in the lock file's place must not hang the program. Without
    // following links: a link planted there would lock a file another process never looks at.
    constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    lock.m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kOpen, 0600);
    // ELOOP (a link) and EISDIR (a folder) skip the second try, which would open a folder
    // successfully; their errno goes on to the checks below.
    if (lock.m_fd < 0 && errno != ELOOP && errno != EISDIR) {
        // A lock file of the user's own that the user may only read still locks.
        lock.m_fd = ::open(lockPath.c_str(), O_RDONLY | kOpen);
    }
    if (lock.m_fd < 0) {
        // Saved now because lstat may overwrite errno.
        const int error = errno;
        struct stat there {};
        if (::lstat(lockPath.c_str(), &there) != 0) {
            lock.m_state = State::Failed;
            lock.m_error = std::strerror(error);
            return lock;
        }
        if (S_ISLNK(there.st_mode)) {
            return refuse("is a symbolic link");
        }
        if (S_ISDIR(there.st_mode)) {
            return refuse("is a folder");
        }
        return refuse(std::string("cannot be opened (") + std::strerror(error) + ")");
    }
    struct stat info {};
    // The checks look at the opened descriptor, not the path, so they hold for the very file that
    // gets locked even if the name is replaced meanwhile.
    if (::fstat(lock.m_fd, &info) != 0) {
        return refuse(std::string("cannot be examined (") + std::strerror(errno) + ")");
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse("is not a regular file");
    }
    // The effective user must be the owner, so even root is refused on another user's lock file.
    if (info.st_uid != ::geteuid()) {
        return refuse("belongs to another user");
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // A negative wait blocks inside flock for as long as it takes. Zero tries once. A wait of 5 ms
    // tries at about 0, 2, 4 and 6 ms, then ends as Busy.
    const int operation = wait < std::chrono::milliseconds::zero() ? LOCK_EX : LOCK_EX | LOCK_NB;
    while (::flock(lock.m_fd, operation) != 0) {
        // A signal interrupted the call, which says nothing about the lock, so it is tried again
        // at once.
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            lock.m_state = State::Failed;
            lock.m_error = std::strerror(errno);
            lock.release();
            return lock;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.release();
            lock.m_state = State::Busy;
            return lock;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    lock.m_state = State::Held;
    return lock;
}

FileLock FileLock::forDatabase(const std::string& path, std::chrono::milliseconds wait) {
    return onLockFile(databaseLockPath(path), wait);
}

// The name is built from what resolveLinks returns, so the result lies in that file's folder:
// "/data/x.CAL" with ".lock" gives "/data/.x.CAL.lock", and a bare "x.CAL" gives ".x.CAL.lock".
std::string besideDatabase(const std::string& path, std::string_view suffix) {
    const std::string target = resolveLinks(path);
    const size_t slash = target.rfind('/');
    if (slash == std::string::npos) {
        return "." + target + std::string(suffix);
    }
    return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + std::string(suffix);
}

std::string databaseLockPath(const std::string& path) {
    return besideDatabase(path, ".lock");
}

std::string FileLock::busyText(const std::string& path) const {
    if (m_state == State::Refused) {
        return m_error + " The event file \"" + path + "\" was left as it is.";
    }
    return fileBusyText(path);
}

std::string fileBusyText(const std::string& path) {
    return "The event file \"" + path + "\" is in use by another Kestal process; it was left as it is.";
}

}  // namespace kestal
