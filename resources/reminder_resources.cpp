// The templates and pictures of the reminder windows; see reminder_resources.h.
#include "resources/reminder_resources.h"

#include <array>

#include "resources/reminder_templates.h"
#include "resources/resource_tables.h"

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

const Picture kPictures[] = {
    {current_events::kNextBitmap, next_entry_xpm, next_entry_2x_xpm},
    {current_events::kPreviousBitmap, previous_entry_xpm, previous_entry_2x_xpm},
    {scheduled_program::kPointer, scheduled_program_xpm, scheduled_program_2x_xpm},
    // The dialog's own icon, numbered like its template: the pointer it shows.
    {scheduled_program::kDialog, scheduled_program_xpm, scheduled_program_2x_xpm},
};

}  // namespace

const DialogTemplate* reminderDialog(int id) {
    return findTemplate(kDialogs, id);
}

const char* const* reminderImage(int id, int scale) {
    return findPicture(kPictures, id, scale);
}

}  // namespace kestal::res
