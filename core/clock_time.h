// A time of day as an event stores it (an hour of 1 to 12 and a marker character) read on a
// 24-hour clock, for the exports and the alerts, which need the hour the user meant:
//
//   clockTime(12, 0, 'a') == ClockTime{0, 0}     // midnight
//   clockTime(12, 30, 'p') == ClockTime{12, 30}  // half past noon
//   clockTime(9, 15, 'p') == ClockTime{21, 15}
//   clockTime(17, 5, 'x') == ClockTime{17, 5}    // another marker: a 24-hour clock
#pragma once

#include <optional>

namespace kestal {

struct ClockTime {
    int hour = 0;
    int minute = 0;

    int minutesOfDay() const { return hour * 60 + minute; }
    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The stored time on a 24-hour clock: marker a or A is the morning (12 is midnight), p or P the
// afternoon (12 is noon), any other marker a 24-hour clock. std::nullopt for no time (hour 0)
// and for a time outside the day (25:00, 10:60a, a negative minute).
std::optional<ClockTime> clockTime(int hour, int minute, char marker);

}  // namespace kestal
