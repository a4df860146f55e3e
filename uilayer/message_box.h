// Message boxes and the file dialog, shown modally over an owner window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uilayer/window_object.h"

namespace kestal {

enum class BoxIcon { None, Question, Warning, Error, Information };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, Cancel };

struct BoxStyle {
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
    int defaultButton = 1;  // 1: the first button, 2: the second, ...
    bool helpButton = false;
    int helpPanel = 0;  // the Help button's panel; 0: the help table's panel for the box
};

// The box's answers.
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// Shows the box (movable, modal to the application) and returns the button pressed; closing
// the box answers Cancel, or the only button. boxId keys the box's help in the help table
// (a numbered message's number); its Help button shows that panel and leaves the box open.
// A detail, when given, stands below the text (which file and why); a report, when given, is
// shown below them in a read-only field that scrolls (what an import did and did not take).
int showMessageBox(const WindowObject* owner, std::string_view text, std::string_view caption, const BoxStyle& style,
                   int boxId = 0, std::string_view detail = {}, std::string_view report = {});

struct FileDialogText {
    std::string title;
    std::string okButton;
    std::string initialName;  // a path, a name, or a pattern such as "*.CAL"
    // The filters offered, the first chosen: "Kestal databases (*.CAL *.cal)". None: the
    // pattern of initialName, if it is one.
    std::vector<std::string> filters = {};
    std::string defaultExtension = {};  // added to a chosen name that has no extension
};

// A box that says `text` is under way, with a Cancel button, modal to the application, shown
// only when the wait outlasts a moment. The window keeps drawing while `finished` (called again
// and again, each call waiting a few milliseconds) returns false; false when Cancel was
// pressed (or the box closed) first.
bool waitWithCancelBox(const WindowObject* owner, std::string_view text, std::string_view caption,
                       const std::function<bool()>& finished);

// The file dialog, centred on the screen; the chosen path, or nothing when cancelled. The
// name need not exist: the caller decides what a missing file means.
std::optional<std::string> runFileDialog(const WindowObject* owner, const FileDialogText& request);

}  // namespace kestal
