// The waiting events on a terminal; see reminder_output.h.
#include "shell/reminder_output.h"

#include <array>
#include <cstring>
#include <string>

#include "core/codepage.h"
#include "core/text_field.h"
#include "reminders/reminder_text.h"

namespace kestal {
namespace {

// The output goes out in pieces of about this size, so 500 reminders never sit in memory at once.
constexpr size_t kOutputChunk = 16 * 1024;
// Room past a piece for one more reminder: four lines of 71 characters, each of which may take
// three bytes as UTF-8, their newlines and the empty line.
constexpr size_t kReminderRoom = 4 * (3 * (kReminderLineWidth - 1) + 1) + 1;

// The output gathered for one write, filled in place: the agenda words 450 reminders, and
// appending each line to a string cost a call and a copy for every line.
class OutputPiece {
public:
    bool full() const { return m_used >= kOutputChunk; }
    std::string_view text() const { return {m_bytes.data(), m_used}; }
    void clear() { m_used = 0; }

    // A line of a reminder without the blanks at its end, then its newline. The whole 72-byte
    // line is copied at once (a fixed copy, with no call) and the length settled after.
    void addLine(const std::array<char, kReminderLineWidth>& line) {
        char* const to = m_bytes.data() + m_used;
        std::memcpy(to, line.data(), line.size());
        const std::string_view text = dropTrailingBlanks(fieldView(line));
        if (!isAscii(text)) {
            // Code page 850 characters grow as UTF-8; the rare line goes through the converter.
            const std::string utf8 = toUtf8(text);
            std::memcpy(to, utf8.data(), utf8.size());
            m_used += utf8.size();
        } else {
            m_used += text.size();
        }
        addNewline();
    }
    void addNewline() { m_bytes[m_used++] = '\n'; }

private:
    std::array<char, kOutputChunk + kReminderRoom> m_bytes;  // filled up to m_used only
    size_t m_used = 0;
};

// 1575 as "1,575".
std::string withThousands(int32_t number) {
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0 && digits[size_t(at - 1)] != '-'; at -= 3) {
        digits.insert(size_t(at), 1, ',');
    }
    return digits;
}

}  // namespace

std::string listFullText(const WaitingList& list) {
    if (list.count < kMaxWaitingEntries || list.found <= list.count) {
        return {};
    }
    return withThousands(list.count) + " of " + withThousands(list.found) + " reminders shown: the list is full";
}

void writeReminders(TextOutput& out, const WaitingList& list, const EventTable& events, const DateFormat& format) {
    OutputPiece piece;
    ReminderText reminder;
    for (int k = 0; k < list.count; ++k) {
        composeReminder(k, list.entries[static_cast<size_t>(k)].eventIndex, list, events, format, reminder);
        for (const auto* line :
             {&reminder.headingLine, &reminder.whenLine, &reminder.descriptionLine, &reminder.noteLine}) {
            piece.addLine(*line);
        }
        piece.addNewline();
        if (piece.full()) {
            out << piece.text();
            piece.clear();
        }
    }
    out << piece.text();
    if (const std::string full = listFullText(list); !full.empty()) {
        out << full << '\n';
    }
}

}  // namespace kestal
