// A DialogForm over a real dialog; see window_form.h.
#include "ui/window_form.h"

namespace kestal {

namespace {

using namespace prop;

// The braces fill WindowRect by position, so the properties must stay in the order x, y, width,
// height.
WindowRect rectOf(const WindowObject& w) {
    return {getProperty(w, kX), getProperty(w, kY), getProperty(w, kWidth), getProperty(w, kHeight)};
}

}  // namespace

// kSelf stands for the dialog itself, which is not among its own controls. The kind is fixed by
// the calling method and does not tell what the control really is: OptionsDialog enables an entry
// field through setEnabled, which passes "Push Button".
WindowObject WindowForm::handle(int id, std::string_view kind) const {
    return id == kSelf ? m_dialog : control(m_dialog, id, kind);
}

std::string WindowForm::text(int id) const {
    return getText(handle(id, "Entry Field"));
}

void WindowForm::setText(int id, std::string_view text) {
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function. The same goes for the other kestal:: calls here.
    kestal::setText(handle(id, "Entry Field"), text);
}

// Serves check boxes as well as radio buttons; any state other than 0 counts as checked.
bool WindowForm::checked(int id) const {
    return getProperty(handle(id, "Radio Button"), kCheckState) != 0;
}

void WindowForm::setChecked(int id, bool checked) {
    setProperty(handle(id, "Radio Button"), kCheckState, checked ? 1 : 0);
}

bool WindowForm::enabled(int id) const {
    return getProperty(handle(id, "Push Button"), kEnabled) != 0;
}

void WindowForm::setEnabled(int id, bool enabled) {
    setProperty(handle(id, "Push Button"), kEnabled, enabled);
}

bool WindowForm::visible(int id) const {
    return getProperty(handle(id, "Push Button"), kVisible) != 0;
}

void WindowForm::setVisible(int id, bool visible) {
    setProperty(handle(id, "Push Button"), kVisible, visible);
}

void WindowForm::setFocus(int id) {
    kestal::setFocus(handle(id, "Entry Field"));
}

void WindowForm::setTabStop(int id, bool on) {
    kestal::setTabStop(handle(id, "Push Button"), on);
}

void WindowForm::setAccessibleName(int id, std::string_view name) {
    kestal::setAccessibleName(handle(id, "Push Button"), name);
}

void WindowForm::setColours(int id, int32_t foreground, int32_t background) {
    const WindowObject target = handle(id, "Push Button");
    setColour(target, kForeground, foreground);
    setColour(target, kBackground, background);
}

void WindowForm::alarm() {
    kestal::alarm(1);
}

WindowRect WindowForm::geometry(int id) const {
    return rectOf(handle(id, "Bitmap"));
}

// Positions are narrowed to 16 bits, so x and y must lie within -32768 to 32767. The size is left
// alone.
void WindowForm::move(int id, int x, int y) {
    const WindowObject target = handle(id, "Bitmap");
    setProperty(target, kX, static_cast<int16_t>(x));
    setProperty(target, kY, static_cast<int16_t>(y));
}

// The origin is fixed at 0, 0, which lets the dialogs centre themselves from the width and height
// alone.
WindowRect WindowForm::screen() const {
    return {0, 0, getProperty(desktopObject(), kWidth), getProperty(desktopObject(), kHeight)};
}

void WindowForm::dismiss(int result) {
    dismissWindow(m_dialog, result);
}

}  // namespace kestal
