// The templates and pictures of the event editor and the small dialogs, found by number; the
// program's resource lookups ask here for the numbers they do not hold themselves.
#pragma once

#include "resources/resources.h"

namespace kestal::res {

// Templates 3028, 3205, 3168, 3019, 3209 and 3156; nullptr for any other number.
const DialogTemplate* editAndUtilityDialog(int id);

// The product bitmap 1019, the statistics icon 1020 and the button icon 1; nullptr otherwise.
const char* const* editAndUtilityImage(int id, int scale = 1);

}  // namespace kestal::res
