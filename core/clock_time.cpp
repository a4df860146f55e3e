// Stored times on a 24-hour clock; see clock_time.h.
#include "core/clock_time.h"

namespace kestal {

std::optional<ClockTime> clockTime(int hour, int minute, char marker) {
    // Tested before the conversion, because 12 with a becomes 0 there and must pass the range
    // check as midnight.
    if (hour == 0) {
        return std::nullopt;
    }
    int h = hour;
    if (marker == 'a' || marker == 'A') {
        h = hour == 12 ? 0 : hour;
    } else if (marker == 'p' || marker == 'P') {
        // An hour past 12 stays as stored: 17 with p is 17.
        h = hour < 12 ? hour + 12 : hour;
    }
    if (h < 0 || h > 23 || minute < 0 || minute > 59) {
        return std::nullopt;
    }
    return ClockTime{h, minute};
}

}  // namespace kestal
