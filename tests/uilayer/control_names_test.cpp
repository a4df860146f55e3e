// The names a screen reader hears for the fields of the program's own templates, and for the
// corner cases of the pairing rules.
#include "uilayer/control_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resources/event_editor_template.h"
#include "resources/main_window.h"
#include "resources/utility_templates.h"

namespace kestal {
namespace {

// Gives the name found for the control with this identifier. nameBeside takes a position in the
// control list, not an identifier, so the control is searched for first. An unknown identifier
// records a failure and yields an empty name, which keeps the end iterator from being turned into
// an index.
std::string nameOf(const res::DialogTemplate& dialog, int id) {
    const auto it = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                 [id](const res::ControlTemplate& c) { return c.id == id; });
    EXPECT_NE(it, dialog.controls.end()) << id;
    return it == dialog.controls.end() ? std::string()
                                       : nameBeside(dialog.controls, size_t(it - dialog.controls.begin()));
}

TEST(ControlNames, TheProgramsFieldsAreNamedByTheLabelsBesideThem) {
    namespace ed = res::editor;
    struct Case {
        std::string_view name;
        const res::DialogTemplate* dialog;
        int field;
        std::string expected;
    };
    const Case cases[] = {
        {"main window description", res::dialogTemplate(3000), 3002, "Description:"},
        {"main window owner", res::dialogTemplate(3000), 3003, "Owner:"},
        {"the date's first field", &ed::kTemplate, ed::kDayFirstField, "Date:"},
        {"past the dash between the date's fields", &ed::kTemplate, ed::kMonthSecondField, "Date:"},
        {"the year", &ed::kTemplate, ed::kYearField, "Date:"},
        {"a radio button's field", &ed::kTemplate, ed::kRecurDaysField, "Recurring every"},
        {"the custom type", &ed::kTemplate, ed::kCustomTypeField, "Custom:"},
        {"the group box around it", &ed::kTemplate, ed::kDescriptionField, "Event Description"},
        {"a mnemonic dropped", &res::find::kTemplate, res::find::kTextField, "Find Text:"},
        {"the options' viewer", &res::options::kTemplate, res::options::kViewerField, "Text Viewer/Editor:"},
        {"the calculator's finish year", &res::calculator::kTemplate, res::calculator::kFinishYear, "Finish Date:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The main window's template is looked up by number at run time and may be null, so the
        // test stops here before the pointer is dereferenced.
        ASSERT_NE(c.dialog, nullptr);
        EXPECT_EQ(nameOf(*c.dialog, c.field), c.expected);
    }
}

TEST(ControlNames, PairsOnlyWhatStandsBesideOrJustAbove) {
    using namespace res::style;
    using res::ControlClass;
    // The four numbers are x, y, width and height in dialog units from the lower left, so a larger
    // y is higher up. Field 4 reaches from 30 to 38 and the text above starts at 60, a gap of 22.
    // List 6 reaches 65 and "Notes" starts at 70, a gap of 5, which is close enough to pair.
    constexpr res::ControlTemplate kControls[] = {
        {1, ControlClass::Static, kText, "~Name:", 4, 80, 30, 8},
        {2, ControlClass::EntryField, kTabStop, "", 40, 80, 80, 8},
        {3, ControlClass::Static, kText, "Far above", 4, 60, 60, 8},
        {4, ControlClass::EntryField, kTabStop, "", 4, 30, 80, 8},  // 22 units below its text: none
        {5, ControlClass::Static, kText, "Notes", 130, 70, 60, 8},
        {6, ControlClass::ListBox, kTabStop, "", 130, 20, 60, 45},  // just below "Notes"
        {7, ControlClass::Static, kText, "Right", 300, 10, 30, 8},
        {8, ControlClass::EntryField, kTabStop, "", 200, 10, 60, 8},  // its text stands to its right
    };
    // The arguments are positions, one less than the identifiers in the table: 1 is field 2. The
    // tilde that marks the mnemonic is not part of the name.
    EXPECT_EQ(nameBeside(kControls, 1), "Name:");
    EXPECT_EQ(nameBeside(kControls, 3), "");
    EXPECT_EQ(nameBeside(kControls, 5), "Notes");
    // Field 8 ends at x 260 and its text starts at 300, so a label on the right does not count.
    EXPECT_EQ(nameBeside(kControls, 7), "");
}

}  // namespace
}  // namespace kestal
