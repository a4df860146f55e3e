// The boot start's windows; see boot_user.h.
#include "ui/boot_user.h"

#include "ui/current_events_dialog.h"
#include "ui/scheduled_program_dialog.h"
#include "ui/window_user.h"

namespace kestal {

// The temporary WindowUser is built without an owner window and lasts only for this one box.
Answer WindowBootUser::showBox(const BoxDescription& box) {
    return WindowUser().showBox(box);
}

void WindowBootUser::showWaitingEvents(AppState& state) {
    runCurrentEvents(state, m_mainWindow, m_catalogue, m_clock);
}

// The callback keeps just a pointer to the question's window object, so m_question is usable only
// while that object lives.
bool WindowBootUser::confirmProgram(AppState& state, int, const ProgramRecord&, const ConfirmedStart& startNow) {
    return runScheduledProgram(state, m_mainWindow, startNow,
                               [this](const WindowObject* question) { m_question = question; });
}

void WindowBootUser::reportFailedStart(AppState&, int, const ProgramRecord&, StartVariant variant) {
    // Any variant but Confirmed passes null, so a question remembered from an earlier program is
    // not used as the owner.
    WindowUser boxes(variant == StartVariant::Confirmed ? m_question : nullptr);
    showMessage(boxes, m_catalogue, kMsgProgramFailed);
}

}  // namespace kestal
