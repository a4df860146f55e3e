// The waiting events on a terminal; see reminder_output.h.
#include "shell/reminder_output.h"

#include <string>

#include "core/codepage.h"
#include "core/text_field.h"
#include "reminders/reminder_text.h"

namespace kestal {
namespace {

// The output goes out in pieces of about this size, so 500 reminders never sit in memory at once.
constexpr size_t kOutputChunk = 16 * 1024;

}  // namespace

void writeReminders(TextOutput& out, const WaitingList& list, const EventTable& events, const DateFormat& format) {
    std::string text;
    text.reserve(kOutputChunk + 1024);
    ReminderText reminder;
    for (int k = 0; k < list.count; ++k) {
        composeReminder(k, list.entries[static_cast<size_t>(k)].eventIndex, list, events, format, reminder);
        for (const auto* line :
             {&reminder.headingLine, &reminder.whenLine, &reminder.descriptionLine, &reminder.noteLine}) {
            appendUtf8(text, dropTrailingBlanks(fieldView(*line)));
            text += '\n';
        }
        text += '\n';
        if (text.size() >= kOutputChunk) {
            out << text;
            text.clear();
        }
    }
    out << text;
}

}  // namespace kestal
