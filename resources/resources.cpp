// The lookups by number over every resource the program holds.
#include "resources/resources.h"


#include "resources/dialog_resources.h"
#include "resources/main_window.h"
#include "resources/reminder_resources.h"
#include "resources/resource_tables.h"

namespace kestal::res {
namespace {

// The pictures are XPM text, drawn for the program; each file defines one array.
#include "resources/bitmaps/delete.xpm"
#include "resources/bitmaps/delete_2x.xpm"
#include "resources/bitmaps/duplicate.xpm"
#include "resources/bitmaps/duplicate_2x.xpm"
#include "resources/bitmaps/edit_event.xpm"
#include "resources/bitmaps/edit_event_2x.xpm"
#include "resources/bitmaps/find.xpm"
#include "resources/bitmaps/find_2x.xpm"
#include "resources/bitmaps/kestal_icon.xpm"
#include "resources/bitmaps/kestal_icon_2x.xpm"
#include "resources/bitmaps/new_event.xpm"
#include "resources/bitmaps/new_event_2x.xpm"
#include "resources/bitmaps/new_file.xpm"
#include "resources/bitmaps/new_file_2x.xpm"
#include "resources/bitmaps/open_file.xpm"
#include "resources/bitmaps/open_file_2x.xpm"
#include "resources/bitmaps/save_file.xpm"
#include "resources/bitmaps/save_file_2x.xpm"
#include "resources/bitmaps/sort.xpm"
#include "resources/bitmaps/sort_2x.xpm"
#include "resources/bitmaps/undelete.xpm"
#include "resources/bitmaps/undelete_2x.xpm"

// Each row needs both drawings: image() takes a null result to mean that the table lacks the
// picture and goes on to the next one. Numbers 1004 to 1017 are those the main window's buttons
// name as "#n"; 3000 is kApplicationIcon.
const Picture kImages[] = {
    {1004, find_xpm, find_2x_xpm},
    {1005, sort_xpm, sort_2x_xpm},
    {1007, new_event_xpm, new_event_2x_xpm},
    {1008, save_file_xpm, save_file_2x_xpm},
    {1009, new_file_xpm, new_file_2x_xpm},
    {1010, delete_xpm, delete_2x_xpm},
    {1011, open_file_xpm, open_file_2x_xpm},
    {1013, duplicate_xpm, duplicate_2x_xpm},
    {1016, undelete_xpm, undelete_2x_xpm},
    {1017, edit_event_xpm, edit_event_2x_xpm},
    {3000, kestal_icon_xpm, kestal_icon_2x_xpm},
};

// Menu items of the main window; both iCalendar commands, 2038 and 2039, share panel 5040. The
// link arrays must outlive kHelpTable, whose rows only point to them.
constexpr HelpLink kMainLinks[] = {{2024, 5027}, {2035, 5000}, {2038, 5040}, {2039, 5040}};
// Window 3028 has no panel of its own (0 in kHelpTable), so these links are all the help its row
// offers.
constexpr HelpLink kEditorLinks[] = {
    {3029, 5013}, {3033, 5013}, {3030, 5012}, {3032, 5012}, {3024, 5001}, {3035, 5001}, {3036, 5001},
    {3037, 5001}, {3044, 5001}, {3057, 5001}, {3059, 5001}, {3061, 5001}, {3062, 5001}, {3064, 5001},
    {3066, 5001}, {3067, 5001}, {3069, 5001}, {3073, 5001}, {3076, 5001},
};
constexpr HelpLink kCalendarLinks[] = {{3133, 5002}};
constexpr HelpLink kCalculatorLinks[] = {{3212, 5012}, {3213, 5012}, {3214, 5012}, {3215, 5013}};
// In the message rows the first number is a button of the message box, not a control of a
// template.
constexpr HelpLink kMessage3Links[] = {{1, 5019}, {8, 5019}};
constexpr HelpLink kMessage5Links[] = {{6, 5020}, {7, 5020}, {8, 5020}};

// Help table 4000: window (or message) number, the window's own panel, its controls' panels.
constexpr HelpEntry kHelpTable[] = {
    {3000, 5003, kMainLinks},
    {3019, 5000, {}},
    {3028, 0, kEditorLinks},
    {3077, 5022, {}},
    {3090, 5002, kCalendarLinks},
    {3137, 5034, {}},
    {3150, 5033, {}},
    {3156, 5030, {}},
    {3164, 0, {}},
    {3168, 5032, {}},
    {3205, 0, {}},
    {3209, 5031, kCalculatorLinks},
    {3, 0, kMessage3Links},
    {4, 5033, {}},  // the scheduler's delete question: the "Program Scheduler" panel
    {5, 0, kMessage5Links},
};

}  // namespace

// The units are asked in turn and nullptr means "not mine", so a number held twice would yield the
// earlier unit's template. The result points to static data, which the caller must not free.
const DialogTemplate* dialogTemplate(int id) {
    if (id == kMainWindowTemplate.id) {
        return &kMainWindowTemplate;
    }
    const DialogTemplate* dialog = editAndUtilityDialog(id);
    return dialog ? dialog : reminderDialog(id);
}

// The menu shares its number with the main window's template; any other number gives an empty
// span, which a loop passes over without a check.
std::span<const MenuItem> menu(int id) {
    return id == 3000 ? kMainMenuSpan : std::span<const MenuItem>{};
}

// Answers to 3000 as menu() does, so one number fetches the window's template, menu, keys and
// icon.
std::span<const Accelerator> acceleratorTable(int id) {
    return id == 3000 ? kMainAcceleratorSpan : std::span<const Accelerator>{};
}

// The scale goes unchanged to each unit. In kImages only 2 picks the double-size drawing, so a
// scale of 3 gives the picture at its own size.
const char* const* image(int id, int scale) {
    if (const char* const* lines = findPicture(kImages, id, scale)) {
        return lines;
    }
    if (const char* const* lines = editAndUtilityImage(id, scale)) {
        return lines;
    }
    // The last unit's answer is returned as it is, so its nullptr tells the caller that no unit
    // has the picture.
    return reminderImage(id, scale);
}

// The argument is the number of the table, not of a window: helpTable(3000) is empty, while
// helpTable(4000) holds the row for window 3000.
std::span<const HelpEntry> helpTable(int id) {
    return id == 4000 ? std::span<const HelpEntry>(kHelpTable) : std::span<const HelpEntry>{};
}

}  // namespace kestal::res
