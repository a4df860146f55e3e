// The templates and pictures of the reminder windows, found by number; the program's resource
// lookups ask here for the numbers they do not hold themselves.
#pragma once

#include "resources/resources.h"

namespace kestal::res {

// Templates 3077 and 3164; nullptr for any other number.
const DialogTemplate* reminderDialog(int id);

// The next and previous entry bitmaps 1001 and 1002 and the scheduled program's pointer 1015,
// drawn at the given scale (1 or 2); nullptr otherwise.
const char* const* reminderImage(int id, int scale = 1);

}  // namespace kestal::res
