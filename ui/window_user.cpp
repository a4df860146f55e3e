// The shell's box descriptions and file dialog requests, shown with the UI layer.
#include "ui/window_user.h"

#include <cctype>

#include "uilayer/message_box.h"

namespace kestal {
namespace {

// There is no default case, so a compiler that checks enum switches can point out a new
// MessageIcon left unmapped. None, and any value without a case, ends as BoxIcon::None.
BoxIcon iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Question:
            return BoxIcon::Question;
        case MessageIcon::Error:
            return BoxIcon::Error;
        case MessageIcon::Warning:
            return BoxIcon::Warning;
        case MessageIcon::Information:
            return BoxIcon::Information;
        case MessageIcon::None:
            break;
    }
    return BoxIcon::None;
}

// Ok is the fallback as well as a choice, so an unmapped value still gives a box with a button to
// close it.
BoxButtons buttonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return BoxButtons::OkCancel;
        case MessageButtons::Cancel:
            return BoxButtons::Cancel;
        case MessageButtons::YesNo:
            return BoxButtons::YesNo;
        case MessageButtons::YesNoCancel:
            return BoxButtons::YesNoCancel;
        case MessageButtons::Ok:
            break;
    }
    return BoxButtons::Ok;
}

// The filters a file dialog offers, by the extension of the name it proposes.
std::vector<std::string> filtersFor(const std::string& initialName) {
    // The last dot decides: "plan.2.cal" gives "cal", which becomes "CAL" below. A name without a
    // dot, or ending in one, gives an empty extension and just the "All files" filter.
    const auto dot = initialName.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : initialName.substr(dot + 1);
    for (char& c : extension) {
        // The cast matters: toupper is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (extension == "CAL") {
        return {"Kestal databases (*.CAL *.cal)", "All files (*)"};
    }
    if (extension == "TXT") {
        return {"Text files (*.TXT *.txt)", "All files (*)"};
    }
    if (extension == "ICS") {
        return {"iCalendar files (*.ics *.ICS)", "All files (*)"};
    }
    return {"All files (*)"};
}

// Filled by position, so the values must keep the order of FileDialogText's members.
FileDialogText textOf(const FileDialogRequest& request) {
    return {request.title, request.okButton, request.initialName, filtersFor(request.initialName),
            request.defaultExtension};
}

}  // namespace

// Looked up afresh for each box, because the owner may be set before its window is created; until
// then boxes have no owner.
const WindowObject* WindowUser::liveOwner() const {
    return m_owner && m_owner->window ? m_owner : nullptr;
}

// A plain box is a report box with an empty report, so both take the same path.
Answer WindowUser::showBox(const BoxDescription& box) {
    return showReport(box, {});
}

Answer WindowUser::showReport(const BoxDescription& box, std::string_view report) {
    const BoxStyle style{iconOf(box.style.icon), buttonsOf(box.style.buttons), box.style.defaultButton,
                         box.style.helpButton, box.style.helpPanel};
    // The result is cast straight to Answer, so the numbers showMessageBox returns have to agree
    // with that enum's values.
    return Answer(showMessageBox(liveOwner(), box.text, box.caption, style, box.id, box.detail, report));
}

bool WindowUser::waitWithCancel(std::string_view what, const std::function<bool()>& finished) {
    return waitWithCancelBox(liveOwner(), what, kFixedBoxCaption, finished);
}

// Opening and saving make the same call; what sets them apart must already be in the request, such
// as its title and button text.
std::optional<std::string> WindowUser::chooseOpenFile(const FileDialogRequest& request) {
    return runFileDialog(liveOwner(), textOf(request));
}

std::optional<std::string> WindowUser::chooseSaveFile(const FileDialogRequest& request) {
    return runFileDialog(liveOwner(), textOf(request));
}

}  // namespace kestal
