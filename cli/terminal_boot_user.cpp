// The boot start's questions on a terminal; see terminal_boot_user.h.
#include "cli/terminal_boot_user.h"

#include <iostream>
#include <string>

#include "cli/reminder_output.h"
#include "core/codepage.h"
#include "core/text_field.h"

namespace kestal::cli {
namespace {

// Just these five spellings, with surrounding blanks ignored, mean yes; everything else, an empty
// line included, means no, as the [y/N] prompt promises.
bool isYes(std::string_view line) {
    line = trimBlanks(line);
    return line == "y" || line == "Y" || line == "yes" || line == "Yes" || line == "YES";
}

}  // namespace

TerminalBootUser::TerminalBootUser(Context& context, std::optional<bool> answer, bool canAsk)
    : m_context(context), m_answer(answer), m_canAsk(canAsk), m_catalogue(programMessageFile()) {}

// Does not wait for a key: the text goes to standard error and the box counts as answered with Ok.
Answer TerminalBootUser::showBox(const BoxDescription& box) {
    m_context.err << box.text << '\n';
    return Answer::Ok;
}

void TerminalBootUser::showWaitingEvents(AppState& state) {
    writeReminders(m_context.out, state.waiting, state.database.events, state.dateFormat);
}

// An answer given in advance wins over asking, and without either the program is not started.
// Answers not typed by the user are echoed, so the output still shows what was decided.
bool TerminalBootUser::confirmProgram(AppState&, int, const ProgramRecord& record, const ConfirmedStart&) {
    m_context.out << "Scheduled Program: " << toUtf8(readField(record.description))
                  << " is due. Do you wish to perform it now? [y/N] ";
    bool yes = false;
    if (m_answer) {
        yes = *m_answer;
        m_context.out << (yes ? "y" : "n") << '\n';
    } else if (m_canAsk) {
        // The prompt has no line end, so it is flushed to be visible before the read blocks.
        m_context.out.flush();
        std::string line;
        if (std::getline(std::cin, line)) {
            yes = isYes(line);
        } else {
            // At end of input the answer stays no; the line end closes the prompt's line, which no
            // typed Enter has done.
            m_context.out << '\n';
        }
    } else {
        m_context.out << "n\n";
    }
    return yes;
}

void TerminalBootUser::reportFailedStart(AppState&, int, const ProgramRecord&, StartVariant) {
    // The catalogue text's own line ends are cut so that exactly one follows.
    m_context.err << trimLineEnds(m_catalogue.fetchText(kMsgProgramFailed)) << '\n';
}

}  // namespace kestal::cli
