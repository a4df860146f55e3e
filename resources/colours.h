// The colours the windows draw their texts in, in one table. Each keeps the hue and the meaning
// of the colour the program has always used (holidays yellow, the reminder's lines red, green and
// violet), made darker only as far as a contrast of 4.5:1 against its background needs, the
// ratio the web's accessibility guidelines ask of small text; where a text colour could not
// stay what it means on its background (yellow digits on the light grey of a day), the
// background is darkened instead. The ratio of every pair is checked by a test that reads the
// templates and the calendar's day colours.
#pragma once

#include <cstdint>

#include "resources/resources.h"

namespace kestal::res::colour {

constexpr int32_t kBlack = rgb(0, 0, 0);
constexpr int32_t kWhite = rgb(255, 255, 255);
constexpr int32_t kNearBlack = rgb(16, 16, 16);

// The calendar's days: black, or blue for a day with an event, on light grey; yellow for a day
// of a holiday of several days, on a grey dark enough for yellow to be read (was light grey,
// 1.5:1); today white on black.
constexpr int32_t kDayBackground = rgb(204, 204, 204);
constexpr int32_t kEventDigits = rgb(0, 0, 255);
constexpr int32_t kHolidaySpanDigits = rgb(255, 255, 0);
constexpr int32_t kHolidaySpanBackground = rgb(112, 112, 112);
// The weekday headings over the grid, on the window's own background (was 255, 0, 0: 3.5:1).
constexpr int32_t kHeadingRed = rgb(217, 0, 0);

// The current events dialog's lines on near-white: the heading red (was 255, 28, 0: 3.7:1), the
// date line green (was 57, 173, 0: 2.8:1), the note violet (was 255, 97, 255: 2.4:1), the
// description black.
constexpr int32_t kReminderBackground = rgb(251, 251, 251);
constexpr int32_t kReminderHeading = rgb(227, 25, 0);
constexpr int32_t kReminderWhen = rgb(44, 132, 0);
constexpr int32_t kReminderNote = rgb(179, 68, 179);

// The "Scheduled Program" dialog's description, red on near-white (was 255, 0, 0: 3.9:1).
constexpr int32_t kProgramDescription = rgb(232, 0, 0);
constexpr int32_t kProgramBackground = rgb(252, 252, 252);

// The statistics dialog's two totals, blue on near-white.
constexpr int32_t kStatisticsBackground = rgb(253, 253, 253);
constexpr int32_t kEventTotal = rgb(32, 40, 255);
constexpr int32_t kProgramTotal = rgb(56, 85, 255);

// The main window's two fields, black on grey.
constexpr int32_t kFieldGrey = rgb(201, 201, 201);

}  // namespace kestal::res::colour
