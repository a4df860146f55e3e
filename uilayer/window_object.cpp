// WindowObjects, the live-object list, the handle registry, and the life of a top-level window:
// prepare, load from its template, run modally, dismiss, destroy.
#include "uilayer/window_object.h"

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "uilayer/menus.h"
#include "uilayer/registry.h"
#include "uilayer/session.h"

namespace kestal {
using namespace ui_detail;

namespace {

// The process and thread in which a WindowObject was constructed. A copied object records its own,
// not its source's.
struct LiveEntry {
    pid_t process;
    std::thread::id thread;
};
// The live-object list. The layer allows windows on several threads, so it is guarded.
std::mutex& liveMutex() {
    static std::mutex m;
    return m;
}
// Keyed by address and built on first use, so a WindowObject with static storage can register
// itself during start-up. The map is complete before such an object's constructor ends, so at exit
// it is destroyed after the object and the destructor can still erase from it.
std::map<const WindowObject*, LiveEntry>& liveObjects() {
    static std::map<const WindowObject*, LiveEntry> objects;
    return objects;
}
void enterLive(const WindowObject* object) {
    std::lock_guard lock(liveMutex());
    liveObjects()[object] = {getpid(), std::this_thread::get_id()};
}

// The handle is the key that WindowObjects carry instead of a widget pointer. Adding entries does
// not move existing ones, so a pointer from entryOf holds until its widget is destroyed.
std::unordered_map<WindowHandle, WidgetEntry>& registry() {
    static std::unordered_map<WindowHandle, WidgetEntry> entries;
    return entries;
}
// The handle of each registered widget. Looking a control up asks every child of a window for
// its handle and identifier; Qt's named properties would search the class's property table
// each time, which made a look-up in a dialog of 60 controls cost about 10 us.
std::unordered_map<const QWidget*, WindowHandle>& handles() {
    static std::unordered_map<const QWidget*, WindowHandle> byWidget;
    return byWidget;
}
// Keyed by the WindowObject's address, so a loaded object must stay where it is until
// destroyWindow. Map nodes do not move, so a TopLevel pointer survives the loading of further
// windows, but not the destruction of its own.
std::map<const WindowObject*, TopLevel>& topLevels() {
    static std::map<const WindowObject*, TopLevel> windows;
    return windows;
}

std::vector<res::ResourceModule>& modules() {
    static std::vector<res::ResourceModule> list;
    return list;
}
// Numbers count from 1: with two modules added, 1 and 2 give a module and 0 or 3 give nullptr. The
// pointer goes into a vector, so it must not be kept across addResourceModule.
const res::ResourceModule* moduleOf(int number) {
    return number >= 1 && number <= int(modules().size()) ? &modules()[size_t(number - 1)] : nullptr;
}
// The resource with the number in a module's list, or nullptr.
template <typename Resource>
const Resource* byId(std::span<const Resource> list, int id) {
    for (const Resource& r : list) {
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}
// Module 0 means the program's own templates. Another number without a module finds nothing, which
// makes loadWindow refuse the window.
const res::DialogTemplate* templateOf(int module, int id) {
    const res::ResourceModule* m = moduleOf(module);
    return m ? byId(m->dialogs, id) : module == 0 ? res::dialogTemplate(id) : nullptr;
}
// A registered module without the menu gives an empty span and does not fall back to the program's
// menu with the same number. Only a number without a module reaches res::menu; in loadWindow that
// is 0, since templateOf has refused the others by then.
std::span<const res::MenuItem> menuOf(int module, int id) {
    const res::ResourceModule* m = moduleOf(module);
    const res::MenuResource* menu = m ? byId(m->menus, id) : nullptr;
    return m ? (menu ? menu->items : std::span<const res::MenuItem>{}) : res::menu(id);
}
std::span<const res::Accelerator> acceleratorsOf(int module, int id) {
    const res::ResourceModule* m = moduleOf(module);
    const res::AcceleratorResource* table = m ? byId(m->accelerators, id) : nullptr;
    return m ? (table ? table->keys : std::span<const res::Accelerator>{}) : res::acceleratorTable(id);
}

// Control notifications now being handled inside one another, counted by enterNotification and
// leaveNotification.
int g_depth = 0;
bool g_quitPending = false;
WindowObject* g_mainWindow = nullptr;

// The window manager's decorations of a frame. A frame owned by another window is that window's
// transient (a dialog to the window manager), so that it stays above its owner.
Qt::WindowFlags frameFlags(uint32_t style, bool owned) {
    // CustomizeWindowHint switches off Qt's default decorations, so the frame asks only for those
    // its style bits add below.
    Qt::WindowFlags flags = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (style & res::frame::kTitleBar)
        flags |= Qt::WindowTitleHint;
    if (style & res::frame::kSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & res::frame::kMinimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & res::frame::kMaximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// A kind longer than the buffer is cut, not refused. Clearing the whole array first, and copying
// at most one byte less than its size, keeps the text terminated.
void setKind(WindowObject& object, std::string_view kind) {
    std::memset(object.kindName, 0, sizeof object.kindName);
    std::memcpy(object.kindName, kind.data(), std::min(kind.size(), sizeof object.kindName - 1));
}

}  // namespace

WindowObject::WindowObject() {
    enterLive(this);
}
// The copy enters the live list under its own address, so liveObjectCount counts it apart from its
// source.
WindowObject::WindowObject(const WindowObject& other) {
    enterLive(this);
    *this = other;
}
// Copies the handles and the procedure, not the ownership of a window. The TopLevel stays filed
// under the source's address, so a copy can find controls, but processWindow and dismissWindow
// report "Window not created" for it.
WindowObject& WindowObject::operator=(const WindowObject& other) {
    std::memcpy(kindName, other.kindName, sizeof kindName);
    identifier = other.identifier;
    window = other.window;
    clientWindow = other.clientWindow;
    parentWindow = other.parentWindow;
    procedure = other.procedure;
    resourceModule = other.resourceModule;
    return *this;
}
// Only the live entry goes; a loaded window is not closed here. Call destroyWindow first, because
// topLevels still holds this address as its key and in TopLevel::object.
WindowObject::~WindowObject() {
    std::lock_guard lock(liveMutex());
    liveObjects().erase(this);
}

int liveObjectCount() {
    std::lock_guard lock(liveMutex());
    return int(liveObjects().size());
}

namespace ui_detail {

// Handles count up from 0x100 and are not handed out again after a widget dies, so a stale handle
// finds nothing instead of a newer widget. The start leaves 0 for "no window" and 1 and 2 for the
// desktop and object windows.
WindowHandle registerWidget(QWidget* widget, const WidgetEntry& entry) {
    static WindowHandle next = 0x100;
    const WindowHandle handle = next++;
    WidgetEntry& stored = registry()[handle];
    stored = entry;
    stored.widget = widget;
    stored.id = widget->property("kestalId").toInt();
    handles()[widget] = handle;
    // Both maps are cleaned when the widget dies, also when its parent deletes it. The captured
    // pointer serves only as a key and must not be dereferenced here.
    QObject::connect(widget, &QObject::destroyed, [handle, widget] {
        registry().erase(handle);
        handles().erase(widget);
    });
    return handle;
}
WidgetEntry* entryOf(WindowHandle handle) {
    auto it = registry().find(handle);
    return it == registry().end() || !it->second.widget ? nullptr : &it->second;
}
QWidget* widgetOf(WindowHandle handle) {
    WidgetEntry* entry = entryOf(handle);
    return entry ? entry->widget.data() : nullptr;
}
// The pointer is only compared, not followed; null or an unregistered widget gives 0, which
// entryOf then turns into nullptr.
WindowHandle handleOf(const QWidget* widget) {
    const auto it = handles().find(widget);
    return it == handles().end() ? 0 : it->second;
}
int widgetId(const QWidget* widget) {
    if (const WidgetEntry* entry = entryOf(handleOf(widget))) {
        return entry->id;
    }
    return widget ? widget->property("kestalId").toInt() : 0;
}
// The identifier lives in the Qt property and, once the widget is registered, in its entry too.
// widgetId prefers the entry, so setting the property alone would leave look-ups with the old
// number.
void setWidgetId(QWidget* widget, int id) {
    widget->setProperty("kestalId", id);
    if (WidgetEntry* entry = entryOf(handleOf(widget))) {
        entry->id = id;
    }
}

TopLevel* topLevelOf(const WindowObject* object) {
    auto it = topLevels().find(object);
    return it == topLevels().end() ? nullptr : &it->second;
}
// Compares the widget's enclosing window with each loaded frame. An open popup menu is a window of
// its own in Qt, so it belongs to none of them.
TopLevel* topLevelOfWidget(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    for (auto& [object, top] : topLevels()) {
        if (window && top.frame == window) {
            return &top;
        }
    }
    return nullptr;
}

// A procedure replaces the default handling completely: it must call defaultProcedure itself for
// messages it does not treat, or a dialog's buttons and close request do nothing.
uint32_t deliver(WindowObject& object, const Message& message) {
    return object.procedure ? object.procedure(object, message) : defaultProcedure(object, message);
}

void notify(QWidget* control, int code) {
    WidgetEntry* entry = entryOf(handleOf(control));
    if (!entry || !entry->owner) {
        return;
    }
    // The control's identifier and the notification code travel together in mp1. All that is
    // needed from the control is read before delivery, since the owner's procedure may destroy it.
    const uint32_t mp1 = makeParam(widgetId(control), code);
    if (!enterNotification(mp1)) {
        return;
    }
    deliver(*entry->owner, {WM_CONTROL, mp1, 0});
    leaveNotification();
}

}  // namespace ui_detail

// Handle 1 has no registry entry, so widgetOf gives nullptr for it. Passed as owner to loadWindow,
// the desktop therefore yields a window without an owner.
WindowObject& desktopObject() {
    static WindowObject desktop = [] {
        WindowObject d;
        setKind(d, "Desktop");
        d.window = d.clientWindow = 1;
        return d;
    }();
    return desktop;
}
WindowObject& objectWindowObject() {
    static WindowObject object = [] {
        WindowObject o;
        setKind(o, "Object");
        o.window = o.clientWindow = 2;
        return o;
    }();
    return object;
}

// Fills the handle in even when nothing is found. A parent without a widget is reported as an
// error; a missing control just leaves the window handle at 0, for the caller to test.
void findControl(const WindowObject& parent, WindowObject& handle, int id, std::string_view kind) {
    setKind(handle, kind);
    handle.identifier = uint32_t(id);
    handle.parentWindow = parent.window;
    handle.resourceModule = parent.resourceModule;
    handle.procedure = nullptr;
    handle.window = 0;
    QWidget* parentWidget = widgetOf(parent.window);
    if (!parentWidget) {
        handle.clientWindow = 0;
        runtimeError(4, 0);
        return;
    }
    if (kind == "Menu Bar") {
        TopLevel* top = topLevelOfWidget(parentWidget);
        handle.window = top && top->menuBar ? handleOf(top->menuBar) : 0;
    } else if (kind == "Sub Menu" || kind == "Menu Item") {
        // Submenus and items get no handle of their own: they share their parent's and are told
        // apart by the identifier.
        handle.window = parent.window;
    } else {
        QWidget* client = widgetOf(parent.clientWindow);
        // Only direct children are searched and the first registered match wins, so identifiers
        // should be unique within a client. A widget nested deeper is not found.
        for (QWidget* child : (client ? client : parentWidget)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (handleOf(child) && widgetId(child) == id) {
                handle.window = handleOf(child);
                break;
            }
        }
    }
    handle.clientWindow = handle.window;
}

WindowObject describeWindow(WindowHandle window) {
    WindowObject described;
    if (window == desktopObject().window || window == objectWindowObject().window) {
        return window == desktopObject().window ? desktopObject() : objectWindowObject();
    }
    const WidgetEntry* entry = entryOf(window);
    if (!entry) {
        setKind(described, "Unknown");
        return described;
    }
    // The handle must match as well, because a frame's client and controls lie in the same
    // top-level window. Only the window's own handle returns its WindowObject, procedure included;
    // the others are described from their entry.
    if (const TopLevel* top = topLevelOfWidget(entry->widget); top && top->object && top->object->window == window) {
        return *top->object;
    }
    setKind(described, describedKind(*entry));
    described.identifier = uint32_t(widgetId(entry->widget));
    described.window = described.clientWindow = window;
    QWidget* parent = entry->widget->parentWidget();
    described.parentWindow = parent ? handleOf(parent) : desktopObject().window;
    return described;
}

WindowObject control(const WindowObject& parent, int id, std::string_view kind) {
    WindowObject handle;
    findControl(parent, handle, id, kind);
    return handle;
}

// The result is the number to pass to prepareWindow. It stays valid for the whole run, as modules
// are only appended.
int addResourceModule(const res::ResourceModule& module) {
    modules().push_back(module);
    return int(modules().size());
}

// Only fills in the object; no widget exists until loadWindow. The window handle is left alone, so
// a window that is still loaded remains so and a second load is refused.
void prepareWindow(WindowObject& object, int templateId, std::string_view kind, WindowProcedure procedure,
                   int resourceModule) {
    setKind(object, kind);
    object.identifier = uint32_t(templateId);
    object.procedure = std::move(procedure);
    object.resourceModule = resourceModule;
    object.parentWindow = desktopObject().window;
}

int loadWindow(WindowObject& object, const WindowObject& owner) {
    // With a quit pending no new window opens, and no error box appears: the caller just gets 0.
    if (g_quitPending) {
        return 0;
    }
    const res::DialogTemplate* tmpl = templateOf(object.resourceModule, object.id());
    if (!tmpl || object.window) {
        return runtimeError(3, uint32_t(object.id()), tmpl ? "already loaded" : "no such template");
    }
    // A null result, as for the desktop, makes the window independent: a frame is then neither
    // transient nor modal.
    QWidget* ownerWidget = widgetOf(owner.clientWindow);
    QWidget* ownerFrame = ownerWidget ? ownerWidget->window() : nullptr;
    TopLevel top;
    top.object = &object;
    if (object.kind() == "Frame") {
        auto* frame = new QMainWindow(ownerWidget);
        frame->setWindowFlags(frameFlags(tmpl->frameStyle, ownerWidget != nullptr));
        // A frame owned by another window runs modally over it, as the dialogs do.
        if (ownerWidget) {
            frame->setWindowModality(Qt::ApplicationModal);
        }
        auto* client = new QWidget;
        if (!tmpl->clientClass.empty()) {
            client->setObjectName(QString::fromUtf8(tmpl->clientClass.data(), qsizetype(tmpl->clientClass.size())));
            client->setAutoFillBackground(true);
        }
        frame->setCentralWidget(client);
        top.frame = frame;
        top.client = client;
        registerWidget(frame, entryWithRole(WidgetRole::Frame));
        registerWidget(client, entryWithRole(WidgetRole::Client));
        top.menuBar = buildMenuBar(frame, menuOf(object.resourceModule, object.id()), &object);
        top.accelerators = acceleratorsOf(object.resourceModule, object.id());
    } else {
        const bool closes = tmpl->frameStyle & res::frame::kSystemMenu;
        auto* dialog = new QDialog(ownerWidget, closes ? kDialogFlags : kDialogFlags & ~Qt::WindowCloseButtonHint);
        dialog->setWindowModality(Qt::ApplicationModal);
        // A dialog is its own client, so both handles are the same; a frame has two.
        top.frame = top.client = dialog;
        registerWidget(dialog, entryWithRole(WidgetRole::Dialog));
    }
    // A window with a picture numbered like its template shows it; the others the program's.
    if (res::image(object.id())) {
        top.frame->setWindowIcon(pictureIcon(object.id()));
    }
    setWidgetId(top.frame, object.id());
    setWidgetId(top.client, object.id());
    top.frame->setWindowTitle(QString::fromUtf8(tmpl->title.data(), qsizetype(tmpl->title.size())));
    layOutTopLevel(top, *tmpl, &object, availableAreaOf(ownerFrame));
    // Centred on the owner (on the screen for the desktop's windows); a window that has a place
    // of its own moves there when it is told it was loaded.
    centreOn(top.frame, ownerFrame);
    // The window is not shown yet, so visibility cannot be tested here as it is when Tab moves the
    // focus.
    for (QWidget* child : controlsInOrder(top.client)) {
        WidgetEntry* entry = entryOf(handleOf(child));
        if (entry && (entry->style & res::style::kTabStop) && child->focusPolicy() != Qt::NoFocus &&
            child->isEnabled()) {
            top.firstFocus = child;
            break;
        }
    }
    // The handles and the TopLevel are in place before WM_GUIWINDOWLOADED, so that the procedure
    // can already look up its controls and fill them.
    object.window = handleOf(top.frame);
    object.clientWindow = handleOf(top.client);
    topLevels()[&object] = top;
    deliver(object, {WM_GUIWINDOWLOADED, 0, 0});
    return 1;
}

int processWindow(WindowObject& object) {
    TopLevel* top = topLevelOf(&object);
    if (!top || !top->frame) {
        return runtimeError(4, 0);
    }
    // A dismissal counts from here on; one left from an earlier run would otherwise end this one
    // at once.
    top->dismissed = false;
    fitOnScreen(top->frame);
    if (object.kind() == "Dialog") {
        // A dialog's size is its template's: the window manager offers no maximise button then.
        top->frame->setFixedSize(top->frame->size());
    }
    top->frame->show();
    top->frame->raise();
    top->frame->activateWindow();
    // A control the window's procedure gave the focus while it was loaded keeps it.
    if (QWidget* chosen = top->frame->focusWidget(); chosen && chosen != top->frame) {
        chosen->setFocus(Qt::OtherFocusReason);
    } else if (top->firstFocus) {
        top->firstFocus->setFocus(Qt::OtherFocusReason);
    }
    QEventLoop loop;
    top->loop = &loop;
    // Showing the window can already deliver messages, and their handler may dismiss it or request
    // a quit. Quitting a QEventLoop before exec has no effect, so the flags are tested first.
    if (!top->dismissed && !g_quitPending) {
        loop.exec();
    }
    // Looked up again because a handler may have called destroyWindow during the loop, which
    // erases the entry the old pointer led to. The result is then 0.
    top = topLevelOf(&object);
    if (!top) {
        return 0;
    }
    // The loop lives on this stack frame; a pointer left behind would let a later dismissWindow or
    // postQuit quit a dead loop.
    top->loop = nullptr;
    return top->result;
}

// Harmless for an object that is not loaded. The entry is erased last, since hiding the frame
// still sends WM_SHOW through it and its loop must be told to quit. With both handles back at 0
// the object can be loaded again.
void destroyWindow(WindowObject& object) {
    TopLevel* top = topLevelOf(&object);
    if (top) {
        // Windows of other threads that this one owns are let go first, so they survive it.
        QWidget* frame = top->frame;
        if (frame) {
            frame->hide();
            delete frame;
        }
        if (top->loop) {
            top->loop->quit();
        }
        topLevels().erase(&object);
    }
    object.window = 0;
    object.clientWindow = 0;
}

// Gives -1 when loading failed or a quit is pending, otherwise the value passed to dismissWindow.
int runWindow(WindowObject& object, const WindowObject& owner) {
    if (!loadWindow(object, owner)) {
        return -1;
    }
    const int result = processWindow(object);
    destroyWindow(object);
    return result;
}

// Hides the window and ends its loop but destroys nothing, so its controls can still be read until
// destroyWindow.
void dismissWindow(WindowObject& object, int result) {
    TopLevel* top = topLevelOf(&object);
    if (!top) {
        runtimeError(4, 0);
        return;
    }
    top->dismissed = true;
    // Results are signed 16-bit values: 65535 comes back from processWindow as -1.
    top->result = int16_t(result);
    if (top->frame) {
        top->frame->hide();
    }
    if (top->loop) {
        top->loop->quit();
    }
}

uint32_t sendMessage(WindowObject& object, const Message& message) {
    return deliver(object, message);
}

uint32_t defaultProcedure(WindowObject& self, const Message& message) {
    const bool dialog = self.kind() == "Dialog";
    switch (message.msg) {
        case WM_COMMAND:
            // In a dialog, a command the procedure passes on closes it with the command's
            // identifier as the result. A frame ignores it.
            if (dialog) {
                dismissWindow(self, paramLow(message.mp1));
            }
            return 0;
        case WM_CLOSE:
            dismissWindow(self, dialog ? kDidCancel : 0);
            return 0;
        case WM_GUIQUERYQUIT:
        // For WM_GUIQUERYQUIT, 1 means consent: a main window that does not treat the message lets
        // postQuit go on.
        case WM_GUIHELPLIBRARY:
            return 1;
        case WM_GUIDATAINDEX:
            return 0x1ffff;
        default:
            return 0;
    }
}

// Code 3, subcode 100 and "no such template" give "ErrCode: 00000003", "SubCode: 00000064 (no such
// template)" and "Cause: Window load failed." on three lines. Codes from 8 up read "Unknown
// error", and text beyond the buffer is cut.
std::string runtimeErrorText(uint32_t code, uint32_t subCode, std::string_view text) {
    static constexpr const char* kCauses[] = {
        "No Error",           "Out of memory",        "Divide by zero",         "Window load failed",
        "Window not created", "Recursive event loop", "Thread already started", "Thread not started"};
    const char* cause = code < std::size(kCauses) ? kCauses[code] : "Unknown error";
    const std::string note = text.empty() ? std::string() : "(" + std::string(text) + ")";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "ErrCode: %08lX\nSubCode: %08lX %s\nCause: %s.", (unsigned long)code,
                  (unsigned long)subCode, note.c_str(), cause);
    return buffer;
}

// The box runs its own event loop, so other events are handled before this returns. The constant 0
// lets callers report and fail in one return statement.
int runtimeError(uint32_t code, uint32_t subCode, std::string_view text) {
    QMessageBox box(QMessageBox::Critical, "Runtime Error",
                    QString::fromStdString(runtimeErrorText(code, subCode, text)), QMessageBox::Ok, nullptr,
                    kDialogFlags);
    box.exec();
    return 0;
}

// Five notifications may be nested; the sixth is reported and dropped, which stops a handler that
// keeps triggering itself. Call leaveNotification only after true, or the count falls too low.
bool enterNotification(uint32_t mp1) {
    if (g_depth >= 5) {
        runtimeError(5, mp1);
        return false;
    }
    ++g_depth;
    return true;
}
void leaveNotification() {
    if (g_depth > 0) {
        --g_depth;
    }
}

// The object is not owned: pass nullptr before it goes away, since postQuit reads it.
void setMainWindow(WindowObject* mainWindow) {
    g_mainWindow = mainWindow;
}
bool quitPending() {
    return g_quitPending;
}

void postQuit(int exitCode) {
    // A loaded main window may veto the quit by answering 0, and then nothing has changed. Without
    // one, the quit goes ahead unasked.
    if (g_mainWindow && g_mainWindow->window && !deliver(*g_mainWindow, {WM_GUIQUERYQUIT, 0, 0})) {
        return;
    }
    // Set before the loops are told to quit, so that a window about to enter its loop skips it and
    // loadWindow opens no more.
    g_quitPending = true;
    setExitCode(exitCode);
    // Every running loop is told, not just the innermost: modal windows are nested calls, and each
    // processWindow returns once those inside it have.
    for (auto& [object, top] : topLevels()) {
        if (top.loop) {
            top.loop->quit();
        }
    }
}

}  // namespace kestal

namespace kestal {
// For the session: a new run of the windows in the same process starts without a quit request.
void resetQuitRequest() {
    g_quitPending = false;
}
}  // namespace kestal
