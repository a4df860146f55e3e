// The fingerprint's text form; see fingerprint.h.
#include "core/fingerprint.h"

#include <cstdio>

namespace kestal {

std::string fingerprintHex(uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

}  // namespace kestal
