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
    size_t done = 0;
    while (done < m_text.size()) {
        const ssize_t written = ::write(m_fd, m_text.data() + done, m_text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<size_t>(written);
    }
    m_text.clear();
}

}  // namespace kestal
