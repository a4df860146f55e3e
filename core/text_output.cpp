// Text for a terminal without iostreams; see text_output.h.
#include "core/text_output.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace kestal {
namespace {

constexpr size_t kHeldBytes = 16 * 1024;

}  // namespace

TextOutput& TextOutput::operator<<(std::string_view text) {
    // A big piece goes out as it is, after what is held: the agenda hands over its reminders in
    // pieces of 16 KB, and copying them here cost a second buffer and its pages.
    if (m_fd >= 0 && text.size() >= kHeldBytes) {
        flush();
        writeAll(text);
        return *this;
    }
    m_text += text;
    if (m_fd >= 0 && (m_flushEachTime || m_text.size() >= kHeldBytes)) {
        flush();
    }
    return *this;
}

namespace {

template <typename Number>
std::string_view decimal(Number value, char (&digits)[24]) {
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    return std::string_view(digits, static_cast<size_t>(end - digits));
}

}  // namespace

TextOutput& TextOutput::operator<<(long long value) {
    char digits[24];
    return *this << decimal(value, digits);
}

TextOutput& TextOutput::operator<<(unsigned long long value) {
    char digits[24];
    return *this << decimal(value, digits);
}

void TextOutput::flush() {
    if (m_fd < 0) {
        return;
    }
    writeAll(m_text);
    m_text.clear();
}

void TextOutput::writeAll(std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(m_fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<size_t>(written);
    }
}

}  // namespace kestal
