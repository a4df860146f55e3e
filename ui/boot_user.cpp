// The boot start's boxes.
#include "ui/boot_user.h"

#include "core/codepage.h"
#include "core/text_field.h"
#include "reminders/reminder_text.h"

namespace kestal {

void WindowBootUser::showWaitingEvents(AppState& state) {
    std::string text;
    ReminderText reminder;
    for (int k = 0; k < state.waiting.count; ++k) {
        composeReminder(k, state.waiting.entries[size_t(k)].eventIndex, state.waiting, state.database.events,
                        state.dateFormat, reminder);
        for (const auto* line :
             {&reminder.headingLine, &reminder.whenLine, &reminder.descriptionLine, &reminder.noteLine}) {
            text += toUtf8(dropTrailingBlanks(readField(*line))) + "\n";
        }
        text += "\n";
    }
    showBox({text, std::string(kApplicationTitle), {MessageIcon::Information, MessageButtons::Ok}, 0});
}

bool WindowBootUser::confirmProgram(AppState&, int, const ProgramRecord& record) {
    const std::string text =
        "Scheduled Program: " + toUtf8(readField(record.description)) + " is due. Do you wish to perform it now?";
    return showBox({text, "Scheduled Program", {MessageIcon::Question, MessageButtons::YesNo}, 0}) == Answer::Yes;
}

void WindowBootUser::reportFailedStart(AppState&, int, const ProgramRecord&, StartVariant) {
    showMessage(*this, m_catalogue, kMsgProgramFailed);
}

}  // namespace kestal
