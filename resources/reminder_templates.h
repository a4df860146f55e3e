// The reminder windows: dialog 3077, "Current Events", in which the waiting events are read one
// at a time, and dialog 3164, "Scheduled Program", the boot check's question about a program
// that may be postponed. Their controls' identifiers are the constants the dialogs' code uses.
#pragma once

#include <array>

#include "resources/colours.h"
#include "resources/template_builders.h"

namespace kestal::res {

namespace current_events {
constexpr int kDialog = 3077;
constexpr int kHeadingLine = 3081;
constexpr int kWhenLine = 3082;
constexpr int kDescriptionLine = 3083;
constexpr int kNoteLine = 3087;
// The black boxes one unit right of and below each line, which give the lines their shadow.
constexpr int kHeadingShadow = 3020;
constexpr int kWhenShadow = 3072;
constexpr int kDescriptionShadow = 3022;
constexpr int kNoteShadow = 3024;
constexpr int kEventLabel = 3025;
constexpr int kPosition = 3088;  // n of "Event n of m"
constexpr int kOfLabel = 3023;
constexpr int kCount = 3086;  // m
// Our own: empty, or, when the list is full, how many more are waiting than it shows.
constexpr int kListFull = 3089;
constexpr int kPreviousButton = 3078;
constexpr int kNextButton = 3079;
constexpr int kOkButton = 3080;
constexpr int kEditButton = 3084;
constexpr int kDeleteButton = 3085;
constexpr int kNextBitmap = 1001;
constexpr int kPreviousBitmap = 1002;
constexpr int kHelpPanel = 5022;

// How many characters of each reminder line the dialog shows.
constexpr int kShownLineWidth = 70;

using namespace build;
constexpr ControlTemplate shadow(int id, int x, int y) {
    return withColours(label(id, "", x + 1, y - 1, 390, 8), colour::kBlack, colour::kBlack);
}
constexpr ControlTemplate line(int id, int32_t text, int y, uint32_t flags) {
    return withColours(label(id, "", 14, y, 390, 8, flags), text, colour::kReminderBackground);
}

// Enter presses the button that has the focus: the focus rules lead the reader through the
// entries and on to "~Ok".
constexpr uint32_t kButton = style::kTabStop | style::kEnterPresses;

// A control earlier in the template lies over the later ones: each line over its shadow.
inline constexpr std::array kControls{
    line(kHeadingLine, colour::kReminderHeading, 76, style::kCentre),
    line(kWhenLine, colour::kReminderWhen, 61, 0),
    // Black, not the desktop's text colour, which a dark desktop makes light on the near-white.
    line(kDescriptionLine, colour::kBlack, 45, 0),
    line(kNoteLine, colour::kReminderNote, 29, 0),
    shadow(kHeadingShadow, 14, 76),
    shadow(kWhenShadow, 14, 61),
    shadow(kDescriptionShadow, 14, 45),
    shadow(kNoteShadow, 14, 29),
    label(kEventLabel, "Event", 342, 92, 24, 8),
    label(kPosition, "", 368, 92, 12, 8, style::kCentre),
    label(kOfLabel, "of", 381, 92, 10, 8),
    label(kCount, "", 392, 92, 18, 8),
    label(kListFull, "", 14, 92, 320, 8),
    pushButton(kPreviousButton, "#1002", 282, 3, 36, 13, kButton | style::kGroup | style::kImage),
    pushButton(kNextButton, "#1001", 318, 3, 36, 13, kButton | style::kImage),
    pushButton(kOkButton, "~Ok", 368, 3, 36, 13, kButton),
    pushButton(kEditButton, "Edit", 14, 4, 32, 12, kButton),
    pushButton(kDeleteButton, "Delete", 45, 4, 32, 12, kButton),
};
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Current Events", 0, 0, 417, 106, kControls});
}  // namespace current_events

namespace scheduled_program {
constexpr int kDialog = 3164;
constexpr int kDescriptionField = 3165;
constexpr int kYesButton = 3166;
constexpr int kNoButton = 3167;
constexpr int kPointer = 1015;
constexpr int kDescriptionWidth = 40;

using namespace build;
inline constexpr std::array kControls{
    picture(kUnnamed, style::kIcon, "#1015", 10, 36),
    label(kUnnamed, "Scheduled Program:", 50, 60, 270, 8),
    withColours(label(kDescriptionField, "", 50, 48, 270, 9), colour::kProgramDescription, colour::kProgramBackground),
    label(kUnnamed, "is due. Do you wish to perform it now?", 50, 36, 270, 8),
    pushButton(kYesButton, "~Yes", 110, 8, 50, 14, style::kTabStop | style::kGroup | style::kEnterPresses),
    pushButton(kNoButton, "~No", 170, 8, 50, 14, style::kTabStop | style::kEnterPresses),
};
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Scheduled Program", 0, 0, 330, 77, kControls});
}  // namespace scheduled_program

}  // namespace kestal::res
