// Inside the UI layer: what the layer knows of each Qt widget it made (its handle number, class,
// style and identifier, the WindowObject whose procedure hears its notifications), and of each
// loaded top-level window (frame, client, menu, modal loop). Only uilayer/ includes this.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <span>
#include <string>
#include <vector>

#include "resources/resources.h"
#include "uilayer/dialog_units.h"
#include "uilayer/window_object.h"

class QEventLoop;
class QMenuBar;

namespace kestal::ui_detail {

enum class WidgetRole { Control, Frame, Client, Dialog, Menu };

struct WidgetEntry {
    QPointer<QWidget> widget;
    WidgetRole role = WidgetRole::Control;
    res::ControlClass cls = res::ControlClass::Static;
    uint32_t style = 0;
    std::string text;               // a button's or static's text as the template has it, "~" included
    WindowObject* owner = nullptr;  // the top-level object whose procedure hears the notifications
    bool hasBackground = false;
    int order = 0;  // the control's place in its template
    int id = 0;     // the template identifier, as setWidgetId gives it
};

inline WidgetEntry entryWithRole(WidgetRole role, WindowObject* owner = nullptr) {
    WidgetEntry entry;
    entry.role = role;
    entry.owner = owner;
    return entry;
}

// Enters the widget in the handle registry; the handle stays unique for the whole run.
WindowHandle registerWidget(QWidget* widget, const WidgetEntry& entry);
// The entry of a handle, or nullptr when it names no living widget.
WidgetEntry* entryOf(WindowHandle handle);
QWidget* widgetOf(WindowHandle handle);
WindowHandle handleOf(const QWidget* widget);
int widgetId(const QWidget* widget);
void setWidgetId(QWidget* widget, int id);

struct TopLevel {
    WindowObject* object = nullptr;
    QPointer<QWidget> frame;   // the frame, or the dialog itself
    QPointer<QWidget> client;  // the client, or the dialog itself
    QPointer<QMenuBar> menuBar;
    std::span<const res::Accelerator> accelerators;
    QPointer<QWidget> firstFocus;
    QPointer<QWidget> savedFocus;  // the focus when the window was last deactivated
    QEventLoop* loop = nullptr;
    bool dismissed = false;
    bool painted = false;  // WM_GUIPAINTED was sent
    int result = 0;
    double fontScale = 1.0;  // below 1 when the template was laid out smaller to fit the screen
};
TopLevel* topLevelOf(const WindowObject* object);
// The loaded window a widget belongs to, or nullptr.
TopLevel* topLevelOfWidget(const QWidget* widget);

// The kind name a widget reports when described ("Push Button", "Listbox", ...).
std::string describedKind(const WidgetEntry& entry);

// The picture of a resource image for a screen of that density: the 2x drawing (as a pixmap of
// device pixel ratio 2) where there is one and the density is about twice, else the 1x one.
QPixmap picture(int id, double devicePixelRatio);
// Both drawings, for Qt to choose from by the density of the screen the icon is drawn on.
QIcon pictureIcon(int id);
// The size of a resource image's 1x drawing, read without decoding it; empty when there is none.
QSize pictureSize(int id);

// The template text as the widget shows it: "~" marks the mnemonic, a literal "&" is doubled.
QString displayText(std::string_view text);

// Sizes a loaded window from its template and creates its controls in the client; a window
// whose frame would be larger than area is laid out in a font made small enough to fit.
void layOutTopLevel(TopLevel& top, const res::DialogTemplate& tmpl, WindowObject* owner, const QRect& area);
// Creates the template's controls inside parent (parentHeight pixels high), laid out from
// dialog units in the font's character box, their own fonts times fontScale.
void createControls(QWidget* parent, const res::DialogTemplate& tmpl, WindowObject* owner, const CharBox& box,
                    int parentHeight, double fontScale = 1.0);

// How a control of the class and style takes the focus: by Tab and click for a Tab stop, only
// by Tab when a click is not to take it, never for a static or a read-only field.
Qt::FocusPolicy focusPolicyOf(res::ControlClass cls, uint32_t style);

// Gives a widget a foreground (kForeground) or background (kBackground) colour, as a
// red-green-blue value: its text or window roles, and those a push button's face is drawn with.
void applyColour(QWidget* widget, int which, int32_t rgb);

// Sends a message to the object's procedure, or to defaultProcedure when it has none.
uint32_t deliver(WindowObject& object, const Message& message);
// The template's controls of a client, in template order.
std::vector<QWidget*> controlsInOrder(const QWidget* client);

// A control's notification to its owner, inside the nesting count.
void notify(QWidget* control, int code);

// Help for the window a widget is in, or for the widget itself when the help table names it.
void requestHelp(QWidget* widget);
// The filter that tells an entry field's owner when the field gains or loses the focus.
QObject* focusNotifier();

// Moves the client's children by the change of its height since the last call, so that they
// keep their distance from its lower edge.
void keepChildrenAtBottom(QWidget* client);

// A dialog's or message box's window: the window type of a dialog, a title bar with a close
// button only (no minimise, no maximise).
constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Placement of top-level windows on the desktop (placement.cpp). A window's outer rectangle is
// its frame: the client with the window manager's margins, the real ones once it is framed,
// before that those last seen on another window (none without a window manager).
QMargins expectedFrameMargins();
QMargins frameMarginsOf(const QWidget* window);
// Remembers the margins of a shown, framed window for the windows that follow.
void noteFrameMargins(const QWidget* window);
QRect outerRect(const QWidget* window);
// The available area (the screen less panels) of the screen that holds most of frame, or of
// the nearest screen when none holds any of it.
QRect availableArea(const QRect& frame);
// The available area of the screen a window is on (the primary screen for none or a hidden one).
QRect availableAreaOf(const QWidget* window);
// frame made no larger than area and moved to lie wholly inside it.
QRect fitInside(QRect frame, const QRect& area);
// Moves window so that its frame is centred on owner's frame, or on the available area of the
// screen when owner is null or not shown.
void centreOn(QWidget* window, const QWidget* owner);
// Resizes a window's client; a window of fixed size (a dialog) gets the new size as its fixed size.
void resizeWindow(QWidget* window, QSize size);
// Shrinks window when its frame is larger than the available area of its screen, and moves it
// onto that area (the nearest screen's, when it lies on none).
void fitOnScreen(QWidget* window);

// The app-wide filter for keys, activation, closing and resizing of loaded windows.
void installWindowFilter();

// Waits until the session's thread has read the installed fonts (session.cpp): called before a
// window first measures its text, so that the windowing library does not read them a second time.
void waitForInstalledFonts();

}  // namespace kestal::ui_detail
