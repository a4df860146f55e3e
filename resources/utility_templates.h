// The small dialogs of the Edit, Utilities, Options and Help menus: Find Event (3205),
// Database Statisitics (3168), Product Information (3019), Date Calculator (3209) and
// Options (3156). Their controls' identifiers are the constants the dialogs' code uses.
#pragma once

#include <array>

#include "resources/colours.h"
#include "resources/template_builders.h"

namespace kestal::res {

namespace find {
constexpr int kDialog = 3205;
// The same number, 3020, is kFrame in product and the first group box in calculator and options.
// Identifiers are unique only within one dialog, so use them with their namespace.
constexpr int kLabel = 3020;
constexpr int kTextField = 3206;
constexpr int kSearchButton = 1;
constexpr int kCancelButton = 3208;

using namespace build;
// The array's length is deduced from the list, so a control is added by adding a line, provided
// its builder returns the same type as the others. The second argument of entry is the text limit,
// here 68; it is not a coordinate.
inline constexpr std::array kControls{
    label(kLabel, "Find Text:", 8, 26, 40, 8),
    entry(kTextField, 68, 52, 26, 246, 8, style::kTabStop | style::kGroup),
    pushButton(kSearchButton, "~Search", 8, 6, 50, 14, style::kTabStop | style::kGroup | style::kDefault),
    pushButton(kCancelButton, "~Cancel", 64, 6, 50, 14),
};
// The size has to follow the controls by hand: the text field ends at 52 + 246 = 298 of 307 across
// and at 26 + 8 = 34 of 42 in height, so a longer field needs a wider dialog.
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Find Event", 0, 0, 307, 42, kControls});
}  // namespace find

namespace statistics {
constexpr int kDialog = 3168;
// The picture in kControls repeats this number as the text "#1020". Nothing ties the two together,
// so change both.
constexpr int kIcon = 1020;
constexpr int kEventCount = 3169;
constexpr int kProgramCount = 3170;
constexpr int kOkButton = 3171;
constexpr int kHelpPanel = 5032;

// The count fields of the period rows in the order "Once off:" .. "Reoccuring:", then those
// of the type rows in the order "Normal:" .. "Custom:".
inline constexpr std::array kPeriodCounts{3172, 3173, 3174, 3175, 3176, 3197};
// The identifiers jump from 3182 to 3189 and from 3194 to 3199, so a type's field must be taken by
// its position and never computed from the first identifier: index 5 is 3189, the field beside
// "Class/Lecture:".
inline constexpr std::array kTypeCounts{3178, 3179, 3180, 3181, 3182, 3189, 3190, 3191, 3192, 3193, 3194, 3199};

using namespace build;
constexpr std::string_view kCountFont = "7.Helv";

// Builds one count field; only the identifier and the position differ between rows. The text is
// right-aligned in a box 26 wide, so digits end at x + 26: the period column at 82 ends at 108,
// inside its group box, whose edge is at 8 + 110 = 118.
constexpr ControlTemplate count(int id, int x, int y) {
    return withFont(withColours(label(id, "122", x, y, 26, 7, style::kRight), colour::kNearBlack, kNoColour),
                    kCountFont);
}

// The rows spell out their count identifiers as numbers, and the same numbers stand in
// kPeriodCounts and kTypeCounts; change both places together, or a count goes to a field that does
// not exist. Within a column y falls by 10 from row to row in the order of those arrays, from 90
// down to 40, and the second column of types starts again at 90.
inline constexpr std::array kControls{
    picture(kUnnamed, style::kIcon, "#1020", 8, 112),
    label(kUnnamed, "Event Reminder Records:", 44, 122, 100, 8),
    withColours(label(kEventCount, "Text", 146, 122, 30, 8, style::kRight), colour::kEventTotal,
                colour::kStatisticsBackground),
    label(kUnnamed, "Program Scheduler Records:", 188, 122, 110, 8),
    withColours(label(kProgramCount, "Text", 300, 122, 30, 8, style::kRight), colour::kProgramTotal,
                colour::kStatisticsBackground),

    groupBox(kUnnamed, "Period Types", 8, 32, 110, 76),
    label(kUnnamed, "Once off:", 14, 90, 62, 7),
    count(3172, 82, 90),
    label(kUnnamed, "Weekly:", 14, 80, 62, 7),
    count(3173, 82, 80),
    label(kUnnamed, "Monthly:", 14, 70, 62, 7),
    count(3174, 82, 70),
    label(kUnnamed, "Special Monthly:", 14, 60, 62, 7),
    count(3175, 82, 60),
    label(kUnnamed, "Yearly:", 14, 50, 62, 7),
    count(3176, 82, 50),
    label(kUnnamed, "Reoccuring:", 14, 40, 62, 7),
    count(3197, 82, 40),

    groupBox(kUnnamed, "Event Types", 124, 32, 228, 76),
    label(kUnnamed, "Normal:", 130, 90, 62, 7),
    count(3178, 196, 90),
    label(kUnnamed, "Meeting:", 130, 80, 62, 7),
    count(3179, 196, 80),
    label(kUnnamed, "Appointment:", 130, 70, 62, 7),
    count(3180, 196, 70),
    label(kUnnamed, "Travel:", 130, 60, 62, 7),
    count(3181, 196, 60),
    label(kUnnamed, "Holiday:", 130, 50, 62, 7),
    count(3182, 196, 50),
    label(kUnnamed, "Class/Lecture:", 130, 40, 62, 7),
    count(3189, 196, 40),
    label(kUnnamed, "Exam/Test:", 240, 90, 62, 7),
    count(3190, 314, 90),
    label(kUnnamed, "Social Event:", 240, 80, 62, 7),
    count(3191, 314, 80),
    label(kUnnamed, "Birthday:", 240, 70, 62, 7),
    count(3192, 314, 70),
    label(kUnnamed, "Wedding:", 240, 60, 62, 7),
    count(3193, 314, 60),
    label(kUnnamed, "Death:", 240, 50, 62, 7),
    count(3194, 314, 50),
    label(kUnnamed, "Custom:", 240, 40, 62, 7),
    count(3199, 314, 40),

    pushButton(kOkButton, "Ok", 155, 8, 50, 14, style::kTabStop | style::kGroup | style::kDefault),
};
// The wider group box ends at 124 + 228 = 352 of 360, and the top row of totals at 122 + 8 = 130
// of 138, which leaves a margin of 8 on both sides.
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Database Statisitics", 0, 0, 360, 138, kControls});
}  // namespace statistics

namespace product {
constexpr int kDialog = 3019;
constexpr int kFrame = 3020;
constexpr int kBitmap = 3026;
// Repeated as the text "#1019" in kControls; the two have to agree.
constexpr int kProductBitmap = 1019;
constexpr int kVersion = 3022;
constexpr int kReleaseDate = 3024;
constexpr int kCloseButton = 1;
// This is the number in the image button's text "#1". It is independent of kCloseButton, which is
// a control identifier and merely has the same value.
constexpr int kButtonIcon = 1;
constexpr int kHelpPanel = 5000;

using namespace build;
// Everything but the bitmap is centred on x = 151, half the dialog's width of 302: the frame (6 +
// 290 / 2), both labels (12 + 278 / 2) and the button (136 + 30 / 2). A change of one width has to
// keep that middle. In the picture's line the plain kBitmap is the identifier 3026, while
// style::kBitmap says what kind of picture it is.
inline constexpr std::array kControls{
    groupBox(kFrame, "", 6, 6, 290, 120),
    picture(kBitmap, style::kBitmap, "#1019", 0, 62),
    label(kVersion, "Version 1.05", 12, 46, 278, 8, style::kCentre),
    label(kReleaseDate, "Release Date: 1st September, 1995", 12, 36, 278, 8, style::kCentre),
    pushButton(kCloseButton, "#1", 136, 12, 30, 20, style::kTabStop | style::kGroup | style::kDefault | style::kImage),
};
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Product Information", 0, 0, 302, 131, kControls});
}  // namespace product

namespace calculator {
constexpr int kDialog = 3209;
// Each date has two pairs of fields laid over each other at x = 75 and x = 98: the day-first pair
// is visible in the template and the month-first pair is flagged kHidden. To change the order,
// hide one pair and show the other for both dates, or two fields lie on the same spot. The year
// field is shared by both orders.
constexpr int kStartDayFirst = 3030;     // first start field, day-first order
constexpr int kStartMonthFirst = 3210;   // first start field, month-first order
constexpr int kStartMonthSecond = 3033;  // second start field, day-first order
constexpr int kStartDaySecond = 3211;    // second start field, month-first order
constexpr int kStartYear = 3035;
constexpr int kStartDayNumber = 3221;
// The finish fields pair up like the start ones: 3213 then 3215 for day-first order, 3212 then
// 3214 for month-first. Their identifiers have no constant distance from the start fields' ones,
// so one cannot be computed from the other.
constexpr int kFinishDayFirst = 3213;
constexpr int kFinishMonthFirst = 3212;
constexpr int kFinishMonthSecond = 3215;
constexpr int kFinishDaySecond = 3214;
constexpr int kFinishYear = 3216;
constexpr int kFinishDayNumber = 3222;
// Stands before "day(s);" on the first result row. The three breakdown fields share the row below,
// days first and years last.
constexpr int kDifference = 3217;
constexpr int kBreakdownDays = 3218;
constexpr int kBreakdownMonths = 3219;
constexpr int kBreakdownYears = 3220;
// Calculate is the default button and has identifier 1 here, while Ok is 3074. In options it is Ok
// that has 1, so code shared between the dialogs cannot take 1 to mean Ok.
constexpr int kCalculateButton = 1;
constexpr int kOkButton = 3074;
constexpr int kHelpPanel = 5031;

using namespace build;
using style::kGroup;
using style::kTabStop;
// The results stand right-aligned against the units that follow them ("26 day(s)").
inline constexpr std::array kControls{
    groupBox(3020, "Date Inputs", 10, 79, 258, 50),
    label(3072, "Start Date:", 25, 107, 48, 8),
    entry(kStartDayFirst, 2, 75, 107, 12, 8, kTabStop | kGroup),
    entry(kStartMonthFirst, 2, 75, 107, 12, 8, kTabStop | kGroup | style::kHidden),
    label(3031, "-", 90, 107, 5, 8),
    entry(kStartMonthSecond, 2, 98, 107, 12, 8),
    entry(kStartDaySecond, 2, 98, 107, 12, 8, kTabStop | style::kHidden),
    label(3034, "-", 112, 107, 5, 8),
    entry(kStartYear, 4, 121, 107, 22, 8),
    label(3184, "Julian Date:", 183, 108, 42, 7),
    label(kStartDayNumber, "", 229, 108, 28, 7),
    label(3022, "Finish Date:", 20, 87, 53, 8),
    entry(kFinishDayFirst, 2, 75, 87, 12, 8),
    entry(kFinishMonthFirst, 2, 75, 87, 12, 8, kTabStop | style::kHidden),
    label(3025, "-", 90, 87, 5, 8),
    entry(kFinishMonthSecond, 2, 98, 87, 12, 8),
    entry(kFinishDaySecond, 2, 98, 87, 12, 8, kTabStop | style::kHidden),
    label(3024, "-", 112, 87, 5, 8),
    entry(kFinishYear, 4, 121, 87, 22, 8),
    label(3185, "Julian Date:", 183, 88, 42, 7),
    label(kFinishDayNumber, "", 229, 88, 28, 7),
    groupBox(3023, "Calculation Results", 10, 33, 258, 41),
    label(3058, "\u2022", 14, 54, 5, 7),
    label(3037, "Difference Between Dates:", 20, 54, 116, 8),
    label(kDifference, "", 138, 55, 25, 7, style::kRight),
    label(3060, "day(s);", 165, 55, 30, 7),
    label(3068, "\u2022", 14, 44, 5, 6),
    label(kBreakdownDays, "", 138, 44, 10, 6, style::kRight),
    label(3063, "day(s)", 149, 44, 24, 6),
    label(kBreakdownMonths, "", 173, 44, 10, 6, style::kRight),
    label(3070, "month(s) ", 184, 44, 36, 6),
    label(kBreakdownYears, "", 220, 44, 16, 6, style::kRight),
    label(3065, "year(s).", 237, 44, 30, 6),
    pushButton(kCalculateButton, "~Calculate", 79, 9, 70, 14, kTabStop | kGroup | style::kDefault),
    pushButton(kOkButton, "~Ok", 169, 9, 40, 14),
};
// The group boxes stack with a gap of 5: the results end at 33 + 41 = 74 and the inputs begin at
// 79, ending at 129 of 135.
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Date Calculator", 0, 0, 279, 135, kControls});
}  // namespace calculator

namespace options {
constexpr int kDialog = 3156;
constexpr int kSaveRemovedBox = 3157;
constexpr int kSaveFileField = 3159;
constexpr int kViewerField = 3160;
constexpr int kOkButton = 1;
constexpr int kCancelButton = 3162;
constexpr int kHelpButton = 3163;
constexpr int kHelpPanel = 5030;
// Limits both the saved-events file's name and the viewer's name.
constexpr int kNameLimit = 160;
// Our own: the full path the saved-events file is written to, under its name.
constexpr int kSaveFilePath = 3250;
// Our own: how the boot check reminds (the profile's Remind With).
constexpr int kRemindersGroup = 3251;
constexpr int kRemindWithLabel = 3252;
// Of the two radio buttons only this first one is given kGroup, which keeps the second in the same
// group. Flagging the second as well would split the choice in two.
constexpr int kRemindWithDialog = 3253;
constexpr int kRemindWithNotification = 3254;
// Our own: the alerts' lead before a timed event (the profile's Alert Minutes, 0 to 1440).
constexpr int kAlertMinutesLabel = 3255;
constexpr int kAlertMinutesField = 3256;
// Four characters are needed for 1440 but also admit values up to 9999, so the length limit alone
// does not keep the range.
constexpr int kAlertMinutesLimit = 4;

using namespace build;
using style::kGroup;
using style::kTabStop;
// Given to the captions, the check box and the radio buttons; the entries, the path label and the
// push buttons are built without it.
constexpr std::string_view kLabelFont = "10.Helv";
// The path label fills 110 to 118, between the group box's edge at 108 and the file name entry at
// 120, so another row there needs a taller group box. The boxes are 6 apart (58 to 64, 102 to
// 108), and whatever grows one has to move those above it.
inline constexpr std::array kControls{
    withFont(groupBox(3020, "Delete Options", 8, 108, 307, 54), kLabelFont),
    withFont(checkBox(kSaveRemovedBox, "Save Deleted/Removed Data", 16, 138, 150, 10), kLabelFont),
    withFont(label(3158, "Text Filename:", 16, 120, 86, 8), kLabelFont),
    entry(kSaveFileField, kNameLimit, 104, 120, 202, 8, kTabStop | kGroup),
    label(kSaveFilePath, "", 104, 110, 202, 8),
    withFont(groupBox(3072, "External Programs", 8, 64, 307, 38), kLabelFont),
    withFont(label(3022, "Text Viewer/Editor:", 16, 78, 86, 8), kLabelFont),
    entry(kViewerField, kNameLimit, 104, 78, 202, 8, kTabStop | kGroup),
    withFont(groupBox(kRemindersGroup, "Reminders", 8, 30, 307, 28), kLabelFont),
    withFont(label(kRemindWithLabel, "Remind With:", 16, 38, 86, 8), kLabelFont),
    withFont(radio(kRemindWithDialog, "~Dialog", 104, 37, 48, 10, kTabStop | kGroup), kLabelFont),
    withFont(radio(kRemindWithNotification, "~Notification", 154, 37, 70, 10), kLabelFont),
    withFont(label(kAlertMinutesLabel, "Alert Minutes:", 228, 38, 56, 8), kLabelFont),
    entry(kAlertMinutesField, kAlertMinutesLimit, 286, 38, 22, 8, kTabStop | kGroup),
    pushButton(kOkButton, "~Ok", 8, 8, 50, 14, kTabStop | kGroup | style::kDefault),
    pushButton(kCancelButton, "Cancel", 64, 8, 50, 14),
    pushButton(kHelpButton, "~Help", 120, 8, 50, 14, kTabStop | style::kHelp),
};
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Options", 0, 0, 323, 170, kControls});
}  // namespace options

}  // namespace kestal::res
