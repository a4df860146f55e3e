// What every loaded frame or dialog gets from the layer: close requests and activation reach its
// procedure, the focus comes back after activation, children keep their distance from the
// lower edge when it is resized, F1 asks for help, the accelerator table turns keys into
// commands, and the frame's client gets dialog-style keys (mnemonics, with or without Alt, Tab
// and Backtab, arrows within a group, Enter to the focused or the default button).
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "uilayer/menus.h"
#include "uilayer/registry.h"

namespace kestal::ui_detail {
namespace {

namespace st = res::style;

// The key as the accelerator table writes it, or 0.
int acceleratorKey(const QKeyEvent* key) {
    if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
        return res::kKeyF1 + (key->key() - Qt::Key_F1);
    }
    const QString text = key->text();
    if (text.size() == 1 && text[0].unicode() >= 32 && text[0].unicode() < 127) {
        return text[0].unicode();
    }
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {  // Ctrl and Alt keys carry no text
        const bool shifted = key->modifiers() & Qt::ShiftModifier;
        return (shifted ? 'A' : 'a') + (key->key() - Qt::Key_A);
    }
    return 0;
}

int modifiersOf(const QKeyEvent* key) {
    int m = 0;
    if (key->modifiers() & Qt::ControlModifier)
        m |= res::Accelerator::kCtrl;
    if (key->modifiers() & Qt::AltModifier)
        m |= res::Accelerator::kAlt;
    return m;
}

// The first row of the table for the key; menu titles are left to the menu bar.
const res::Accelerator* findAccelerator(const TopLevel& top, const QKeyEvent* key) {
    const int k = acceleratorKey(key);
    const int m = modifiersOf(key);
    for (const res::Accelerator& a : top.accelerators) {
        const bool function = a.key >= res::kKeyF1;
        if (a.key == k && (a.modifiers & ~res::Accelerator::kShift) == m && (function || m != 0)) {
            return &a;
        }
    }
    return nullptr;
}

bool isMenuTitle(const TopLevel& top, int id) {
    for (QMenu* menu : top.menuBar ? top.menuBar->findChildren<QMenu*>() : QList<QMenu*>()) {
        if (menu->menuAction()->data().toInt() == id) {
            return true;
        }
    }
    return false;
}

std::vector<QWidget*> controlsOf(const TopLevel& top) {
    return controlsInOrder(top.client);
}

bool acceptsTab(QWidget* w) {
    const WidgetEntry* entry = entryOf(handleOf(w));
    return entry && (entry->style & st::kTabStop) && w->focusPolicy() != Qt::NoFocus && w->isEnabled() &&
           w->isVisible();
}

// The focus moves to the next (or previous) control that accepts Tab, around the end.
void moveTab(const TopLevel& top, QWidget* from, bool forward) {
    const std::vector<QWidget*> controls = controlsOf(top);
    const int n = int(controls.size());
    int at = int(std::find(controls.begin(), controls.end(), from) - controls.begin());
    if (at == n) {
        at = forward ? -1 : n;
    }
    for (int step = 1; step <= n; ++step) {
        QWidget* next = controls[size_t(((at + (forward ? step : -step)) % n + n) % n)];
        if (acceptsTab(next)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Within the group of from: a group starts at a control with the group style.
void moveInGroup(const TopLevel& top, QWidget* from, bool forward) {
    const std::vector<QWidget*> controls = controlsOf(top);
    auto at = std::find(controls.begin(), controls.end(), from);
    if (at == controls.end()) {
        return;
    }
    auto groupStart = at;
    while (groupStart != controls.begin() && !(entryOf(handleOf(*groupStart))->style & st::kGroup)) {
        --groupStart;
    }
    auto groupEnd = at + 1;
    while (groupEnd != controls.end() && !(entryOf(handleOf(*groupEnd))->style & st::kGroup)) {
        ++groupEnd;
    }
    const long size = groupEnd - groupStart;
    long index = at - groupStart;
    for (long step = 1; step < size; ++step) {
        QWidget* next = *(groupStart + (index + (forward ? step : size - step)) % size);
        if (next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
            next->setFocus(Qt::TabFocusReason);
            if (auto* radio = qobject_cast<QRadioButton*>(next)) {
                radio->click();
            }
            return;
        }
    }
}

// True when the focused control takes characters and arrows for itself.
bool takesKeys(const QWidget* focus) {
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QListWidget*>(focus) ||
           qobject_cast<const QComboBox*>(focus);
}

QChar mnemonicOf(const std::string& text) {
    const auto tilde = text.find('~');
    return tilde == std::string::npos || tilde + 1 >= text.size() ? QChar() : QChar(text[tilde + 1]).toLower();
}

// The character of a key in lower case, also for Alt and a letter, which carries no text on some
// platforms; none for keys without one.
QChar keyLetter(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.size() == 1 && text[0].isPrint()) {
        return text[0].toLower();
    }
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
        return QChar(char16_t(u'a' + (key->key() - Qt::Key_A)));
    }
    return {};
}

// The frame's controls whose mnemonic is the letter, in template order.
std::vector<QWidget*> mnemonicOwners(const TopLevel& top, QChar letter) {
    std::vector<QWidget*> owners;
    for (QWidget* child : controlsOf(top)) {
        if (mnemonicOf(entryOf(handleOf(child))->text) == letter) {
            owners.push_back(child);
        }
    }
    return owners;
}

// A letter that one control has as its mnemonic gives it the focus and presses it, when it is
// enabled. A letter that several controls share presses none of them: it moves the focus to the
// next enabled one after the focused control, around the end, and Enter or Space then presses
// it. So a key never presses one button or another depending on which of them are enabled.
// False when no control with the letter is enabled.
bool takeMnemonic(const TopLevel& top, QWidget* focus, QChar letter) {
    const std::vector<QWidget*> owners = mnemonicOwners(top, letter);
    if (owners.empty()) {
        return false;
    }
    if (owners.size() == 1) {
        QWidget* child = owners.front();
        if (!child->isEnabled()) {
            return false;
        }
        child->setFocus(Qt::ShortcutFocusReason);
        if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            button->click();
        }
        return true;
    }
    const auto at = std::find(owners.begin(), owners.end(), focus);
    const size_t start = at == owners.end() ? owners.size() - 1 : size_t(at - owners.begin());
    for (size_t step = 1; step <= owners.size(); ++step) {
        QWidget* next = owners[(start + step) % owners.size()];
        if (next->isEnabled()) {
            next->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

bool handleFrameKey(const TopLevel& top, QWidget* focus, QKeyEvent* key) {
    const bool press = key->type() == QEvent::KeyPress;
    const QChar letter = keyLetter(key);
    // With Alt the letter is a mnemonic also where a field or list would take it as typing.
    const bool alt = key->modifiers() & Qt::AltModifier;
    if (press && !letter.isNull() && !(key->modifiers() & Qt::ControlModifier) && (alt || !takesKeys(focus)) &&
        takeMnemonic(top, focus, letter)) {
        return true;
    }
    const bool entry = qobject_cast<QLineEdit*>(focus) != nullptr;
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (press) {
                moveTab(top, focus, key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            }
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            if (takesKeys(focus)) {
                return false;
            }
            if (press) {
                moveInGroup(top, focus, key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (takesKeys(focus) && !entry) {
                return false;
            }
            if (press) {
                // A focused push button takes Enter itself; elsewhere the default button does.
                QPushButton* target = qobject_cast<QPushButton*>(focus);
                for (QWidget* child : controlsOf(top)) {
                    auto* push = qobject_cast<QPushButton*>(child);
                    if (!target && push && push->isDefault()) {
                        target = push;
                    }
                }
                if (target) {
                    target->click();
                }
            }
            return true;
        default:
            return false;
    }
}

// The WM_CHAR code of a key that moves or of Enter, or 0.
int movingKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            return key::kLeft;
        case Qt::Key_Right:
            return key::kRight;
        case Qt::Key_Up:
            return key::kUp;
        case Qt::Key_Down:
            return key::kDown;
        case Qt::Key_PageUp:
            return key::kPageUp;
        case Qt::Key_PageDown:
            return key::kPageDown;
        case Qt::Key_Home:
            return key::kHome;
        case Qt::Key_End:
            return key::kEnd;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::kEnter;
        default:
            return 0;
    }
}

// A moving key or Enter on a dialog's push button goes to the dialog's procedure first; true
// when it took the key. A focus the procedure moved is drawn as one moved from the keyboard.
bool offerMovingKey(WindowObject& dialog, QWidget* focus, const QKeyEvent* event) {
    const int code = movingKey(event);
    if (code == 0 || !qobject_cast<QPushButton*>(focus) || !entryOf(handleOf(focus))) {
        return false;
    }
    const int modifiers = (event->modifiers() & Qt::ControlModifier) ? key::kCtrl : 0;
    const QPointer<QWidget> window = focus->window();
    if (deliver(dialog, {WM_CHAR, makeParam(widgetId(focus), 0), makeParam(code, modifiers)}) == 0) {
        return false;
    }
    if (window) {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    if (QWidget* now = QApplication::focusWidget()) {
        now->update();
    }
    return true;
}

class WindowFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Close:
                return onClose(widget, event);
            case QEvent::ActivationChange:
                onActivation(widget);
                return false;
            case QEvent::Resize:
                onResize(widget, static_cast<QResizeEvent*>(event));
                onMaybeFramed(widget);
                return false;
            case QEvent::Move:
                onMaybeFramed(widget);
                return false;
            case QEvent::Show:
            case QEvent::Hide:
                if (TopLevel* top = topLevelOfWidget(widget);
                    top && top->frame == widget && event->type() == QEvent::Show) {
                    fitOnScreen(widget);  // however it was shown, a window lies on the screen
                }
                if (TopLevel* top = topLevelOfWidget(widget); top && top->frame == widget && top->object) {
                    deliver(*top->object, {WM_SHOW, event->type() == QEvent::Show ? 1u : 0u, 0});
                }
                return false;
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return onKey(widget, static_cast<QKeyEvent*>(event));
            case QEvent::Paint:
                onFirstPaint(widget);
                return false;
            default:
                return false;
        }
    }

private:
    // The first paint of a frame window's widgets: WM_GUIPAINTED once the whole window has painted,
    // which is when the events already queued (the rest of the paint) have been handled.
    static void onFirstPaint(QWidget* widget) {
        TopLevel* top = topLevelOfWidget(widget);
        if (!top || top->painted || !top->object || top->object->kind() == "Dialog" || !top->frame ||
            !top->frame->isVisible()) {
            return;
        }
        top->painted = true;
        QTimer::singleShot(0, top->frame, [frame = top->frame] {
            if (TopLevel* shown = frame ? topLevelOfWidget(frame) : nullptr; shown && shown->object) {
                deliver(*shown->object, {WM_GUIPAINTED, 0, 0});
            }
        });
    }

    static bool onClose(QWidget* widget, QEvent* event) {
        TopLevel* top = topLevelOfWidget(widget);
        if (!top || top->frame != widget || !top->object) {
            return false;
        }
        event->ignore();
        deliver(*top->object, {WM_CLOSE, 0, 0});
        return true;
    }

    // The first time the window manager's frame around a shown window is known: a size that was
    // given for the frame is corrected for the real margins, and the frame is kept on the screen.
    static void onMaybeFramed(QWidget* widget) {
        TopLevel* top = topLevelOfWidget(widget);
        if (!top || top->frame != widget || !widget->isVisible() || widget->property("kestalFramed").toBool() ||
            widget->frameGeometry() == widget->geometry()) {
            return;
        }
        widget->setProperty("kestalFramed", true);
        noteFrameMargins(widget);
        if (const QVariant sized = widget->property("kestalSizedWithMargins"); sized.isValid()) {
            const QRect was = sized.toRect();  // left, top, right, bottom
            const QMargins now = frameMarginsOf(widget);
            const QSize change(was.x() + was.width() - now.left() - now.right(),
                               was.y() + was.height() - now.top() - now.bottom());
            if (!change.isNull() && !widget->isMaximized()) {
                resizeWindow(widget, widget->size() + change);
            }
        }
        fitOnScreen(widget);
    }

    static void onActivation(QWidget* widget) {
        TopLevel* top = topLevelOfWidget(widget);
        if (!top || top->frame != widget || !top->object) {
            return;
        }
        if (widget->isActiveWindow()) {
            if (top->savedFocus) {
                top->savedFocus->setFocus(Qt::ActiveWindowFocusReason);
            }
            deliver(*top->object, {WM_GUIHELPLIBRARY, 0, 0});
            deliver(*top->object, {WM_ACTIVATE, 1, 0});
        } else {
            top->savedFocus = widget->focusWidget();
            deliver(*top->object, {WM_ACTIVATE, 0, 0});
        }
    }

    // Children keep their distance from the lower edge, as lower-left coordinates promise.
    static void onResize(QWidget* widget, const QResizeEvent*) {
        TopLevel* top = topLevelOfWidget(widget);
        if (!top || top->client != widget) {
            return;
        }
        keepChildrenAtBottom(widget);
        if (top->object) {
            const QSize size = outerRect(top->frame).size();
            deliver(*top->object, {WM_SIZE, 0, makeParam(size.width(), size.height())});
        }
    }

    static bool onKey(QWidget* widget, QKeyEvent* key) {
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QMenu*>(widget) && key->key() == Qt::Key_F1) {
            if (key->type() == QEvent::KeyPress) {
                requestHelp(widget);  // help on the open menu's item
            }
            return key->type() != QEvent::ShortcutOverride;
        }
        if (widget != (focus ? focus : QApplication::activeWindow())) {
            return false;
        }
        if (key->key() == Qt::Key_F1) {
            if (key->type() == QEvent::KeyPress) {
                requestHelp(widget);
            }
            return key->type() != QEvent::ShortcutOverride;
        }
        TopLevel* top = topLevelOfWidget(widget);
        if (!top || !top->object) {
            return false;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier && qobject_cast<QListWidget*>(widget)) {
            if (key->type() == QEvent::ShortcutOverride) {
                key->accept();
            } else if (key->type() == QEvent::KeyPress) {
                notify(widget, kListDeleteKey);
            }
            return true;
        }
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && top->menuBar &&
            !findAccelerator(*top, key)) {
            // F10 opens the menu bar, as on other desktops.
            if (key->type() == QEvent::KeyPress && !top->menuBar->actions().isEmpty()) {
                top->menuBar->setFocus(Qt::ShortcutFocusReason);
                top->menuBar->setActiveAction(top->menuBar->actions().front());
            }
            if (key->type() == QEvent::ShortcutOverride) {
                key->accept();
            }
            return true;
        }
        if (const res::Accelerator* a = findAccelerator(*top, key); a && !isMenuTitle(*top, a->command)) {
            if (key->type() == QEvent::ShortcutOverride) {
                key->accept();  // the key is ours: no shortcut of the menu bar takes it
            } else if (key->type() == QEvent::KeyPress && commandChoosable(top->menuBar, a->command)) {
                // The key of a greyed item, or of an item in a greyed menu, does nothing, as the
                // item itself cannot be chosen.
                deliver(*top->object, {WM_COMMAND, uint32_t(a->command), 0});
            }
            return true;
        }
        // Alt and a control's mnemonic letter are the frame's own, not a shortcut of Qt's: the
        // key press is to come through to the mnemonic rule below.
        if (key->type() == QEvent::ShortcutOverride && top->object->kind() == "Frame" &&
            (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier &&
            !keyLetter(key).isNull() && !mnemonicOwners(*top, keyLetter(key)).empty()) {
            key->accept();
            return true;
        }
        // The menu bar holds the focus while its menus are worked from the keyboard; the arrows
        // and Enter there move through the menus, not through the client's controls.
        if (key->type() == QEvent::ShortcutOverride || qobject_cast<QMenuBar*>(widget)) {
            return false;
        }
        if (top->object->kind() == "Dialog") {
            if (key->key() == Qt::Key_Escape) {
                if (key->type() == QEvent::KeyPress) {
                    deliver(*top->object, {WM_COMMAND, uint32_t(kDidCancel), 0});
                }
                return true;
            }
            return key->type() == QEvent::KeyPress && offerMovingKey(*top->object, widget, key);
        }
        return handleFrameKey(*top, widget == top->frame || widget == top->client ? nullptr : widget, key);
    }
};

class FocusNotifier final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            notify(static_cast<QWidget*>(object), event->type() == QEvent::FocusIn ? kEntrySetFocus : kEntryKillFocus);
        }
        return false;
    }
};

}  // namespace

void keepChildrenAtBottom(QWidget* client) {
    const QVariant last = client->property("kestalLastHeight");
    const int delta = last.isValid() ? client->height() - last.toInt() : 0;
    client->setProperty("kestalLastHeight", client->height());
    if (delta == 0) {
        return;
    }
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->move(child->x(), child->y() + delta);
    }
}

void installWindowFilter() {
    static WindowFilter* filter = nullptr;
    if (!filter) {
        filter = new WindowFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

QObject* focusNotifier() {
    static FocusNotifier* notifier = new FocusNotifier(qApp);
    return notifier;
}

}  // namespace kestal::ui_detail
