// The main window: dialog template 3000 (a frame whose client is the event list with the
// database's description, owner and record count, under a strip of ten image buttons), its
// menu and its accelerator table.
#include "resources/main_window.h"

#include "resources/colours.h"

namespace kestal::res {
namespace {

using namespace style;
using colour::kBlack;
using colour::kFieldGrey;
// Shared by the ten image buttons. kImage makes a button's text name its picture, and
// kNoPointerFocus leaves the focus where it was, so clicking a tool does not take it from the
// event list. There is no kTabStop here.
constexpr uint32_t kToolButton = kPushButton | kImage | kNoPointerFocus;

// Heights count upwards from the lower edge: the list fills 22 to 170, Owner lies at 173,
// Description at 183 and the button strip at 194 to 212. The frame 3006 comes last because an
// earlier control lies over a later one; placed first, it would cover the buttons. Only 3012
// carries kGroup, so the other nine buttons belong to its group, which 3006 ends. Their zero sizes
// take the image's size. The last value is the text limit: 59 replaces the usual 32, and 4 lets
// the record count show up to 9999.
constexpr ControlTemplate kControls[] = {
    {3001, ControlClass::ListBox, kExtendedSel | kHorzScroll | kTabStop | kGroup, "", 10, 22, 366, 148,
     "12.System Proportional"},
    {3017, ControlClass::Static, kText | kGroup, "Description:", 13, 183, 50, 8},
    {3002, ControlClass::EntryField, kTabStop | kGroup, "", 64, 183, 313, 8, "10.Helv", kBlack, kFieldGrey, 59},
    {3018, ControlClass::Static, kText | kGroup, "Owner:", 31, 173, 32, 8},
    {3003, ControlClass::EntryField, kTabStop | kGroup, "", 64, 173, 309, 8, "10.Helv", kBlack, kFieldGrey, 59},
    {3004, ControlClass::Static, kText | kGroup, "Total Records: ", 284, 8, 64, 8},
    {3005, ControlClass::EntryField, kReadOnly | kTabStop | kGroup, "", 349, 8, 28, 8, {}, kNoColour, kNoColour, 4},
    {3012, ControlClass::Button, kToolButton | kGroup, "#1009", 5, 197, 0, 0},
    {3011, ControlClass::Button, kToolButton, "#1011", 21, 197, 0, 0},
    {3007, ControlClass::Button, kToolButton, "#1008", 37, 197, 0, 0},
    {3010, ControlClass::Button, kToolButton, "#1007", 66, 197, 0, 0},
    {3009, ControlClass::Button, kToolButton, "#1017", 82, 197, 0, 0},
    {3014, ControlClass::Button, kToolButton, "#1013", 97, 197, 0, 0},
    {3013, ControlClass::Button, kToolButton, "#1010", 125, 197, 0, 0},
    {3015, ControlClass::Button, kToolButton, "#1016", 141, 197, 0, 0},
    {3016, ControlClass::Button, kToolButton, "#1004", 167, 197, 0, 0},
    {3008, ControlClass::Button, kToolButton, "#1005", 183, 197, 0, 0},
    {3006, ControlClass::Static, kBkgndFrame | kGroup, "", 0, 194, 387, 18},
};

}  // namespace

// The font, frame style and client class are left to their defaults, so the frame gets a title
// bar, a system menu and both the minimize and maximize buttons. dialogTemplate compares its
// argument with the number 3000 given here.
const DialogTemplate kMainWindowTemplate = {3000, WindowKind::Frame, "Vortane Kestal 1.05", 69, 18, 386,
                                            220,  kControls};

using M = MenuItem;
// The list is flat and nests by order: every kSubmenu needs its own kEnd. The kEnd after 2038
// closes Export only, so Import iCalendar is again an item of File, which ends after 2009. A
// missing kEnd would pull the following menus into the open one. The numbers are the commands that
// kMainAccelerators and kMainLinks refer to, so renumber them together.
const MenuItem kMainMenu[] = {
    {M::kSubmenu, 2000, "~File"},
    {M::kItem, 2001, "~New\tCtrl-N"},
    {M::kItem, 2002, "~Open\tCtrl-O"},
    {M::kSeparator, 0, ""},
    {M::kItem, 2003, "~Save\tCtrl-S"},
    {M::kItem, 2004, "Save ~As"},
    {M::kSeparator, 0, ""},
    {M::kItem, 2005, "~Print", true},
    {M::kSubmenu, 2006, "Export"},
    {M::kItem, 2007, "DUVO 3.4x Format"},
    {M::kItem, 2008, "Comma Delimited Text"},
    {M::kItem, 2038, "iCalendar"},
    {M::kEnd, 0, ""},
    {M::kItem, 2039, "~Import iCalendar..."},
    {M::kSeparator, 0, ""},
    // The databases opened last, our own addition; the main window names and shows them.
    {M::kItem, 2041, ""},
    {M::kItem, 2042, ""},
    {M::kItem, 2043, ""},
    {M::kItem, 2044, ""},
    {M::kSeparator, 0, ""},
    {M::kItem, 2009, "E~xit\tF3"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2010, "~Edit"},
    {M::kItem, 2011, "~New Event\tAlt-N"},
    {M::kItem, 2012, "Du~plicate Selected Event"},
    {M::kItem, 2013, "~Sort Event List"},
    {M::kSeparator, 0, ""},
    {M::kItem, 2014, "~Delete Selected Event(s)\tAlt-D"},
    {M::kItem, 2015, "~Undelete Last Deleted Event"},
    {M::kSeparator, 0, ""},
    {M::kItem, 2016, "~Find Event\tCtrl-F"},
    {M::kItem, 2017, "Find ~Next"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2018, "E~vents"},
    {M::kItem, 2019, "~Show todays events"},
    {M::kItem, 2020, "Check for all ~waiting events"},
    {M::kSeparator, 0, ""},
    {M::kItem, 2021, "Event ~Calendar\tAlt-C"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2022, "~Scheduler"},
    {M::kItem, 2023, "~View Program List"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2024, "~Utilities"},
    {M::kItem, 2025, "~Date Calculator"},
    {M::kItem, 2026, "Database ~Statistics"},
    {M::kItem, 2027, "~View Saved Events File"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2028, "~Options"},
    {M::kItem, 2029, "DOS File Format ~Mode"},
    {M::kSeparator, 0, ""},
    {M::kItem, 2031, "Main ~Settings"},
    {M::kItem, 2032, "Save Window ~Position"},
    {M::kEnd, 0, ""},
    {M::kSubmenu, 2033, "~Help"},
    {M::kItem, 2034, "~Help Contents"},
    {M::kItem, 2035, "~Online Manual"},
    {M::kSeparator, 0, ""},
    {M::kItem, 2037, "~Product Information..."},
    {M::kEnd, 0, ""},
};

using A = Accelerator;
// Each letter has two rows because 'N' and 'n' are different key values; with one row, Caps Lock
// or Shift could make the key miss. The modifier separates commands on the same letter: Ctrl-N is
// 2001, a new file, while Alt-N is 2011, a new event. Rows such as Alt-E to 2010 carry a submenu's
// number instead of an item's. A key named after a tab in kMainMenu needs its row here, so change
// both together.
const Accelerator kMainAccelerators[] = {
    {A::kAlt, 'F', 2000},
    {A::kAlt, 'f', 2000},
    {A::kCtrl, 'N', 2001},
    {A::kCtrl, 'n', 2001},
    {A::kCtrl, 'O', 2002},
    {A::kCtrl, 'o', 2002},
    {A::kCtrl, 'S', 2003},
    {A::kCtrl, 's', 2003},
    {A::kNone, kKeyF3, 2009},
    {A::kAlt, 'E', 2010},
    {A::kAlt, 'e', 2010},
    {A::kAlt, 'N', 2011},
    {A::kAlt, 'n', 2011},
    {A::kAlt, 'D', 2014},
    {A::kAlt, 'd', 2014},
    {A::kAlt, 'F', 2016},
    {A::kAlt, 'f', 2016},
    // Alt-F opens the File menu, as desktops expect; Find takes Ctrl-F, which its item names.
    {A::kCtrl, 'F', 2016},
    {A::kCtrl, 'f', 2016},
    {A::kAlt, 'V', 2018},
    {A::kAlt, 'v', 2018},
    {A::kAlt, 'C', 2021},
    {A::kAlt, 'c', 2021},
    {A::kAlt, 'S', 2022},
    {A::kAlt, 's', 2022},
    {A::kAlt, 'U', 2024},
    {A::kAlt, 'u', 2024},
    {A::kAlt, 'O', 2028},
    {A::kAlt, 'o', 2028},
    {A::kAlt, 'H', 2033},
    {A::kAlt, 'h', 2033},
    // The desktop's own key for ending a program, beside F3.
    {A::kCtrl, 'Q', 2009},
    {A::kCtrl, 'q', 2009},
};

// The spans take their lengths from the arrays, so a new row needs no count changed elsewhere.
const std::span<const MenuItem> kMainMenuSpan = kMainMenu;
const std::span<const Accelerator> kMainAcceleratorSpan = kMainAccelerators;

}  // namespace kestal::res
