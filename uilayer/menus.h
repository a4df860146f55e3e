// Menus built from menu resources. Every item and submenu title is an action that carries its
// identifier; choosing an item sends WM_COMMAND with it to the window's procedure. A menu
// answers property requests for the item whose identifier is in the request, submenus included.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <span>

#include "resources/resources.h"
#include "uilayer/window_object.h"

namespace kestal::ui_detail {

QMenuBar* buildMenuBar(QMainWindow* frame, std::span<const res::MenuItem> items, WindowObject* owner);

// The item or submenu title with the identifier in the menu or its submenus, or nullptr.
QAction* findMenuAction(QWidget* menu, int id);

// Whether the user can choose the command's menu item: the item and every menu it lies in are
// enabled. A command that no menu item names can always be chosen.
bool commandChoosable(QWidget* menu, int id);

// 10 has no number form; 11 visible, 12 enabled, 20 checked. Returns false for a number menus do not know.
bool menuProperty(QWidget* menu, int id, int number, int16_t& value);
bool setMenuProperty(QWidget* menu, int id, int number, int16_t value);

}  // namespace kestal::ui_detail
