// The boot start's questions in windows. The boxes (the first boot, a load that failed) belong
// to no window; the waiting events are read in the current events dialog, owned by the main
// window object, which a boot start never shows; each postponable program that is due is asked
// about in the "Scheduled Program" dialog. Message 3 for a failed start belongs to the
// still-open "Scheduled Program" dialog after its "~Yes", and to no window for a start the boot
// check made by itself.
#pragma once

#include "core/dates.h"
#include "shell/boot_start.h"
#include "uilayer/window_object.h"

namespace kestal {

class WindowBootUser final : public BootStartUser {
public:
    // clock: the day the boot start runs on (for the dialog's selectedDate).
    WindowBootUser(const MessageCatalogue& catalogue, const Clock& clock) : m_catalogue(catalogue), m_clock(clock) {}

    Answer showBox(const BoxDescription& box) override;
    void showWaitingEvents(AppState& state) override;
    bool confirmProgram(AppState& state, int slot, const ProgramRecord& record,
                        const ConfirmedStart& startNow) override;
    void reportFailedStart(AppState& state, int slot, const ProgramRecord& record, StartVariant variant) override;

private:
    const MessageCatalogue& m_catalogue;
    const Clock& m_clock;
    WindowObject m_mainWindow;                 // never loaded
    const WindowObject* m_question = nullptr;  // the open "Scheduled Program" dialog
};

}  // namespace kestal
