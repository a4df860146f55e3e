// The tables the resource units keep their pictures and dialog templates in, and the one look-up
// each: every unit lists its own, and resources.cpp asks them in turn for a number.
#pragma once

#include <algorithm>
#include <span>

#include "resources/resources.h"

namespace kestal::res {

// A picture of the program as XPM text, drawn at its own size and at twice that size.
struct Picture {
    int id;
    const char* const* lines;
    const char* const* lines2x;
};

// Picture `id` of the table at `scale` (2: twice the size, anything else: its own size);
// nullptr when the table has no such picture.
inline const char* const* findPicture(std::span<const Picture> pictures, int id, int scale) {
    const auto it = std::find_if(pictures.begin(), pictures.end(), [id](const Picture& p) { return p.id == id; });
    return it == pictures.end() ? nullptr : scale == 2 ? it->lines2x : it->lines;
}

// Template `id` of the table; nullptr when it has none.
inline const DialogTemplate* findTemplate(std::span<const DialogTemplate* const> dialogs, int id) {
    const auto it = std::find_if(dialogs.begin(), dialogs.end(), [id](const DialogTemplate* d) { return d->id == id; });
    return it == dialogs.end() ? nullptr : *it;
}

}  // namespace kestal::res
