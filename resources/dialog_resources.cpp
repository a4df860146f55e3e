// The templates and pictures of the event editor and the small dialogs; see dialog_resources.h.
#include "resources/dialog_resources.h"

#include <array>

#include "resources/calendar_template.h"
#include "resources/event_editor_template.h"
#include "resources/resource_tables.h"
#include "resources/scheduler_templates.h"
#include "resources/utility_templates.h"

namespace kestal::res {
namespace {

// The pictures are XPM text, drawn for the program; each file defines one array.
#include "resources/bitmaps/ok_icon.xpm"
#include "resources/bitmaps/ok_icon_2x.xpm"
#include "resources/bitmaps/product.xpm"
#include "resources/bitmaps/product_2x.xpm"
#include "resources/bitmaps/program_scheduler.xpm"
#include "resources/bitmaps/program_scheduler_2x.xpm"
#include "resources/bitmaps/statistics_icon.xpm"
#include "resources/bitmaps/statistics_icon_2x.xpm"

constexpr std::array kDialogs{
    &editor::kTemplate,  &find::kTemplate,     &statistics::kTemplate, &product::kTemplate,      &calculator::kTemplate,
    &options::kTemplate, &calendar::kTemplate, &scheduler::kTemplate,  &program_edit::kTemplate,
};

const Picture kPictures[] = {
    {product::kProductBitmap, product_xpm, product_2x_xpm},
    {statistics::kIcon, statistics_icon_xpm, statistics_icon_2x_xpm},
    {product::kButtonIcon, ok_icon_xpm, ok_icon_2x_xpm},
    {scheduler::kIcon, program_scheduler_xpm, program_scheduler_2x_xpm},
};

}  // namespace

const DialogTemplate* editAndUtilityDialog(int id) {
    return findTemplate(kDialogs, id);
}

const char* const* editAndUtilityImage(int id, int scale) {
    return findPicture(kPictures, id, scale);
}

}  // namespace kestal::res
