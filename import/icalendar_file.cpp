// Reading an iCalendar file and refusing it as a whole; see icalendar_file.h.
#include "import/icalendar_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/atomic_file.h"
#include "import/icalendar_bounds.h"

namespace kestal {
namespace {

std::string megabytes(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

std::string tooLarge(size_t bytes) {
    return "The file is too large to import (" + megabytes(bytes) + "; at most " + megabytes(kMaxICalendarBytes) + ").";
}

std::string cannotOpen(const std::string& path, std::string_view why) {
    return "Cannot open \"" + path + "\": " + std::string(why);
}

std::string_view trimmedText(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // A 0x1a byte counts as blank at the end alone; one at the start stays and makes the text fail
    // the BEGIN:VCALENDAR test.
    const size_t last = text.find_last_not_of(" \t\r\n\x1a");
    return text.substr(first, last - first + 1);
}

}  // namespace

// The sizes are compared first because std::equal walks b for as long as a lasts. The casts matter
// since std::tolower is undefined for negative char values, which bytes above 0x7f can be.
bool sameICalendarName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string readICalendarText(const std::string& path, std::string& text, size_t atMost) {
    // Emptied first, so that a refused file leaves no text of an earlier call behind.
    text.clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return cannotOpen(path, std::strerror(errno));
    }
    // Tested before open(), which would wait on a named pipe until something writes to it.
    if (!S_ISREG(info.st_mode)) {
        return cannotOpen(path, "not a regular file");
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxICalendarBytes) {
        return tooLarge(size_t(info.st_size));
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return cannotOpen(path, std::strerror(errno));
    }
    // The size as seen above: a file that grows meanwhile is read only that far, one that
    // shrinks as far as it goes.
    text.resize(std::min(size_t(info.st_size), atMost));
    const size_t done = readUpTo(fd, text).count;
    ::close(fd);
    // Cuts off the zero bytes that resize() put beyond what was read; icalendarRefusal would take
    // them for binary data.
    text.resize(done);
    return {};
}

// Goes from the cheapest test to the dearest, and the first that fails gives the reason. The begin
// and end are looked for in the trimmed text, so blank lines around the calendar do no harm.
std::string icalendarRefusal(std::string_view text) {
    if (text.size() > kMaxICalendarBytes) {
        return tooLarge(text.size());
    }
    const std::string_view trimmed = trimmedText(text);
    constexpr std::string_view kBegin = "BEGIN:VCALENDAR", kEnd = "END:VCALENDAR";
    if (trimmed.empty()) {
        return "The file is empty: it holds no calendar.";
    }
    if (!sameICalendarName(trimmed.substr(0, kBegin.size()), kBegin)) {
        return "The file is not an iCalendar file: it does not begin with BEGIN:VCALENDAR.";
    }
    if (trimmed.size() < kEnd.size() || !sameICalendarName(trimmed.substr(trimmed.size() - kEnd.size()), kEnd)) {
        return "The file ends before END:VCALENDAR: it is cut short or damaged. Nothing was imported.";
    }
    // readICalendar hands the text to libical as a C string, which would end at the first zero
    // byte and silently lose the rest.
    if (text.find('\0') != std::string_view::npos) {
        return "The file holds binary data: it is not an iCalendar file.";
    }
    return checkICalendarBounds(text);
}

}  // namespace kestal
