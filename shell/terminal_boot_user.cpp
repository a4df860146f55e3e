// The boot start's questions on a terminal; see terminal_boot_user.h.
#include "shell/terminal_boot_user.h"

#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/codepage.h"
#include "core/text_field.h"
#include "shell/reminder_output.h"

namespace kestal {
namespace {

// One line typed on the terminal, without its end; false at the end of the input. Read a byte
// at a time, so nothing after the answer is taken from the input.
bool readLine(int fd, std::string& line) {
    char c = 0;
    ssize_t got = 0;
    // An interrupted read leaves c as it was, so got == 1 is tested before c is used, and the
    // round just repeats the read.
    while ((got = ::read(fd, &c, 1)) == 1 || (got < 0 && errno == EINTR)) {
        if (got == 1 && c == '\n') {
            return true;
        }
        if (got == 1) {
            line += c;
        }
    }
    // Characters typed before the end of the input count as an answer even without a newline; the
    // end alone gives false.
    return !line.empty();
}

// Whatever is not listed is No, the empty line included, which agrees with the capital N in the
// question.
bool isYes(std::string_view line) {
    line = trimBlanks(line);
    return line == "y" || line == "Y" || line == "yes" || line == "Yes" || line == "YES";
}

}  // namespace

TerminalBootUser::TerminalBootUser(TextOutput& out, TextOutput& err, std::optional<bool> answer, bool canAsk,
                                   std::string_view program, const ProcessStarter& starter)
    : m_out(out),
      m_err(err),
      m_answer(answer),
      m_canAsk(canAsk),
      m_program(program),
      m_starter(starter),
      m_catalogue(programMessageFile()) {}

// Nothing waits here: the box counts as answered Ok once its text is written.
Answer TerminalBootUser::showBox(const BoxDescription& box) {
    m_err << box.text << '\n';
    return Answer::Ok;
}

void TerminalBootUser::showWaitingEvents(AppState& state) {
    writeReminders(m_out, state.waiting, state.database.events, state.dateFormat);
}

bool TerminalBootUser::confirmProgram(AppState&, int, const ProgramRecord& record, const ConfirmedStart&) {
    m_out << "Scheduled Program: " << toUtf8(readField(record.description))
          << " is due. Do you wish to perform it now? [y/N] ";
    bool yes = false;
    if (m_answer) {
        yes = *m_answer;
        // The answer given in advance is printed after the question, so the output reads as if it
        // had been typed.
        m_out << (yes ? "y" : "n") << '\n';
    } else if (m_canAsk) {
        // The question has no newline at its end, so it is flushed before the read blocks; it
        // could otherwise still sit in a buffer.
        m_out.flush();
        std::string line;
        if (readLine(STDIN_FILENO, line)) {
            yes = isYes(line);
        } else {
            // No newline was typed, so one is written to keep later output off the question's
            // line.
            m_out << '\n';
        }
    } else {
        m_out << "n\n";
    }
    return yes;
}

void TerminalBootUser::reportFailedStart(AppState&, int, const ProgramRecord& record, StartVariant) {
    m_err << trimLineEnds(m_catalogue.fetchText(kMsgProgramFailed)) << '\n'
          << m_program << ": scheduled program \"" << toUtf8(readField(record.description)) << "\" ("
          << toUtf8(readField(record.fileName)) << "): " << m_starter.lastProblem() << '\n';
}

}  // namespace kestal
