// Template 3000, menu 3000 and accelerator table 3000 of the main window.
#pragma once

#include "resources/resources.h"

namespace kestal::res {

extern const DialogTemplate kMainWindowTemplate;
extern const std::span<const MenuItem> kMainMenuSpan;
extern const std::span<const Accelerator> kMainAcceleratorSpan;

}  // namespace kestal::res
