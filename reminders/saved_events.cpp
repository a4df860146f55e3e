// The saved-events file; see saved_events.h.
#include "reminders/saved_events.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/event_line.h"

namespace kestal {
namespace {

// Turns a removed event into one line of text and appends it to a file through POSIX calls.
// SavedEventsFile hands the event to appendSavedEvent only when its switch is 1. SavedEventsRun
// owns such a file and is itself that file's reporter, so it learns of a failure from the message
// left in m_lastError. writeAll goes on after a short write or an interrupted call, and gives up
// on any other error.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool appendSavedEvent(const std::string& path, const EventRecord& event, const DateFormat& format, Reporter& reporter) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        reporter.error(kSaveRemovedEventError);
        return false;
    }
    // A line that could not be written whole is a failure too, not a silent loss, and is taken
    // back: the file keeps whole lines only (a full disk would leave a torn last line).
    struct stat before {};
    // Taken before the write, since the old size is what a torn line is cut back to.
    const bool measured = ::fstat(fd, &before) == 0;
    const bool written = writeAll(fd, eventLine(event, format));
    if (!written && measured) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, before.st_size);
    }
    // Some file systems report a failed write only at the close.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        reporter.error(kSaveRemovedEventError);
        return false;
    }
    return true;
}

void SavedEventsFile::eventRemoved(const EventRecord& event) {
    if (m_saveRemovedData == 1) {
        appendSavedEvent(m_saveFile, event, m_format, m_reporter);
    }
}

void SavedEventsRun::eventRemoved(const EventRecord& event) {
    // Without this, one failure would make every later event count as lost.
    m_lastError.clear();
    m_file.eventRemoved(event);
    if (m_lastError.empty()) {
        return;
    }
    if (m_failures++ == 0) {
        m_lost << m_lastError << '\n';
    }
    std::string line = eventLine(event, m_format);
    // The line's own ending goes, as '\n' is added below.
    if (line.ends_with(kLineEnd)) {
        line.resize(line.size() - kLineEnd.size());
    }
    m_lost << line << '\n';
}

std::string savedEventsLostDetail(int failures, std::string_view saveFile) {
    std::string detail = failures == 1 ? "1 removed event" : std::to_string(failures) + " removed events";
    detail += " could not be kept in ";
    detail += saveFile;
    detail += "; the line of each went to standard error.";
    return detail;
}

}  // namespace kestal
