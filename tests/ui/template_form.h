// A DialogForm over a dialog template, without windows: each control starts as its template
// says (text, hidden, disabled), automatic radio buttons keep to their groups (a group starts
// at a radio button with the group style and runs over the radio buttons that follow it), and
// every call the dialog makes is recorded. Geometry is the template's, one pixel per dialog
// unit, on a screen of 1024 x 768. Tests of a dialog's rules use it where no window
// is needed; the same rules run in the real dialogs through the UI layer.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "resources/resources.h"
#include "ui/dialog_form.h"

namespace kestal::test {

class TemplateForm final : public DialogForm {
public:
    explicit TemplateForm(const res::DialogTemplate& dialog) {
        m_controls[kSelf].rect = {dialog.x, dialog.y, dialog.cx, dialog.cy};
        int group = 0;
        bool inGroup = false;
        for (const res::ControlTemplate& c : dialog.controls) {
            Control& control = m_controls[c.id];
            control.text = std::string(c.text);
            control.limit = c.textLimit;
            control.rect = {c.x, c.y, c.cx, c.cy};
            control.visible = (c.style & res::style::kHidden) == 0;
            control.enabled = (c.style & res::style::kDisabled) == 0;
            control.tabStop = (c.style & res::style::kTabStop) != 0;
            const uint32_t kind = c.style & res::style::kKindMask;
            const bool isRadio = c.cls == res::ControlClass::Button &&
                                 (kind == res::style::kAutoRadioButton || kind == res::style::kRadioButton);
            if (isRadio && (!inGroup || (c.style & res::style::kGroup) != 0)) {
                ++group;
            }
            inGroup = isRadio;
            control.radioGroup = isRadio ? group : 0;
        }
    }

    std::string text(int id) const override { return at(id).text; }
    void setText(int id, std::string_view text) override {
        Control& c = at(id);
        c.text = std::string(text);
        // An entry field keeps no more characters than its limit, as a real one does.
        if (c.limit > 0 && c.text.size() > static_cast<size_t>(c.limit)) {
            c.text.resize(static_cast<size_t>(c.limit));
        }
    }
    bool checked(int id) const override { return at(id).checked; }
    void setChecked(int id, bool checked) override {
        Control& c = at(id);
        if (checked && c.radioGroup != 0) {
            for (auto& [otherId, other] : m_controls) {
                if (other.radioGroup == c.radioGroup) {
                    other.checked = false;
                }
            }
        }
        c.checked = checked;
    }
    bool enabled(int id) const override { return at(id).enabled; }
    void setEnabled(int id, bool enabled) override { at(id).enabled = enabled; }
    bool visible(int id) const override { return at(id).visible; }
    void setVisible(int id, bool visible) override { at(id).visible = visible; }
    void setFocus(int id) override {
        at(id);
        focus = id;
    }
    void setTabStop(int id, bool on) override { at(id).tabStop = on; }
    bool tabStop(int id) const { return at(id).tabStop; }
    void setAccessibleName(int id, std::string_view name) override { at(id).accessibleName = std::string(name); }
    std::string accessibleName(int id) const { return at(id).accessibleName; }
    void setColours(int id, int32_t foreground, int32_t background) override {
        at(id).colours = {foreground, background};
    }
    std::pair<int32_t, int32_t> colours(int id) const { return at(id).colours; }
    WindowRect geometry(int id) const override { return at(id).rect; }
    void move(int id, int x, int y) override {
        at(id).rect.x = x;
        at(id).rect.y = y;
    }
    WindowRect screen() const override { return {0, 0, 1024, 768}; }
    // Sets a control's size, as an image control takes the size of its image.
    void resize(int id, int width, int height) {
        at(id).rect.width = width;
        at(id).rect.height = height;
    }
    void alarm() override { ++alarms; }
    void dismiss(int result) override { dismissed.push_back(result); }

    int focus = 0;
    int alarms = 0;
    std::vector<int> dismissed;

private:
    struct Control {
        std::string text;
        std::string accessibleName;
        int limit = 0;
        bool visible = true;
        bool enabled = true;
        bool checked = false;
        bool tabStop = false;
        int radioGroup = 0;
        WindowRect rect;
        std::pair<int32_t, int32_t> colours{-1, -1};  // foreground, background
    };
    Control& at(int id) {
        auto it = m_controls.find(id);
        if (it == m_controls.end()) {
            throw std::out_of_range("no control " + std::to_string(id) + " in the template");
        }
        return it->second;
    }
    const Control& at(int id) const { return const_cast<TemplateForm*>(this)->at(id); }

    std::map<int, Control> m_controls;
};

}  // namespace kestal::test
