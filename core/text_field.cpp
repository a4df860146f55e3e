// Text field rules of the fixed records; see text_field.h.
#include "core/text_field.h"

#include <algorithm>
#include <cstring>

namespace kestal {

// Reads and stores text in fields whose span carries the width, so each limit comes from the field
// itself. Reading copies what fieldView finds; the functions that return a view point into the
// caller's bytes, which must outlive it.
std::string readField(std::span<const char> field) {
    return std::string(fieldView(field));
}

std::string_view fieldView(std::span<const char> field) {
    const void* end = std::memchr(field.data(), '\0', field.size());
    return std::string_view(field.data(), end == nullptr
                                              ? field.size()
                                              : static_cast<size_t>(static_cast<const char*>(end) - field.data()));
}

void storeTerminated(std::span<char> field, std::string_view text) {
    // Without this return, size() - 1 would wrap around for a field of no width.
    if (field.empty()) {
        return;
    }
    // A field of 5 bytes takes "abcd" from "abcdef", leaving the last byte for the NUL.
    const size_t n = std::min(text.size(), field.size() - 1);
    // copy_n, unlike memcpy, is defined for an empty text whose data() is null.
    std::copy_n(text.begin(), n, field.begin());
    field[n] = '\0';
}

void storePadded(std::span<char> field, std::string_view text) {
    const size_t n = std::min(text.size(), field.size());
    std::copy_n(text.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

std::string_view trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    // Text of blanks alone ends here, as substr(npos) would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    return dropTrailingBlanks(text.substr(first));
}

std::string_view dropTrailingBlanks(std::string_view text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace kestal
