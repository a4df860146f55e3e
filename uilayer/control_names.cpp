// The names of controls from the labels beside them; see control_names.h.
#include "uilayer/control_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kestal {
namespace {

namespace st = res::style;

uint32_t kindOf(const res::ControlTemplate& c) {
    return c.style & st::kKindMask;
}

bool hasLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); });
}

bool isText(const res::ControlTemplate& c) {
    return c.cls == res::ControlClass::Static && kindOf(c) == st::kText && hasLetter(c.text);
}

bool isGroupBox(const res::ControlTemplate& c) {
    return c.cls == res::ControlClass::Static && kindOf(c) == st::kGroupBox && hasLetter(c.text);
}

// A radio button or check box whose field follows it ("Recurring every [  ] days").
bool isChoice(const res::ControlTemplate& c) {
    const uint32_t kind = kindOf(c);
    return c.cls == res::ControlClass::Button && kind != st::kPushButton && kind != st::kUserButton &&
           hasLetter(c.text);
}

// How far apart the middles of two rows may be, in dialog units, for them to be one row.
constexpr int kSameRow = 4;
// How far above a control its label may stand, and how far the two left edges may differ.
constexpr int kJustAbove = 12;
constexpr int kSameStart = 4;

}  // namespace

std::string nameBeside(std::span<const res::ControlTemplate> controls, size_t index) {
    const res::ControlTemplate& c = controls[index];
    const res::ControlTemplate* left = nullptr;
    const res::ControlTemplate* above = nullptr;
    const res::ControlTemplate* group = nullptr;
    for (const res::ControlTemplate& l : controls) {
        if (&l == &c) {
            continue;
        }
        if (isGroupBox(l)) {
            const bool around = l.x <= c.x && l.y <= c.y && l.x + l.cx >= c.x + c.cx && l.y + l.cy >= c.y + c.cy;
            if (around && (!group || l.cx * l.cy < group->cx * group->cy)) {
                group = &l;
            }
            continue;
        }
        if (!isText(l) && !isChoice(l)) {
            continue;
        }
        const int middle = 2 * c.y + c.cy;  // twice the middle, so that halves stay whole
        if (std::abs(2 * l.y + l.cy - middle) <= 2 * kSameRow && l.x + l.cx <= c.x + kSameStart &&
            (!left || l.x > left->x)) {
            left = &l;
        }
        const int gap = l.y - (c.y + c.cy);
        if (isText(l) && gap >= 0 && gap <= kJustAbove && std::abs(l.x - c.x) <= kSameStart &&
            (!above || l.y < above->y)) {
            above = &l;
        }
    }
    const res::ControlTemplate* label = left ? left : above ? above : group;
    if (!label) {
        return {};
    }
    std::string name(label->text);
    name.erase(std::remove(name.begin(), name.end(), '~'), name.end());
    return name;
}

}  // namespace kestal
