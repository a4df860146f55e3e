// The folder watch of file_writes.h.
#include "tests/support/file_writes.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace kestal::test {

// The descriptor is non-blocking because drain() reads until the queue is empty and would
// otherwise wait there for the next change.
FileWrites::FileWrites(const std::string& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd < 0 || ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_MODIFY) < 0) {
        throw std::runtime_error("cannot watch " + folder + ": " + std::strerror(errno));
    }
}

FileWrites::~FileWrites() {
    ::close(m_fd);
}

// Takes in the queued notices first, so writes made just before the call are counted. A name with
// no notices gets zero counts.
FileWrites::Count FileWrites::of(const std::string& name) {
    drain();
    return m_counts[name];
}

void FileWrites::drain() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A notice without a name concerns the folder itself and is not counted.
            if (event->len > 0) {
                Count& count = m_counts[event->name];
                if (event->mask & IN_MOVED_TO) {
                    ++count.replaced;
                }
                if (event->mask & IN_MODIFY) {
                    ++count.writtenInPlace;
                }
            }
            // Notices vary in length: the name, with its padding, follows the fixed part.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// A file that cannot be examined gives the zero stamp, so two missing files compare equal.
FileStamp fileStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {static_cast<unsigned long>(info.st_ino),
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

}  // namespace kestal::test
