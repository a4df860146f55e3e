// The boot start's questions in windows. Until the current events dialog comes, the waiting
// events are shown as one information box holding every reminder's four lines; the due
// programs are asked about with a Yes/No box and a failed start is message 3.
#pragma once

#include "shell/boot_start.h"
#include "ui/window_user.h"

namespace kestal {

class WindowBootUser final : public BootStartUser {
public:
    explicit WindowBootUser(const MessageCatalogue& catalogue) : m_catalogue(catalogue) {}

    Answer showBox(const BoxDescription& box) override { return m_windows.showBox(box); }
    void showWaitingEvents(AppState& state) override;
    bool confirmProgram(AppState& state, int slot, const ProgramRecord& record) override;
    void reportFailedStart(AppState& state, int slot, const ProgramRecord& record, StartVariant variant) override;

private:
    const MessageCatalogue& m_catalogue;
    WindowUser m_windows;
};

}  // namespace kestal
