// Small constructors for the lines of a dialog template, so that a template reads as one line
// per control: what it is, its identifier, its text, its position and size in dialog units.
#pragma once

#include <cstdint>
#include <string_view>

#include "resources/resources.h"

namespace kestal::res::build {

// Labels and other statics that the program never addresses share this identifier.
constexpr int kUnnamed = -1;

constexpr ControlTemplate label(int id, std::string_view text, int x, int y, int cx, int cy, uint32_t flags = 0) {
    return {id, ControlClass::Static, style::kText | flags, text, x, y, cx, cy};
}

constexpr ControlTemplate groupBox(int id, std::string_view text, int x, int y, int cx, int cy) {
    return {id, ControlClass::Static, style::kGroupBox, text, x, y, cx, cy};
}

// An icon or bitmap static showing image `image` ("#1020"), sized to the image.
constexpr ControlTemplate picture(int id, uint32_t kind, std::string_view image, int x, int y) {
    return {id, ControlClass::Static, kind, image, x, y, 0, 0};
}

constexpr ControlTemplate entry(int id, int limit, int x, int y, int cx, int cy, uint32_t flags = style::kTabStop) {
    ControlTemplate c{id, ControlClass::EntryField, flags, {}, x, y, cx, cy};
    c.textLimit = limit;
    return c;
}

constexpr ControlTemplate radio(int id, std::string_view text, int x, int y, int cx, int cy, uint32_t flags = 0) {
    return {id, ControlClass::Button, style::kAutoRadioButton | flags, text, x, y, cx, cy};
}

constexpr ControlTemplate checkBox(int id, std::string_view text, int x, int y, int cx, int cy,
                                   uint32_t flags = style::kTabStop | style::kGroup) {
    return {id, ControlClass::Button, style::kAutoCheckBox | flags, text, x, y, cx, cy};
}

constexpr ControlTemplate pushButton(int id, std::string_view text, int x, int y, int cx, int cy,
                                     uint32_t flags = style::kTabStop) {
    return {id, ControlClass::Button, style::kPushButton | flags, text, x, y, cx, cy};
}

// A control with a font or colours of its own.
constexpr ControlTemplate withFont(ControlTemplate c, std::string_view font) {
    c.font = font;
    return c;
}
constexpr ControlTemplate withColours(ControlTemplate c, int32_t foreground, int32_t background) {
    c.foreground = foreground;
    c.background = background;
    return c;
}

// A dialog whose close command does nothing, shown without a close button.
constexpr DialogTemplate withoutCloseButton(DialogTemplate dialog) {
    dialog.frameStyle = frame::kTitleBar;
    return dialog;
}

}  // namespace kestal::res::build
