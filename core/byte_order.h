// Little-endian reads and writes of 16-bit values and raw byte runs at fixed offsets, for the
// record codecs. Offsets are checked by the callers' layouts, not here.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace kestal {

inline int16_t getInt16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

inline void putInt16(std::span<uint8_t> bytes, size_t offset, int16_t value) {
    const auto v = static_cast<uint16_t>(value);
    bytes[offset] = static_cast<uint8_t>(v & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(v >> 8);
}

inline char getChar(std::span<const uint8_t> bytes, size_t offset) { return static_cast<char>(bytes[offset]); }

inline void putChar(std::span<uint8_t> bytes, size_t offset, char value) {
    bytes[offset] = static_cast<uint8_t>(value);
}

template <typename Field>
void getBytes(std::span<const uint8_t> bytes, size_t offset, Field& field) {
    std::memcpy(field.data(), bytes.data() + offset, field.size());
}

template <typename Field>
void putBytes(std::span<uint8_t> bytes, size_t offset, const Field& field) {
    std::memcpy(bytes.data() + offset, field.data(), field.size());
}

}  // namespace kestal
