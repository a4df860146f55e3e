// The UI object layer: the application reaches every window and control through a small
// handle record, a WindowObject, found by a kind name and an identifier. Top-level windows are
// prepared once, loaded from their template, run modally and destroyed; controls are looked up
// for one operation. Numbered properties are read and written in pixels with the origin at the
// parent's lower left. Misuse (a window that is not created, a template that will not load, too
// deep nesting of notifications) shows the "Runtime Error" box and the operation yields 0.
//
//   WindowObject dialog;
//   prepareWindow(dialog, 3028, "Dialog", [](WindowObject& self, const Message& m) { ... });
//   int result = runWindow(dialog, mainWindow);   // -1 when it could not be loaded
//
// Text crosses this layer as UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resources.h"

namespace kestal {

// A window as the layer knows it: a number that stays valid after the window is gone (it then
// names no window). 0 is no window.
using WindowHandle = uint32_t;

// Messages a window procedure receives. mp1 and mp2 are the two message parameters.
struct Message {
    uint32_t msg = 0;
    uint32_t mp1 = 0;
    uint32_t mp2 = 0;
};
constexpr uint32_t makeParam(int low, int high) {
    return (uint32_t(high) << 16) | (uint32_t(low) & 0xffff);
}
constexpr int paramLow(uint32_t p) {
    return int(p & 0xffff);
}
constexpr int paramHigh(uint32_t p) {
    return int(p >> 16);
}

constexpr uint32_t WM_SIZE = 0x0007;      // the window's size changed; mp2: new width, height
constexpr uint32_t WM_ACTIVATE = 0x000d;  // mp1: 1 activated, 0 deactivated
constexpr uint32_t WM_COMMAND = 0x0020;   // mp1: command (menu item, push button, accelerator)
constexpr uint32_t WM_HELP = 0x0022;      // mp1: the control or item help was asked for
constexpr uint32_t WM_CLOSE = 0x0029;     // the user asked to close the window
constexpr uint32_t WM_CONTROL = 0x0030;   // mp1: control id (low), notification code (high)
constexpr uint32_t WM_SHOW = 0x0005;      // mp1: 1 shown, 0 hidden
// A key that moves (an arrow, Page Up or Down, Home, End) or Enter pressed on a push button of a
// dialog; mp1: the button's id, mp2: makeParam(key, modifiers) with the codes below. A procedure
// that takes the key returns 1; otherwise the key does what it does on any button.
constexpr uint32_t WM_CHAR = 0x007a;

constexpr uint32_t WM_GUIDATAINDEX = 0x1001;
constexpr uint32_t WM_GUIGETWINDOW = 0x1002;
constexpr uint32_t WM_GUIGETPROPERTY = 0x1003;
constexpr uint32_t WM_GUISETPROPERTY = 0x1004;
constexpr uint32_t WM_GUIWINDOWLOADED = 0x1005;
constexpr uint32_t WM_GUIPARENTRESIZED = 0x1006;
constexpr uint32_t WM_GUITHREADENDED = 0x1007;
constexpr uint32_t WM_GUIQUERYQUIT = 0x1008;
constexpr uint32_t WM_GUIHELPLIBRARY = 0x1009;
// Our own, to a frame window (not a dialog): it has been painted on the screen for the first
// time. Work that the user need not wait for (writing the profile) waits for it, so that it
// never delays the window.
constexpr uint32_t WM_GUIPAINTED = 0x100a;

// Notification codes in the high half of WM_CONTROL's mp1.
constexpr int kButtonClicked = 1;  // check box, radio button
constexpr int kEntrySetFocus = 1;
constexpr int kEntryKillFocus = 2;
constexpr int kEntryChanged = 4;
constexpr int kListSelect = 1;  // a line was selected (list box, combination box)
constexpr int kListEnter = 5;   // Enter or a double click on a list line
constexpr int kComboEditChanged = 1;
constexpr int kListDeleteKey = 0x100;  // our own: the Delete key pressed in a list box

// The keys and modifiers of WM_CHAR.
namespace key {
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kUp = 3;
constexpr int kDown = 4;
constexpr int kPageUp = 5;
constexpr int kPageDown = 6;
constexpr int kHome = 7;
constexpr int kEnd = 8;
constexpr int kEnter = 9;
constexpr int kCtrl = 1;
}  // namespace key

// Buttons' answers and dismiss results.
constexpr int kDidOk = 1;
constexpr int kDidCancel = 2;

struct WindowObject;
// A window's procedure. What it does not handle it passes to defaultProcedure.
using WindowProcedure = std::function<uint32_t(WindowObject& self, const Message& message)>;

struct WindowObject {
    char kindName[24] = {};
    uint32_t identifier = 0;
    WindowHandle window = 0;
    WindowHandle clientWindow = 0;
    WindowHandle parentWindow = 0;
    WindowProcedure procedure;
    int resourceModule = 0;

    WindowObject();
    WindowObject(const WindowObject& other);
    WindowObject& operator=(const WindowObject& other);
    ~WindowObject();

    std::string_view kind() const { return kindName; }
    int id() const { return int(identifier & 0xffff); }
};

// The predefined objects: the whole screen and the object window.
WindowObject& desktopObject();
WindowObject& objectWindowObject();

// How many WindowObjects are alive (entered in the live-object list).
int liveObjectCount();

// Fills handle for the control id of parent. "Menu Bar" is the frame's menu; "Sub Menu" and
// "Menu Item" are the parent itself (a menu), the item addressed by id. Any other kind is the
// child with that id of the parent's client; the kind is not checked. Runtime error 4 when the
// parent is not created.
void findControl(const WindowObject& parent, WindowObject& handle, int id, std::string_view kind);
WindowObject control(const WindowObject& parent, int id, std::string_view kind);

// Makes a set of resources known to the layer; the number to prepare windows with. The
// module must outlive every window loaded from it.
int addResourceModule(const res::ResourceModule& module);

// What a window says of itself (WM_GUIGETWINDOW): a loaded top-level window answers with a
// copy of its object; a control with its kind ("Checkbox", "Static Text", ...), identifier and
// parent; a handle that names no window with kind "Unknown" and window 0.
WindowObject describeWindow(WindowHandle window);

// Stores what a later load needs; creates nothing. kind is "Dialog" or "Frame".
void prepareWindow(WindowObject& object, int templateId, std::string_view kind, WindowProcedure procedure,
                   int resourceModule = 0);
// Creates the window from its template, owned by owner's client; 1 on success, 0 when a quit
// request is pending or the template cannot be loaded (runtime error 3). A frame with an owner
// other than the desktop runs modally over it, as a dialog does.
int loadWindow(WindowObject& object, const WindowObject& owner);
// Shows, activates and runs the window modally until dismissed; its dismiss result.
int processWindow(WindowObject& object);
void destroyWindow(WindowObject& object);
// load, process, destroy; -1 when the load was refused or failed.
int runWindow(WindowObject& object, const WindowObject& owner);
void dismissWindow(WindowObject& object, int result);

uint32_t sendMessage(WindowObject& object, const Message& message);
// What a window does with a message its procedure leaves: a dialog's command or close dismisses
// it (with the command's id, or 2), the rest is ignored.
uint32_t defaultProcedure(WindowObject& self, const Message& message);

// The property numbers the program's windows use: the generic ones (positions in pixels, origin
// at the parent's lower left; a top-level window's position and size are its frame's, the window
// manager's decoration included) and the class properties of buttons and menu items.
namespace prop {
constexpr int kX = 4;
constexpr int kY = 5;
constexpr int kWidth = 6;
constexpr int kHeight = 7;
constexpr int kVisible = 11;
constexpr int kEnabled = 12;
constexpr int kCheckState = 15;   // a button's check mark
constexpr int kItemChecked = 20;  // a menu item's check mark
// Our own: a frame window maximised (get / set), and the frame it returns to when restored,
// as 4 to 7 give it (get; a window that is not maximised gives its own).
constexpr int kMaximized = 31;
constexpr int kRestoredX = 32;
constexpr int kRestoredY = 33;
constexpr int kRestoredHeight = 34;
constexpr int kRestoredWidth = 35;
}  // namespace prop

int16_t getProperty(const WindowObject& handle, int number);
void setProperty(const WindowObject& handle, int number, int16_t value);
std::string getText(const WindowObject& handle);
void setText(const WindowObject& handle, std::string_view text);

constexpr int kForeground = 1;
constexpr int kBackground = 3;
void setColour(const WindowObject& handle, int which, int32_t rgb);
void setFocus(const WindowObject& handle);
// Our own: whether a control takes the focus from Tab. A control that stands for a group of
// them (the day of a calendar's grid that holds the grid's one Tab stop) gets it and gives it
// back as the focus moves among them; it keeps its place in the Tab order, its template's.
void setTabStop(const WindowObject& handle, bool on);
// The text shown when the pointer rests on the control; empty for none. A button that shows a
// picture and no text is also called by it for a screen reader.
void setToolTip(const WindowObject& handle, std::string_view text);
// Our own: what a screen reader calls the control, where its text does not say it.
void setAccessibleName(const WindowObject& handle, std::string_view name);

// List box and combination box operations.
int insertItem(const WindowObject& list, int index, std::string_view text);  // -1 appends
void deleteAllItems(const WindowObject& list);
// The list's items replaced by these, in one pass: the list lays itself out once, not once a line.
void setAllItems(const WindowObject& list, const std::vector<std::string>& texts);
void selectItem(const WindowObject& list, int index, bool select = true);
int nextSelected(const WindowObject& list, int after);  // after -1: from the start; -1: none
void setItemText(const WindowObject& list, int index, std::string_view text);
std::string itemText(const WindowObject& list, int index);

void alarm(int kind = 1);

// System values: SV_CYBORDER (27) is the lower edge of the window manager's frame and
// SV_CYTITLEBAR (30) the rest of its upper edge, as last seen on a framed window (0 without a
// window manager); SV_CXSCREEN (20) and SV_CYSCREEN (21) are the screen's size.
constexpr int SV_CXSCREEN = 20;
constexpr int SV_CYSCREEN = 21;
constexpr int SV_CYBORDER = 27;
constexpr int SV_CYTITLEBAR = 30;
int systemValue(int number);

// Shows the "Runtime Error" box; returns 0.
int runtimeError(uint32_t code, uint32_t subCode, std::string_view text = {});
// "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created."
std::string runtimeErrorText(uint32_t code, uint32_t subCode, std::string_view text);

// Notification nesting: enter returns false (after runtime error 5) past a depth of 5.
bool enterNotification(uint32_t mp1);
void leaveNotification();

// Asks the main window (WM_GUIQUERYQUIT) and, when it agrees, ends every modal loop; later
// loads are refused.
void postQuit(int exitCode);
bool quitPending();
void setMainWindow(WindowObject* mainWindow);

}  // namespace kestal
