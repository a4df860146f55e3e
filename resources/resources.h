// The program's resources as plain data: dialog templates, menus, accelerator tables, bitmaps
// and icons, and the help table, each found by its number. Positions and sizes in templates are
// dialog units with the origin at the parent's lower left; the UI layer turns them into pixels
// from the dialog font. Nothing here knows about windows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kestal::res {

// The five control classes the templates use.
enum class ControlClass { Button, EntryField, ListBox, ComboBox, Static };

// Style bits of a control or window. The low byte is the class's own kind; the rest are flags.
namespace style {
// Buttons.
constexpr uint32_t kPushButton = 0x00;
constexpr uint32_t kCheckBox = 0x01;
constexpr uint32_t kAutoCheckBox = 0x02;
constexpr uint32_t kRadioButton = 0x03;
constexpr uint32_t kAutoRadioButton = 0x04;
constexpr uint32_t kThreeState = 0x05;
constexpr uint32_t kAutoThreeState = 0x06;
constexpr uint32_t kUserButton = 0x07;
// Statics.
constexpr uint32_t kText = 0x01;
constexpr uint32_t kGroupBox = 0x02;
constexpr uint32_t kIcon = 0x03;
constexpr uint32_t kBitmap = 0x04;
constexpr uint32_t kFgndRect = 0x05;
constexpr uint32_t kHalftoneRect = 0x06;
constexpr uint32_t kBkgndRect = 0x07;
constexpr uint32_t kFgndFrame = 0x08;
constexpr uint32_t kHalftoneFrame = 0x09;
constexpr uint32_t kBkgndFrame = 0x0a;
constexpr uint32_t kSysIcon = 0x0b;
// Combination boxes.
constexpr uint32_t kSimple = 0x01;
constexpr uint32_t kDropDown = 0x02;
constexpr uint32_t kDropDownList = 0x03;

// Flags.
constexpr uint32_t kKindMask = 0xff;
constexpr uint32_t kTabStop = 1u << 8;
constexpr uint32_t kGroup = 1u << 9;
constexpr uint32_t kDisabled = 1u << 10;
constexpr uint32_t kHidden = 1u << 11;
constexpr uint32_t kDefault = 1u << 12;         // button: the default push button
constexpr uint32_t kHelp = 1u << 13;            // button: asks for help instead of a command
constexpr uint32_t kImage = 1u << 14;           // button: shows the bitmap named "#n" by its text
constexpr uint32_t kNoPointerFocus = 1u << 15;  // button: a click does not take the focus
constexpr uint32_t kReadOnly = 1u << 16;        // entry field
constexpr uint32_t kMultipleSel = 1u << 17;     // list box: several lines, one click each
constexpr uint32_t kExtendedSel = 1u << 18;     // list box: several lines, with Shift and Ctrl
constexpr uint32_t kHorzScroll = 1u << 19;      // list box
constexpr uint32_t kCentre = 1u << 20;          // static text
constexpr uint32_t kRight = 1u << 21;           // static text
constexpr uint32_t kEnterPresses = 1u << 22;    // push button: Enter presses it while it has the focus
constexpr uint32_t kWordBreak = 1u << 23;       // static text: breaks a long text into lines
}  // namespace style

// A red-green-blue value, or kNoColour.
constexpr int32_t kNoColour = -1;
constexpr int32_t rgb(int r, int g, int b) {
    return (r << 16) | (g << 8) | b;
}

struct ControlTemplate {
    int id;
    ControlClass cls;
    uint32_t style;
    std::string_view text;       // "~" marks the mnemonic; "#1008" names an image
    int x, y, cx, cy;            // dialog units; a zero size sizes an image control to its image
    std::string_view font = {};  // "10.Helv"; empty: the dialog's font
    int32_t foreground = kNoColour;
    int32_t background = kNoColour;
    int textLimit = 0;  // entry fields; 0 keeps the usual 32 characters
};

enum class WindowKind { Dialog, Frame };

// What the window manager draws around a frame's client. A frame can always be resized.
namespace frame {
constexpr uint32_t kTitleBar = 0x01;
constexpr uint32_t kSystemMenu = 0x02;  // with the close command
constexpr uint32_t kMinimizeButton = 0x04;
constexpr uint32_t kMaximizeButton = 0x08;
constexpr uint32_t kStandard = kTitleBar | kSystemMenu | kMinimizeButton | kMaximizeButton;
}  // namespace frame

struct DialogTemplate {
    int id;
    WindowKind kind;
    std::string_view title;
    int x, y, cx, cy;  // dialog units, on the desktop
    std::span<const ControlTemplate> controls;
    std::string_view font = "10.System Proportional";
    // A frame's decoration; of a dialog only kSystemMenu counts: without it the dialog shows no
    // close button, for a dialog whose close command does nothing.
    uint32_t frameStyle = frame::kStandard;
    // A frame's client window class ("ProgSchDlg"): a client with a class paints its whole area
    // in the window's background colour, the dialog background colour unless one was set.
    std::string_view clientClass = {};
};

// One line of a menu. A submenu's items follow its title up to the matching kEnd.
struct MenuItem {
    enum Kind { kItem, kSubmenu, kEnd, kSeparator };
    Kind kind;
    int id;
    std::string_view text;  // "~New\tCtrl-N": the key name after a tab
    bool disabled = false;
};

struct Accelerator {
    enum Modifier { kNone = 0, kCtrl = 1, kAlt = 2, kShift = 4 };
    int modifiers;
    int key;  // a character ('N', 'n') or one of the function keys below
    int command;
};
constexpr int kKeyF1 = 0x10001;
constexpr int kKeyF3 = 0x10003;

struct HelpLink {
    int id;  // a control or menu item, or a button of a message box
    int panel;
};
struct HelpEntry {
    int window;         // a window's template number, or a message's number
    int extendedPanel;  // 0: none
    std::span<const HelpLink> links;
};

struct MenuResource {
    int id;
    std::span<const MenuItem> items;
};
struct AcceleratorResource {
    int id;
    std::span<const Accelerator> keys;
};

// A set of resources apart from the program's own (module 0), such as a test's templates.
struct ResourceModule {
    std::span<const DialogTemplate> dialogs;
    std::span<const MenuResource> menus = {};
    std::span<const AcceleratorResource> accelerators = {};
};

// The program's own icon (the main window's picture), which every window carries that has no
// picture of its own numbered like its template.
constexpr int kApplicationIcon = 3000;

// Lookups by number; nullptr or an empty span when the program holds no such resource.
const DialogTemplate* dialogTemplate(int id);
std::span<const MenuItem> menu(int id);
std::span<const Accelerator> acceleratorTable(int id);
// A bitmap or icon as XPM lines; scale 2 gives the same picture drawn at twice the size, for
// screens of twice the density.
const char* const* image(int id, int scale = 1);
std::span<const HelpEntry> helpTable(int id);

}  // namespace kestal::res
