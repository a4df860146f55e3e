// The shell's message boxes shown as real boxes of the UI layer, for the GUI tests.
#pragma once

#include "shell/messages.h"
#include "uilayer/message_box.h"

namespace kestal::test {

// Translates the shell's description of a box, field by field, into the UI layer's BoxStyle and
// returns the user's choice. The two sets of enumerations are separate, so a value added to the
// shell's needs a case here as well.
class WindowDisplay final : public MessageDisplay {
public:
    Answer showBox(const BoxDescription& box) override {
        BoxStyle style;
        switch (box.style.icon) {
            case MessageIcon::Question:
                style.icon = BoxIcon::Question;
                break;
            case MessageIcon::Error:
                style.icon = BoxIcon::Error;
                break;
            case MessageIcon::Warning:
                style.icon = BoxIcon::Warning;
                break;
            case MessageIcon::Information:
                style.icon = BoxIcon::Information;
                break;
            case MessageIcon::None:
                // Leaves the icon that a new BoxStyle starts with.
                break;
        }
        switch (box.style.buttons) {
            case MessageButtons::Ok:
                style.buttons = BoxButtons::Ok;
                break;
            case MessageButtons::OkCancel:
                style.buttons = BoxButtons::OkCancel;
                break;
            case MessageButtons::Cancel:
                style.buttons = BoxButtons::Cancel;
                break;
            case MessageButtons::YesNo:
                style.buttons = BoxButtons::YesNo;
                break;
            case MessageButtons::YesNoCancel:
                style.buttons = BoxButtons::YesNoCancel;
                break;
        }
        style.defaultButton = box.style.defaultButton;
        style.helpButton = box.style.helpButton;
        // The cast converts by number alone, with no check, so the numbers showMessageBox returns
        // have to agree with the values of Answer. The box gets a null first argument, so it is
        // tied to no window of the caller's.
        return static_cast<Answer>(showMessageBox(nullptr, box.text, box.caption, style, box.id));
    }
};

}  // namespace kestal::test
