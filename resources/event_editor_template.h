// Dialog 3028, the event editor: the one place where every field of an event is entered.
// The two date fields of each position lie on the same spot; the editor shows the pair that
// follows the national date order. The period buttons form one group, the type buttons another.
#pragma once

#include <array>

#include "resources/template_builders.h"

namespace kestal::res::editor {

// Lays out the event editor's window as constant data: a block of control ids, then one array
// giving each control its text, place, size and style, then the template that joins them to the
// dialog number and the window's size. The table of dialogs holds a pointer to kTemplate and is
// searched by number. An id means something only within its dialog: 3020 is the date label here
// but the grid's frame in the calendar.
constexpr int kDialog = 3028;

constexpr int kDateLabel = 3020;
// The pairs do not follow the order of the ids: day-first uses 3030 and 3033, month-first 3029 and
// 3032. For 14 July the first pair holds 14 and 7, the second 7 and 14.
constexpr int kMonthFirstField = 3029;  // month in the first position (month-first order)
constexpr int kDayFirstField = 3030;    // day in the first position (day-first order)
constexpr int kFirstSeparator = 3031;
constexpr int kDaySecondField = 3032;    // day in the second position (month-first order)
constexpr int kMonthSecondField = 3033;  // month in the second position (day-first order)
constexpr int kSecondSeparator = 3034;
constexpr int kYearField = 3035;
constexpr int kWarningLabel = 3025;
constexpr int kWarningDaysField = 3036;

constexpr int kPeriodGroup = 3037;
// The six period buttons run without a gap from 3038 to 3043, in their order from top to bottom.
// Only the last has a field of its own, the number of days.
constexpr int kOnceOff = 3038;
constexpr int kWeekly = 3039;
constexpr int kMonthly = 3040;
constexpr int kSpecialMonthly = 3041;
constexpr int kYearly = 3042;
constexpr int kRecurring = 3043;
constexpr int kRecurDaysField = 3044;
constexpr int kRecurDaysLabel = 3022;

constexpr int kTypeGroup = 3024;
// The twelve type buttons run from 3045 to 3056: the first six fill the left column downwards, the
// other six the right. Only the last, kCustom, has a text field beside it.
constexpr int kNormal = 3045;
constexpr int kMeeting = 3046;
constexpr int kAppointment = 3047;
constexpr int kTravel = 3048;
constexpr int kHoliday = 3049;
constexpr int kClassLecture = 3050;
constexpr int kExamTest = 3051;
constexpr int kSocialEvent = 3052;
constexpr int kBirthday = 3053;
constexpr int kWeddingAnniversary = 3054;
constexpr int kDeathMemorial = 3055;
constexpr int kCustom = 3056;
constexpr int kCustomTypeField = 3057;

constexpr int kStartLabel = 3058;
constexpr int kStartHourField = 3059;
constexpr int kStartColon = 3060;
constexpr int kStartMinuteField = 3061;
constexpr int kStartMarkerField = 3062;
constexpr int kEndLabel = 3063;
constexpr int kEndHourField = 3064;
constexpr int kEndColon = 3065;
constexpr int kEndMinuteField = 3066;
constexpr int kEndMarkerField = 3067;
constexpr int kDurationLabel = 3068;
constexpr int kDurationField = 3069;
constexpr int kDurationDaysLabel = 3023;
constexpr int kFileAssociationLabel = 3070;
constexpr int kFileAssociationButton = 3071;
constexpr int kDescriptionGroup = 3072;
constexpr int kDescriptionField = 3073;

constexpr int kOkButton = 1;
constexpr int kCancelButton = 3075;
constexpr int kHelpButton = 3076;
// Our own: the line beside the buttons that says why Ok was refused.
constexpr int kReasonLine = 3099;

constexpr int kHelpPanel = 5001;
constexpr int kDayHelpPanel = 5012;
constexpr int kMonthHelpPanel = 5013;

using namespace build;
using style::kGroup;
using style::kTabStop;
// For the date field that shares its spot with a visible one. Both bits have to be undone before
// such a field can be used, and both set on the field it replaces.
constexpr uint32_t kHiddenOff = style::kHidden | style::kDisabled;

// The order here is also the Tab order, so moving a line changes how the keyboard walks the
// window. Heights count from the bottom edge: the date row is at 178, the buttons at 8. As
// written, the day-first pair shows and the month-first pair is off. kGroup starts a new group, so
// on the day count and the custom type field it ends the run of radio buttons before them. Those
// two fields sit one unit above their button's base, which centres them: 100 + 10 / 2 equals 101 +
// 8 / 2.
inline constexpr std::array kControls{
    label(kDateLabel, "Date:", 10, 178, 24, 8),
    entry(kMonthFirstField, 2, 40, 178, 14, 8, kTabStop | kGroup | kHiddenOff),
    entry(kDayFirstField, 2, 40, 178, 14, 8, kTabStop | kGroup),
    label(kFirstSeparator, "-", 57, 178, 5, 8),
    entry(kDaySecondField, 2, 64, 178, 14, 8, kTabStop | kHiddenOff),
    entry(kMonthSecondField, 2, 64, 178, 14, 8),
    label(kSecondSeparator, "-", 81, 178, 5, 8),
    entry(kYearField, 4, 88, 178, 24, 8),
    label(kWarningLabel, "Warning Days:", 140, 178, 56, 8),
    entry(kWarningDaysField, 2, 200, 178, 14, 8),

    groupBox(kPeriodGroup, "Period", 8, 92, 128, 84),
    radio(kOnceOff, "Once Off", 14, 154, 110, 10, kTabStop | kGroup),
    radio(kWeekly, "Weekly", 14, 144, 110, 10),
    radio(kMonthly, "Monthly", 14, 134, 110, 10),
    radio(kSpecialMonthly, "Special Monthly", 14, 124, 110, 10),
    radio(kYearly, "Yearly", 14, 114, 110, 10),
    radio(kRecurring, "Recurring every", 14, 100, 76, 10),
    entry(kRecurDaysField, 4, 92, 101, 20, 8, kGroup),
    label(kRecurDaysLabel, "days", 114, 101, 20, 8),

    groupBox(kTypeGroup, "Event Type", 142, 92, 226, 84),
    radio(kNormal, "Normal", 148, 154, 100, 10, kTabStop | kGroup),
    radio(kMeeting, "Meeting", 148, 144, 100, 10),
    radio(kAppointment, "Appointment", 148, 134, 100, 10),
    radio(kTravel, "Travel", 148, 124, 100, 10),
    radio(kHoliday, "Holiday", 148, 114, 100, 10),
    radio(kClassLecture, "Class/Lecture", 148, 104, 100, 10),
    radio(kExamTest, "Exam/Test", 252, 154, 110, 10),
    radio(kSocialEvent, "Social Event", 252, 144, 110, 10),
    radio(kBirthday, "Birthday", 252, 134, 110, 10),
    radio(kWeddingAnniversary, "Wedding Anniversary", 252, 124, 110, 10),
    radio(kDeathMemorial, "Death Memorial", 252, 114, 110, 10),
    radio(kCustom, "Custom:", 252, 100, 46, 10),
    entry(kCustomTypeField, 24, 300, 101, 62, 8, kGroup),

    label(kStartLabel, "Start Time:", 10, 76, 44, 8),
    entry(kStartHourField, 2, 56, 76, 12, 8, kTabStop | kGroup),
    label(kStartColon, ":", 70, 76, 4, 8),
    entry(kStartMinuteField, 2, 76, 76, 12, 8),
    entry(kStartMarkerField, 1, 92, 76, 8, 8),
    label(kEndLabel, "End Time:", 112, 76, 38, 8),
    entry(kEndHourField, 2, 152, 76, 12, 8),
    label(kEndColon, ":", 166, 76, 4, 8),
    entry(kEndMinuteField, 2, 172, 76, 12, 8),
    entry(kEndMarkerField, 1, 188, 76, 8, 8),
    label(kDurationLabel, "Duration:", 212, 76, 36, 8),
    entry(kDurationField, 2, 250, 76, 14, 8),
    label(kDurationDaysLabel, "days", 268, 76, 20, 8),
    label(kFileAssociationLabel, "File Association:", 10, 64, 70, 8, style::kHidden),
    pushButton(kFileAssociationButton, "Associated File/Program", 84, 62, 110, 12, style::kHidden),

    groupBox(kDescriptionGroup, "Event Description", 8, 30, 360, 28),
    entry(kDescriptionField, 68, 16, 38, 344, 8, kTabStop | kGroup),

    pushButton(kOkButton, "~Ok", 8, 8, 50, 14, kTabStop | kGroup | style::kDefault),
    pushButton(kCancelButton, "~Cancel", 64, 8, 50, 14),
    pushButton(kHelpButton, "~Help", 120, 8, 50, 14, kTabStop | style::kHelp),
    label(kReasonLine, "", 178, 7, 190, 16, style::kWordBreak),
};

// The width of 376 leaves the same margin on both sides: the frames start at 8, and the widest
// ends at 8 + 360 = 368, as do the type frame and the reason line. A wider control needs this
// number raised too.
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Event Editor", 0, 0, 376, 197, kControls});

}  // namespace kestal::res::editor
