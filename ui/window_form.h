// The dialogs of this folder in real windows: a DialogForm over a loaded dialog's WindowObject,
// and the window procedure that hands a dialog's messages to its behaviour class (fill on
// loading, buttons and check marks on clicks, texts on changes). Escape arrives as command 2,
// which no dialog's buttons use, and the window's close command reaches only a behaviour that
// asks for it, so most dialogs close only through their own buttons.
#pragma once

#include <string>
#include <string_view>

#include "ui/dialog_form.h"
#include "uilayer/window_object.h"

namespace kestal {

class WindowForm final : public DialogForm {
public:
    explicit WindowForm(WindowObject& dialog) : m_dialog(dialog) {}

    std::string text(int id) const override;
    void setText(int id, std::string_view text) override;
    bool checked(int id) const override;
    void setChecked(int id, bool checked) override;
    bool enabled(int id) const override;
    void setEnabled(int id, bool enabled) override;
    bool visible(int id) const override;
    void setVisible(int id, bool visible) override;
    void setFocus(int id) override;
    void setTabStop(int id, bool on) override;
    void setAccessibleName(int id, std::string_view name) override;
    void setColours(int id, int32_t foreground, int32_t background) override;
    void alarm() override;
    WindowRect geometry(int id) const override;
    void move(int id, int x, int y) override;
    WindowRect screen() const override;
    void dismiss(int result) override;

private:
    WindowObject handle(int id, std::string_view kind) const;

    WindowObject& m_dialog;
};

// The procedure of a dialog whose behaviour has fill() and onButton(id), and optionally
// onTextChanged(id) for its entry fields, onClose() for the window's close command,
// onShown() for each time the dialog is shown and onKey(id, key, modifiers) for a moving key on
// a push button (true when it took the key).
template <typename Behaviour>
WindowProcedure dialogProcedure(Behaviour& behaviour) {
    return [&behaviour](WindowObject& self, const Message& message) -> uint32_t {
        switch (message.msg) {
            case WM_GUIWINDOWLOADED:
                behaviour.fill();
                return 0;
            case WM_COMMAND:
                behaviour.onButton(paramLow(message.mp1));
                return 0;
            case WM_CLOSE:
                if constexpr (requires { behaviour.onClose(); }) {
                    behaviour.onClose();
                }
                return 0;
            case WM_CHAR:
                if constexpr (requires { behaviour.onKey(0, 0, 0); }) {
                    return behaviour.onKey(paramLow(message.mp1), paramLow(message.mp2), paramHigh(message.mp2)) ? 1
                                                                                                                 : 0;
                }
                return 0;
            case WM_SHOW:
                if constexpr (requires { behaviour.onShown(); }) {
                    if (message.mp1 != 0) {
                        behaviour.onShown();
                    }
                }
                return 0;
            case WM_CONTROL: {
                if (!enterNotification(message.mp1)) {
                    return defaultProcedure(self, message);
                }
                const int id = paramLow(message.mp1);
                const int code = paramHigh(message.mp1);
                if (code == kButtonClicked) {
                    behaviour.onButton(id);
                } else if (code == kEntryChanged) {
                    if constexpr (requires { behaviour.onTextChanged(id); }) {
                        behaviour.onTextChanged(id);
                    }
                }
                leaveNotification();
                return 0;
            }
            default:
                return defaultProcedure(self, message);
        }
    };
}

}  // namespace kestal
