// Numbered properties, text, colours, focus and the list operations. Positions are pixels with
// the origin at the parent's lower left; a frame's properties describe the frame.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "uilayer/menus.h"
#include "uilayer/registry.h"

namespace kestal {
using namespace ui_detail;

namespace {

// The kinds for which the widget alone does not name the target: getProperty, setProperty, getText
// and setText pass the handle's identifier along with the widget to the menu functions for them.
// The match is on the exact kind name, capitals and space included.
bool isMenuKind(std::string_view kind) {
    return kind == "Menu Bar" || kind == "Sub Menu" || kind == "Menu Item";
}

// The widget of a handle, or nullptr after runtime error 4.
QWidget* target(const WindowObject& handle) {
    // The error is raised here, so callers only have to return on nullptr. Code that wants to test
    // a handle without an error calls widgetOf directly, as asCombo does.
    QWidget* widget = widgetOf(handle.window);
    if (!widget) {
        runtimeError(4, 0);
    }
    return widget;
}

// The height that lower-left coordinates are measured against: the primary screen's for a
// top-level window, whichever screen it stands on, else the parent's. A widget that is not a
// window has a parent in Qt, so the last line needs no null check.
int parentHeight(const QWidget* widget) {
    if (widget->isWindow()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().height() : 0;
    }
    return widget->parentWidget()->height();
}

// A top-level window's position and size are those of its frame, the window manager's
// decoration included; a control's are its own.
QRect outerRectOf(const QWidget* widget) {
    return widget->isWindow() ? outerRect(widget) : widget->geometry();
}
// The frame a maximised window returns to when restored; any other window's own.
QRect restoredRectOf(const QWidget* widget) {
    // Qt's normalGeometry leaves out the window frame, so the margins are added to make the result
    // comparable with outerRectOf.
    return widget->isWindow() && widget->isMaximized() ? widget->normalGeometry().marginsAdded(expectedFrameMargins())
                                                       : outerRectOf(widget);
}
QSize outerSize(const QWidget* widget) {
    return outerRectOf(widget).size();
}

// Turning a top edge into a bottom edge and back is the same calculation, so topFromBottom serves
// both ways. With a parent 200 high, a control 30 high whose top is 20 has its lower edge at 150,
// and 150 leads back to 20.
int lowerLeftY(const QWidget* widget) {
    return topFromBottom(outerRectOf(widget).y(), outerSize(widget).height(), parentHeight(widget));
}

// Resizes so that the outer size (the frame's, for a window) becomes size.
void resizeOuter(QWidget* widget, QSize size) {
    if (widget->isWindow()) {
        const QMargins m = frameMarginsOf(widget);
        // Qt sizes a window without its frame, so the margins come off first: an outer 400 by 300
        // with margins of 4 left, right and below and 30 above leaves 392 by 266.
        size = size.shrunkBy(m);
        // The rectangle is only a container for four margins: its width and height fields hold the
        // right and bottom margins, so do not read it as an area.
        widget->setProperty("kestalSizedWithMargins", QRect(m.left(), m.top(), m.right(), m.bottom()));
        // A requested size smaller than the margins would go negative after the subtraction; it is
        // raised to 0 here.
        resizeWindow(widget, size.expandedTo(QSize(0, 0)));
        return;
    }
    widget->resize(size);
}

// Numbers 6 and 7 are width and height, as in getProperty; other numbers give 0. The whole screen
// counts, panels included.
int16_t desktopProperty(int number) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    return number == 6 ? int16_t(size.width()) : number == 7 ? int16_t(size.height()) : int16_t(0);
}

// The class properties; false when the number is not one of the class's own.
bool classProperty(const WidgetEntry& entry, QWidget* w, int number, int16_t& value) {
    // The cast to QAbstractButton comes first and covers check boxes, push buttons and the other
    // button classes. The same number means different things per class, so the branch taken
    // decides the meaning. value is written only where true is returned.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        auto* check = qobject_cast<QCheckBox*>(w);
        if (number == 15) {
            // A check box has three states, reported as 0, 1 and 2 for partially checked; other
            // buttons report just 0 or 1.
            value = check ? int16_t(check->checkState() == Qt::Checked            ? 1
                                    : check->checkState() == Qt::PartiallyChecked ? 2
                                                                                  : 0)
                          : int16_t(button->isChecked());
            return true;
        }
        if (number == 17) {
            auto* push = qobject_cast<QPushButton*>(w);
            // A button that is not a push button reports 0 but still counts the number as its own,
            // so the common switch in getProperty is not tried.
            value = push && push->isDefault();
            return true;
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (number == 16 || number == 17) {
            // Without a selection Qt gives -1 as its start, so the cursor stands in and both ends
            // coincide. With "cd" selected in "abcdef" the start is 2 and the length 2, so 16
            // gives 2 and 17 gives 4.
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            value = int16_t(number == 16 ? start : start + edit->selectionLength());
            return true;
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (number == 15) {
            value = int16_t(list->count());
            return true;
        }
        if (number == 16) {
            // -1 stands for no selection, and getText relies on it. In a list with several
            // selected rows the first one is reported; nextSelected finds the others.
            value = -1;
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->isSelected()) {
                    value = int16_t(i);
                    break;
                }
            }
            return true;
        }
        if (number == 17) {
            // The first visible row is the one found just inside the upper left corner of the
            // list; an empty list has no row there and reports 0.
            const QModelIndex top = list->indexAt(QPoint(1, 1));
            value = int16_t(top.isValid() ? top.row() : 0);
            return true;
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (number == 15 || number == 16) {
            value = int16_t(number == 15 ? combo->count() : combo->currentIndex());
            return true;
        }
    }
    (void)entry;
    return false;
}

// Returns true when the number belongs to the class, even if nothing could be changed, and false
// to let setProperty go on to the common numbers. Some numbers can be read but not set, such as a
// list's count (15).
bool setClassProperty(QWidget* w, int number, int16_t value) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (number == 15) {
            if (auto* check = qobject_cast<QCheckBox*>(w)) {
                // The value 2 must be tested before the general nonzero case, which would
                // otherwise turn partially checked into checked.
                check->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
            } else {
                button->setChecked(value != 0);
            }
            return true;
        }
        if (number == 17) {
            if (auto* push = qobject_cast<QPushButton*>(w)) {
                push->setDefault(true);
            }
            return true;
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (number == 15) {
            // For an entry field 15 sets the length limit; classProperty has no matching read.
            edit->setMaxLength(value);
            return true;
        }
        if (number == 16 || number == 17) {
            // Both present ends are worked out first, because Qt sets a selection as start and
            // length while these properties move one end at a time. With 2 to 4 selected, setting
            // 17 to 5 calls setSelection(2, 3). An end before the start gives a negative length,
            // which Qt selects backwards.
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            const int end = start + edit->selectionLength();
            const int newStart = number == 16 ? value : start;
            const int newEnd = number == 17 ? value : end;
            edit->setSelection(newStart, newEnd - newStart);
            return true;
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (number == 17) {
            // item() returns nullptr for a row outside the list, so such a value leaves the scroll
            // position alone.
            if (QListWidgetItem* item = list->item(value)) {
                list->scrollToItem(item, QAbstractItemView::PositionAtTop);
            }
            return true;
        }
    }
    return false;
}

// A frame's client follows the frame at once, also while the frame is hidden and Qt would only
// lay it out when shown.
void resizeClient(QWidget* w) {
    // Widgets other than a main window with a client are left alone, so setProperty can call this
    // after resizing anything.
    auto* frame = qobject_cast<QMainWindow*>(w);
    if (!frame || !frame->centralWidget()) {
        return;
    }
    // menuWidget(), not menuBar(): the latter would give a frame without a menu an empty one.
    const int menuHeight = frame->menuWidget() ? frame->menuWidget()->sizeHint().height() : 0;
    // The client gets what the menu leaves: a frame 300 high inside with a menu of 24 gives a
    // client of 276. The children are moved after this resize, since keepChildrenAtBottom works
    // from the client's change of height.
    frame->centralWidget()->resize(frame->width(), frame->height() - menuHeight);
    keepChildrenAtBottom(frame->centralWidget());
}

}  // namespace

int16_t getProperty(const WindowObject& handle, int number) {
    // The desktop and the object window are answered before the widget lookup, so reading them
    // cannot raise error 4. The object window gives 0 for every number.
    if (handle.window == desktopObject().window || handle.window == objectWindowObject().window) {
        return handle.window == desktopObject().window ? desktopProperty(number) : int16_t(0);
    }
    QWidget* w = target(handle);
    if (!w) {
        return 0;
    }
    int16_t value = 0;
    // The order matters: menu properties first, then those of the class, then the common ones.
    // Each step claims a number by returning true, so a number can mean one thing for a list and
    // another for widgets in general.
    if (isMenuKind(handle.kind()) && menuProperty(w, handle.id(), number, value)) {
        return value;
    }
    const WidgetEntry* entry = entryOf(handle.window);
    if (classProperty(*entry, w, number, value)) {
        return value;
    }
    switch (number) {
        case 1:
            return int16_t(widgetId(w));
        case 2:
            // A top-level window reports the desktop as its parent even when it has an owner in
            // Qt. Handles are returned as int16_t, so 40000 reads as -25536; setProperty converts
            // back through uint16_t and recovers 40000.
            return int16_t(w->isWindow() ? desktopObject().window : handleOf(w->parentWidget()));
        case 3:
            return int16_t(w->isWindow() ? handleOf(w->parentWidget()) : handleOf(w->parentWidget()));
        case 4:
            return int16_t(outerRectOf(w).x());
        case 5:
            return int16_t(lowerLeftY(w));
        case 6:
            return int16_t(outerSize(w).width());
        case 7:
            // A menu bar not yet laid out already knows the height it will have.
            return int16_t(qobject_cast<QMenuBar*>(w) ? w->sizeHint().height() : outerSize(w).height());
        case 11:
            // A control in a window not yet shown counts as visible unless it or a container below
            // the window is hidden. A window itself must really be shown.
            return w->isVisibleTo(w->window()) && (!w->isWindow() || w->isVisible());
        case 12:
            return w->isEnabled();
        case 14:
            return int16_t(w->cursor().shape());
        case prop::kMaximized:
            return w->isWindow() && (w->windowState() & Qt::WindowMaximized);
        case prop::kRestoredX:
            return int16_t(restoredRectOf(w).x());
        case prop::kRestoredY: {
            const QRect r = restoredRectOf(w);
            // Uses the restored height with the restored top; the present height of a maximised
            // window would give a wrong lower edge.
            return int16_t(topFromBottom(r.y(), r.height(), parentHeight(w)));
        }
        case prop::kRestoredHeight:
            return int16_t(restoredRectOf(w).height());
        case prop::kRestoredWidth:
            return int16_t(restoredRectOf(w).width());
        default:
            return 0;
    }
}

void setProperty(const WindowObject& handle, int number, int16_t value) {
    QWidget* w = target(handle);
    if (!w) {
        return;
    }
    if (isMenuKind(handle.kind()) && setMenuProperty(w, handle.id(), number, value)) {
        return;
    }
    if (setClassProperty(w, number, value)) {
        return;
    }
    // Read before the switch changes anything, because case 7 needs the lower edge as it was.
    const int bottom = lowerLeftY(w);
    switch (number) {
        case 1:
            setWidgetId(w, value);
            break;
        case 2:
            if (QWidget* parent = widgetOf(WindowHandle(uint16_t(value)))) {
                // Qt hides a widget when it gets a new parent, hence the show() that follows. A
                // handle without a widget leaves the parent unchanged.
                w->setParent(parent);
                w->show();
            }
            break;
        case 3:
            if (QWidget* owner = widgetOf(WindowHandle(uint16_t(value))); owner && w->isWindow()) {
                // The window flags are passed on because setParent without them would turn the
                // window into a child embedded in its owner.
                w->setParent(owner, w->windowFlags());
            }
            break;
        case 4:
            w->move(value, w->y());
            break;
        case 5:
            // The value is the new lower edge; the present outer height turns it into the top that
            // Qt moves to.
            w->move(w->x(), topFromBottom(value, outerSize(w).height(), parentHeight(w)));
            break;
        case 6:
            resizeOuter(w, QSize(value, outerSize(w).height()));
            resizeClient(w);
            break;
        case 7:
            // The lower edge stays where it is; the window grows upwards.
            w->move(w->x(), topFromBottom(bottom, value, parentHeight(w)));
            // With a parent 400 high and the lower edge at 100, growing from 50 to 80 has just
            // moved the top from 250 to 220; this resize then brings the lower edge back to 100.
            resizeOuter(w, QSize(outerSize(w).width(), value));
            resizeClient(w);
            break;
        case 11:
            w->setVisible(value != 0);
            break;
        case 12:
            w->setEnabled(value != 0);
            break;
        case 13:
            w->setUpdatesEnabled(value != 0);
            break;
        case 14:
            w->setCursor(Qt::CursorShape(value));
            break;
        case prop::kMaximized:
            if (w->isWindow()) {
                // Only the maximised bit is changed, so other state bits such as minimised are
                // kept.
                w->setWindowState(value ? (w->windowState() | Qt::WindowMaximized)
                                        : (w->windowState() & ~Qt::WindowMaximized));
            }
            break;
        default:
            break;
    }
    // Reached for the common numbers only; menu and class properties have returned by now.
    w->update();
}

std::string getText(const WindowObject& handle) {
    QWidget* w = target(handle);
    if (!w) {
        return {};
    }
    if (isMenuKind(handle.kind())) {
        QAction* action = findMenuAction(w, handle.id());
        QString text = action ? action->text() : QString();
        // Undoes what displayText did. A doubled "&" is parked as character 1 so that the next
        // step does not take it for a mnemonic mark: "Cut && &Paste" becomes "Cut & ~Paste".
        text.replace("&&", QString(QChar(1)));
        text.replace('&', '~');
        text.replace(QChar(1), '&');
        return text.toStdString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text().toStdString();
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // A list's text is that of its first selected row, found through property 16, and empty
        // when no row is selected.
        const int first = getProperty(handle, 16);
        return first < 0 ? std::string() : list->item(first)->text().toStdString();
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText().toStdString();
    }
    if (w->isWindow()) {
        return w->windowTitle().toStdString();
    }
    const WidgetEntry* entry = entryOf(handle.window);
    // Buttons and statics answer from the entry rather than the widget, so the text comes back as
    // it was given, "~" included.
    return entry ? entry->text : std::string();
}

void setText(const WindowObject& handle, std::string_view text) {
    QWidget* w = target(handle);
    if (!w) {
        return;
    }
    const QString plain = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (isMenuKind(handle.kind())) {
        if (QAction* action = findMenuAction(w, handle.id())) {
            action->setText(displayText(text));
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Entry fields, combo boxes and window titles take the text as it is; "~" and "&" have no
        // special meaning there.
        edit->setText(plain);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setEditText(plain);
    } else if (w->isWindow()) {
        w->setWindowTitle(plain);
    } else {
        if (WidgetEntry* entry = entryOf(handle.window)) {
            // The raw text is kept for getText, while the widget below gets the converted form.
            entry->text = std::string(text);
        }
        // A button with a picture shows no text; its new text is stored in the entry alone.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->icon().isNull()) {
            button->setText(displayText(text));
        } else if (w->metaObject()->indexOfProperty("text") >= 0 && !qobject_cast<QAbstractButton*>(w)) {
            // Looking the property up by name covers labels and other classes without a cast for
            // each. Buttons are excluded in the condition, or one with a picture would get its
            // text here after all.
            w->setProperty("text", displayText(text));
        } else if (w->metaObject()->indexOfProperty("title") >= 0) {
            w->setProperty("title", displayText(text));
        }
    }
}

void setColour(const WindowObject& handle, int which, int32_t rgb) {
    QWidget* w = target(handle);
    if (!w) {
        return;
    }
    if (WidgetEntry* entry = entryOf(handle.window); entry && which == kBackground) {
        // Only the background colour touches this flag; -1, which means no colour of its own,
        // clears it.
        entry->hasBackground = rgb != -1;
    }
    if (rgb == -1) {
        // An empty palette makes the widget take its colours from its parent or the application
        // again, foreground and background alike.
        w->setPalette(QPalette());
        return;
    }
    ui_detail::applyColour(w, which, rgb);
    // Qt does not paint a child's background by itself, so a background colour switches filling
    // on. A foreground colour leaves the setting as it was.
    w->setAutoFillBackground(which == kBackground || w->autoFillBackground());
}

void setFocus(const WindowObject& handle) {
    if (QWidget* w = target(handle)) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

void setTabStop(const WindowObject& handle, bool on) {
    QWidget* w = target(handle);
    WidgetEntry* entry = w ? entryOf(handle.window) : nullptr;
    if (!entry) {
        return;
    }
    // The style is changed first because the focus policy is worked out from the class and the
    // whole style, so other focus-related bits keep their effect.
    entry->style = on ? entry->style | res::style::kTabStop : entry->style & ~res::style::kTabStop;
    w->setFocusPolicy(focusPolicyOf(entry->cls, entry->style));
}

void setToolTip(const WindowObject& handle, std::string_view text) {
    if (QWidget* w = target(handle)) {
        const QString tip = QString::fromUtf8(text.data(), qsizetype(text.size()));
        w->setToolTip(tip);
        // A button without text would have nothing for a screen reader to say, so the tip becomes
        // its name. This replaces a name given earlier, so call setAccessibleName after setToolTip
        // to keep a different one.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->text().isEmpty()) {
            button->setAccessibleName(tip);
        }
    }
}

void setAccessibleName(const WindowObject& handle, std::string_view name) {
    if (QWidget* w = target(handle)) {
        w->setAccessibleName(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
}

namespace {
// Goes through target and so raises error 4 for a handle without a widget. A living widget of
// another class gives nullptr without an error.
QListWidget* asList(const WindowObject& handle) {
    return qobject_cast<QListWidget*>(target(handle));
}
// Uses widgetOf and raises no error: the list operations try this first and asList second, so a
// dead handle is reported once, not twice.
QComboBox* asCombo(const WindowObject& handle) {
    return qobject_cast<QComboBox*>(widgetOf(handle.window));
}
}  // namespace

int insertItem(const WindowObject& handle, int index, std::string_view text) {
    const QString item = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (QComboBox* combo = asCombo(handle)) {
        // A negative index or one past the end appends. The return value is the real place: index
        // 9 in a box of three items gives 3.
        const int at = index < 0 || index > combo->count() ? combo->count() : index;
        combo->insertItem(at, item);
        return at;
    }
    QListWidget* list = asList(handle);
    if (!list) {
        return -1;
    }
    const int at = index < 0 || index > list->count() ? list->count() : index;
    list->insertItem(at, item);
    return at;
}

void deleteAllItems(const WindowObject& handle) {
    if (QComboBox* combo = asCombo(handle)) {
        combo->clear();
    } else if (QListWidget* list = asList(handle)) {
        list->clear();
    }
}

void setAllItems(const WindowObject& handle, const std::vector<std::string>& texts) {
    QStringList items;
    items.reserve(qsizetype(texts.size()));
    for (const std::string& text : texts) {
        items.push_back(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    if (QComboBox* combo = asCombo(handle)) {
        // addItems appends, so the old items have to go first.
        combo->clear();
        combo->addItems(items);
    } else if (QListWidget* list = asList(handle)) {
        list->clear();
        list->addItems(items);
    }
}

void selectItem(const WindowObject& handle, int index, bool select) {
    if (QComboBox* combo = asCombo(handle)) {
        // A combo box has one current item at most, so deselecting sets none, whatever index was
        // passed.
        combo->setCurrentIndex(select ? index : -1);
    } else if (QListWidget* list = asList(handle)) {
        if (QListWidgetItem* item = list->item(index)) {
            if (list->selectionMode() == QAbstractItemView::SingleSelection && select) {
                // setSelected alone would leave the list's current item, from which the arrow keys
                // move, on the old row. Lists with multiple selection keep their current item.
                list->setCurrentItem(item);
            }
            item->setSelected(select);
        }
    }
}

// Call it with -1 first and then with each result until -1 comes back: with rows 1 and 4 selected
// the results are 1, 4 and -1. A combo box yields its current item at most once.
int nextSelected(const WindowObject& handle, int after) {
    if (QComboBox* combo = asCombo(handle)) {
        return combo->currentIndex() > after ? combo->currentIndex() : -1;
    }
    QListWidget* list = asList(handle);
    // The search starts after the given row, and the test of list in the condition ends the loop
    // at once for a handle that is no list.
    for (int i = after + 1; list && i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            return i;
        }
    }
    return -1;
}

void setItemText(const WindowObject& handle, int index, std::string_view text) {
    const QString item = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (QComboBox* combo = asCombo(handle)) {
        combo->setItemText(index, item);
    } else if (QListWidget* list = asList(handle); list && list->item(index)) {
        list->item(index)->setText(item);
    }
}

// An index out of range gives an empty string, the same as an item without text.
std::string itemText(const WindowObject& handle, int index) {
    if (QComboBox* combo = asCombo(handle)) {
        return combo->itemText(index).toStdString();
    }
    QListWidget* list = asList(handle);
    return list && list->item(index) ? list->item(index)->text().toStdString() : std::string();
}

// The argument is ignored: every kind of alarm sounds the same beep.
void alarm(int) {
    QApplication::beep();
}

int systemValue(int number) {
    const QMargins frame = expectedFrameMargins();
    switch (number) {
        case SV_CYBORDER:
            return frame.bottom();
        case SV_CYTITLEBAR:
            // The top margin holds the border and the title bar together, so a border as thick as
            // the bottom one is taken off: margins of 30 above and 4 below give 26.
            return frame.top() - frame.bottom();
        case SV_CXSCREEN:
            return desktopProperty(6);
        case SV_CYSCREEN:
            return desktopProperty(7);
        default:
            return 0;
    }
}

}  // namespace kestal
