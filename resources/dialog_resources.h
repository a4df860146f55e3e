// The templates and pictures of the event editor, the small dialogs and the scheduled programs'
// windows, found by number; the program's resource lookups ask here for the numbers they do not
// hold themselves.
#pragma once

#include "resources/resources.h"

namespace kestal::res {

// Templates 3028, 3205, 3168, 3019, 3209, 3156, 3090, 3150 and 3137; nullptr for any other number.
const DialogTemplate* editAndUtilityDialog(int id);

// The product bitmap 1019, the statistics icon 1020, the button icon 1 and the program
// scheduler's icon 3150, drawn at the given scale (1 or 2); nullptr otherwise.
const char* const* editAndUtilityImage(int id, int scale = 1);

}  // namespace kestal::res
