// Menu bars from menu resources, and the menu's answers to property requests.
#include "uilayer/menus.h"

#include <QMenu>
#include <vector>

#include "uilayer/registry.h"

namespace kestal::ui_detail {

// Builds a frame's menu bar from a flat list of items, then finds its actions again by identifier
// to read or change their state. The builder stores each identifier as the action's data, which
// findMenuAction searches depth first; the property functions and commandChoosable rest on that
// search. A chosen item is delivered to owner through a plain pointer kept in the connection, so
// owner must outlive any use of the menu.
QMenuBar* buildMenuBar(QMainWindow* frame, std::span<const res::MenuItem> items, WindowObject* owner) {
    if (items.empty()) {
        return nullptr;
    }
    QMenuBar* bar = frame->menuBar();
    registerWidget(bar, entryWithRole(WidgetRole::Menu, owner));
    // A stack of the menus being filled, with the bar at the bottom: kSubmenu pushes, kEnd pops,
    // and an entry goes to the menu on top. For kSubmenu, kItem, kEnd, kItem the first item lands
    // in the submenu and the second on the bar.
    std::vector<QWidget*> open{bar};
    for (const res::MenuItem& item : items) {
        QWidget* current = open.back();
        switch (item.kind) {
            case res::MenuItem::kSubmenu: {
                auto* menu = new QMenu(displayText(item.text), current);
                registerWidget(menu, entryWithRole(WidgetRole::Menu, owner));
                setWidgetId(menu, item.id);
                QAction* title = menu->menuAction();
                title->setData(item.id);
                title->setEnabled(!item.disabled);
                current->addAction(title);
                open.push_back(menu);
                break;
            }
            case res::MenuItem::kEnd:
                // The bar is never popped, so open.back() stays valid even after a surplus kEnd.
                if (open.size() > 1) {
                    open.pop_back();
                }
                break;
            case res::MenuItem::kSeparator: {
                auto* separator = new QAction(current);
                separator->setSeparator(true);
                current->addAction(separator);
                break;
            }
            case res::MenuItem::kItem: {
                auto* action = new QAction(displayText(item.text), current);
                action->setData(item.id);
                action->setEnabled(!item.disabled);
                QObject::connect(action, &QAction::triggered, [owner, action, id = item.id] {
                    // Only the program sets a check mark; the toggle Qt made on the way is undone,
                    // so the command sees the item as it was when chosen.
                    if (action->isCheckable()) {
                        action->setChecked(!action->isChecked());
                    }
                    deliver(*owner, {WM_COMMAND, uint32_t(id), 0});
                });
                current->addAction(action);
                break;
            }
        }
    }
    return bar;
}

QAction* findMenuAction(QWidget* menu, int id) {
    if (!menu) {
        return nullptr;
    }
    for (QAction* action : menu->actions()) {
        // A separator carries no data, which toInt reads as 0; without this test it would match a
        // search for identifier 0.
        if (!action->isSeparator() && action->data().toInt() == id) {
            return action;
        }
        // An action without a submenu passes a null menu, which ends the recursion with nullptr.
        if (QAction* inner = findMenuAction(action->menu(), id)) {
            return inner;
        }
    }
    return nullptr;
}

bool commandChoosable(QWidget* menu, int id) {
    if (!menu) {
        return true;
    }
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        if (action->menu()) {
            if (findMenuAction(action->menu(), id)) {
                // Each level tests its own title and leaves the rest to the recursion, so one
                // disabled title on the way makes the answer false even when the item itself is
                // enabled.
                return action->isEnabled() && commandChoosable(action->menu(), id);
            }
        } else if (action->data().toInt() == id) {
            return action->isEnabled();
        }
    }
    return true;
}

bool menuProperty(QWidget* menu, int id, int number, int16_t& value) {
    QAction* action = findMenuAction(menu, id);
    // Both failures are caught before value is written, so the caller's value is unchanged when
    // false is returned.
    if (!action || (number != 11 && number != 12 && number != 20)) {
        return false;
    }
    value = number == 11 ? action->isVisible() : number == 12 ? action->isEnabled() : action->isChecked();
    return true;
}

bool setMenuProperty(QWidget* menu, int id, int number, int16_t value) {
    QAction* action = findMenuAction(menu, id);
    if (!action || (number != 11 && number != 12 && number != 20)) {
        return false;
    }
    if (number == 11) {
        action->setVisible(value != 0);
    } else if (number == 12) {
        action->setEnabled(value != 0);
    } else {
        // An action that is not checkable ignores setChecked. Once made checkable it is also
        // toggled by Qt when chosen, which the handler in buildMenuBar undoes.
        action->setCheckable(true);
        action->setChecked(value != 0);
    }
    return true;
}

}  // namespace kestal::ui_detail
