// The templates and pictures of the reminder windows; see reminder_resources.h.
#include "resources/reminder_resources.h"

#include <algorithm>
#include <array>

#include "resources/reminder_templates.h"

namespace kestal::res {
namespace {

// The pictures are XPM text, drawn for the program; each file defines one array.
#include "resources/bitmaps/next_entry.xpm"
#include "resources/bitmaps/next_entry_2x.xpm"
#include "resources/bitmaps/previous_entry.xpm"
#include "resources/bitmaps/previous_entry_2x.xpm"
#include "resources/bitmaps/scheduled_program.xpm"
#include "resources/bitmaps/scheduled_program_2x.xpm"

constexpr std::array kDialogs{&current_events::kTemplate, &scheduled_program::kTemplate};

struct Picture {
    int id;
    const char* const* lines;
    const char* const* lines2x;  // the same picture at twice the size
};
const Picture kPictures[] = {
    {current_events::kNextBitmap, next_entry_xpm, next_entry_2x_xpm},
    {current_events::kPreviousBitmap, previous_entry_xpm, previous_entry_2x_xpm},
    {scheduled_program::kPointer, scheduled_program_xpm, scheduled_program_2x_xpm},
};

}  // namespace

const DialogTemplate* reminderDialog(int id) {
    const auto it =
        std::find_if(kDialogs.begin(), kDialogs.end(), [id](const DialogTemplate* d) { return d->id == id; });
    return it == kDialogs.end() ? nullptr : *it;
}

const char* const* reminderImage(int id, int scale) {
    const auto it =
        std::find_if(std::begin(kPictures), std::end(kPictures), [id](const Picture& p) { return p.id == id; });
    return it == std::end(kPictures) ? nullptr : scale == 2 ? it->lines2x : it->lines;
}

}  // namespace kestal::res
