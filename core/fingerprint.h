// A short, stable fingerprint of bytes: FNV-1a with 64 bits. It tells whether bytes changed and
// names files after long texts; it is no defence against someone who makes collisions on
// purpose.
//
//   fingerprintHex(fingerprint("abc")) == "e71fa2190541574b"
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kestal {

constexpr uint64_t fingerprint(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// The same idea eight bytes at a time, for fixed records that are fingerprinted by the hundred:
// eight times fewer steps, and as good at telling a change.
uint64_t wordFingerprint(std::span<const uint8_t> bytes);

// Sixteen lower-case hexadecimal digits.
std::string fingerprintHex(uint64_t value);

}  // namespace kestal
