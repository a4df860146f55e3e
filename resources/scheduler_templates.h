// The scheduled programs' windows: the "Program Scheduler" frame (3150), which lists the
// programs under a row of four buttons, and the "Program Edit" dialog (3137), which edits one
// program. Their controls' identifiers are the constants the windows' code uses.
#pragma once

#include <array>

#include "resources/template_builders.h"

namespace kestal::res {

namespace scheduler {
constexpr int kWindow = 3150;
constexpr int kIcon = 3150;  // the frame's icon has the frame's number
constexpr int kAddButton = 3151;
constexpr int kEditButton = 3152;
constexpr int kDeleteButton = 3153;
constexpr int kExitButton = 3154;
constexpr int kProgramList = 3155;
constexpr int kHelpPanel = 5033;

using namespace build;
using style::kGroup;
using style::kTabStop;
inline constexpr std::array kControls{
    pushButton(kAddButton, "~Add New", 8, 155, 62, 14, kTabStop | kGroup),
    pushButton(kEditButton, "~Edit", 76, 155, 62, 14),
    pushButton(kDeleteButton, "~Delete", 144, 155, 62, 14),
    pushButton(kExitButton, "~Exit Window", 212, 155, 62, 14),
    ControlTemplate{kProgramList, ControlClass::ListBox, kTabStop | kGroup, {}, 8, 8, 316, 140},
};
// A sizeable frame without a minimize button: it runs modally over the main window.
inline constexpr DialogTemplate kTemplate{kWindow,
                                          WindowKind::Frame,
                                          "Program Scheduler",
                                          0,
                                          0,
                                          332,
                                          175,
                                          kControls,
                                          "10.System Proportional",
                                          frame::kTitleBar | frame::kSystemMenu | frame::kMaximizeButton,
                                          "ProgSchDlg"};
}  // namespace scheduler

namespace program_edit {
constexpr int kDialog = 3137;
constexpr int kDescriptionField = 3139;
constexpr int kFileNameField = 3141;
constexpr int kParametersField = 3143;
constexpr int kRunModeList = 3144;
constexpr int kCyclePeriodField = 3145;
constexpr int kPostponeBox = 3146;
constexpr int kOkButton = 1;
constexpr int kCancelButton = 3148;
constexpr int kHelpButton = 3149;
constexpr int kHelpPanel = 5034;

// The limits of the entry fields: the widths of the program record's texts, two digits.
constexpr int kDescriptionLimit = 40;
constexpr int kFileNameLimit = 160;
constexpr int kParametersLimit = 40;
constexpr int kCyclePeriodLimit = 2;

using namespace build;
using style::kGroup;
using style::kTabStop;
constexpr std::string_view kLabelFont = "10.Helv";
constexpr std::string_view kButtonFont = "8.Helv";
// A drop-down list's rectangle holds its dropped list; the closed box lies at its top.
inline constexpr ControlTemplate kRunModeBox{
    kRunModeList, ControlClass::ComboBox, style::kDropDownList | kTabStop | kGroup, {}, 82, 36, 100, 54};

inline constexpr std::array kControls{
    withFont(groupBox(kUnnamed, "Scheduled Program Details", 8, 40, 319, 116), kLabelFont),
    withFont(label(kUnnamed, "Description", 16, 134, 62, 8), kLabelFont),
    entry(kDescriptionField, kDescriptionLimit, 82, 134, 170, 8, kTabStop | kGroup),
    withFont(label(kUnnamed, "Filename", 16, 117, 62, 8), kLabelFont),
    entry(kFileNameField, kFileNameLimit, 82, 117, 236, 8, kTabStop | kGroup),
    withFont(label(kUnnamed, "Parameters", 16, 100, 62, 8), kLabelFont),
    entry(kParametersField, kParametersLimit, 82, 100, 170, 8, kTabStop | kGroup),
    withFont(label(kUnnamed, "Run Mode:", 16, 80, 62, 8), kLabelFont),
    kRunModeBox,
    withFont(label(kUnnamed, "Cycle Period:", 200, 80, 60, 8), kLabelFont),
    entry(kCyclePeriodField, kCyclePeriodLimit, 262, 80, 14, 8, kTabStop | kGroup),
    withFont(checkBox(kPostponeBox, "Enable Option to Postpone the running of this program", 16, 56, 300, 10),
             kLabelFont),
    withFont(pushButton(kOkButton, "~Ok", 8, 8, 50, 14, kTabStop | kGroup | style::kDefault), kButtonFont),
    withFont(pushButton(kCancelButton, "~Cancel", 64, 8, 50, 14), kButtonFont),
    withFont(pushButton(kHelpButton, "~Help", 120, 8, 50, 14, kTabStop | style::kHelp), kButtonFont),
};
inline constexpr DialogTemplate kTemplate =
    withoutCloseButton({kDialog, WindowKind::Dialog, "Program Edit", 0, 0, 335, 163, kControls});
}  // namespace program_edit

}  // namespace kestal::res
