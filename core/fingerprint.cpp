// The fingerprint's text form; see fingerprint.h.
#include "core/fingerprint.h"

#include <cstdio>
#include <cstring>

namespace kestal {

uint64_t wordFingerprint(std::span<const uint8_t> bytes) {
    uint64_t hash = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * 1099511628211ull;
        hash ^= hash >> 32;  // the high bits of each step reach the low ones of the next
    }
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

std::string fingerprintHex(uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

}  // namespace kestal
