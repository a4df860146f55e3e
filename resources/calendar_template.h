// Dialog 3090, the event calendar: one month as six rows of seven day buttons, Sunday first,
// under the month's title, with the paging buttons and the choice of what a click on a day
// does at the right. Only 37 day buttons exist: a month starts at most on a Saturday (cell 6)
// and has at most 31 days, so cells 37 to 41 are never used.
#pragma once

#include <algorithm>
#include <array>
#include <utility>

#include "resources/colours.h"
#include "resources/template_builders.h"

namespace kestal::res::calendar {

constexpr int kDialog = 3090;

constexpr int kGridFrame = 3020;
constexpr int kFirstDayButton = 3091;  // the button of cell k is kFirstDayButton + k
constexpr int kDayButtonCount = 37;
constexpr int kTitle = 3128;
constexpr int kNextMonthButton = 3129;
constexpr int kPreviousMonthButton = 3130;
constexpr int kNextYearButton = 3131;
constexpr int kPreviousYearButton = 3132;
constexpr int kHelpButton = 3133;
constexpr int kExitButton = 3134;
constexpr int kMouseClickGroup = 3060;
constexpr int kShowsEvents = 3135;
constexpr int kAddsNewEvent = 3136;
constexpr int kHelpPanel = 5002;

// The column headings, Sunday to Saturday.
inline constexpr std::array kHeadings{3072, 3022, 3025, 3023, 3024, 3037, 3058};

// Where the button of cell k lies: row k / 7 from the top, column k % 7 from the left.
constexpr int dayButtonX(int cell) {
    return 24 + 26 * (cell % 7);
}
constexpr int dayButtonY(int cell) {
    return 113 - 19 * (cell / 7);
}
constexpr int kDayButtonWidth = 28;
constexpr int kDayButtonHeight = 21;

// The colours of a shown day by its mark (none, an event, a day of a holiday of several days,
// today): digits and background.
struct DayColours {
    int32_t digits;
    int32_t background;
};
inline constexpr std::array kDayColours{
    DayColours{colour::kBlack, colour::kDayBackground},
    DayColours{colour::kEventDigits, colour::kDayBackground},
    DayColours{colour::kHolidaySpanDigits, colour::kHolidaySpanBackground},
    DayColours{colour::kWhite, colour::kBlack},
};

namespace detail {

using namespace build;

constexpr ControlTemplate heading(int column, std::string_view text) {
    return withFont(withColours(label(kHeadings[static_cast<size_t>(column)], text, dayButtonX(column), 136,
                                      kDayButtonWidth, 8, style::kCentre),
                                colour::kHeadingRed, kNoColour),
                    "8.Helv");
}

constexpr ControlTemplate dayButton(int cell) {
    return pushButton(kFirstDayButton + cell, "00", dayButtonX(cell), dayButtonY(cell), kDayButtonWidth,
                      kDayButtonHeight, style::kNoPointerFocus);
}

template <size_t... Cells>
constexpr std::array<ControlTemplate, sizeof...(Cells)> dayButtons(std::index_sequence<Cells...>) {
    return {dayButton(int(Cells))...};
}

constexpr std::array kFrameAndHeadings{
    groupBox(kGridFrame, "", 16, 12, 200, 136),
    heading(0, "Sun"),
    heading(1, "Mon"),
    heading(2, "Tue"),
    heading(3, "Wed"),
    heading(4, "Thu"),
    heading(5, "Fri"),
    heading(6, "Sat"),
};
constexpr std::array kDays = dayButtons(std::make_index_sequence<kDayButtonCount>{});
constexpr std::array kPagingAndChoice{
    label(kTitle, "Calendar for the month of August, 1995:", 16, 156, 300, 9),
    pushButton(kNextMonthButton, "Next Month", 226, 130, 100, 14, style::kTabStop | style::kGroup),
    pushButton(kPreviousMonthButton, "Previous Month", 226, 113, 100, 14),
    pushButton(kNextYearButton, "Next Year", 226, 96, 100, 14),
    pushButton(kPreviousYearButton, "Previous Year", 226, 79, 100, 14),
    groupBox(kMouseClickGroup, "Mouse Click", 226, 36, 100, 36),
    radio(kShowsEvents, "Shows Events", 232, 52, 90, 10, style::kTabStop | style::kGroup),
    radio(kAddsNewEvent, "Adds New Event", 232, 41, 90, 10),
};
constexpr std::array kHelpAndExit{
    pushButton(kHelpButton, "Help", 226, 14, 36, 14, style::kTabStop | style::kGroup | style::kHelp),
    pushButton(kExitButton, "Exit Calendar", 266, 14, 60, 14, style::kTabStop | style::kGroup),
};

template <size_t... Sizes>
constexpr std::array<ControlTemplate, (Sizes + ...)> join(const std::array<ControlTemplate, Sizes>&... parts) {
    std::array<ControlTemplate, (Sizes + ...)> all{};
    size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + i), i += parts.size()), ...);
    return all;
}

}  // namespace detail

// The day buttons come after the "Mouse Click" choice, so that the grid's one Tab stop (the
// focused day's button) follows it in the Tab order.
inline constexpr std::array kControls =
    detail::join(detail::kFrameAndHeadings, detail::kPagingAndChoice, detail::kDays, detail::kHelpAndExit);
inline constexpr DialogTemplate kTemplate{kDialog, WindowKind::Dialog, "Event Calendar", 0, 0, 337, 175, kControls};

}  // namespace kestal::res::calendar
