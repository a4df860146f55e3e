// The boot start's questions on a terminal, for `kestal-cli boot` and for `kestal /B` where no
// desktop display can be reached (a text console, a remote shell): the waiting events go to
// standard output as agenda prints them, boxes to standard error, and a postponable program
// that is due is asked about with "[y/N]".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text_output.h"
#include "scheduler/launcher.h"
#include "shell/boot_start.h"
#include "shell/messages.h"

namespace kestal {

class TerminalBootUser final : public BootStartUser {
public:
    // answer: the answer to every program question, given in advance (--yes, --no); without it
    // the question is read from standard input when canAsk, else taken as No. program names the
    // program in what it prints of a failed start, and starter tells why that start failed.
    TerminalBootUser(TextOutput& out, TextOutput& err, std::optional<bool> answer, bool canAsk,
                     std::string_view program, const ProcessStarter& starter);

    Answer showBox(const BoxDescription& box) override;
    void showWaitingEvents(AppState& state) override;
    bool confirmProgram(AppState& state, int slot, const ProgramRecord& record,
                        const ConfirmedStart& startNow) override;
    void reportFailedStart(AppState& state, int slot, const ProgramRecord& record, StartVariant variant) override;

private:
    TextOutput& m_out;
    TextOutput& m_err;
    std::optional<bool> m_answer;
    bool m_canAsk;
    std::string m_program;
    const ProcessStarter& m_starter;
    MessageCatalogue m_catalogue;
};

}  // namespace kestal
