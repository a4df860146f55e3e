// The words of a reminder notification; see notification_text.h.
#include "shell/notification_text.h"

#include "core/codepage.h"
#include "core/text_field.h"
#include "reminders/reminder_text.h"

namespace kestal {
namespace {

// Each character is handled once, so the ampersand of an entity written here is not escaped again.
// Bytes of multi-byte UTF-8 characters never match the three ASCII characters and pass through
// unchanged.
std::string escaped(std::string_view text, bool markup) {
    if (!markup) {
        return std::string(text);
    }
    std::string out;
    for (char c : text) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return out;
}

// "3 events today": the count and its noun.
std::string counted(int count, std::string_view what) {
    return std::to_string(count) + (count == 1 ? " event " : " events ") + std::string(what);
}

}  // namespace

// One pass counts the whole list and words only its first entries, so the summary and dueToday
// also cover entries that the body leaves out.
NotificationText describeReminders(const WaitingList& list, const EventTable& events, const DateFormat& format,
                                   bool markup) {
    NotificationText text;
    int today = 0;
    int ahead = 0;
    int missed = 0;
    ReminderText reminder;
    for (int k = 0; k < list.count; ++k) {
        const WaitingEntry& entry = list.entries[static_cast<size_t>(k)];
        (entry.daysAhead == 0 ? today : entry.daysAhead > 0 ? ahead : missed) += 1;
        if (k < kNotificationLines) {
            composeReminder(k, entry.eventIndex, list, events, format, reminder);
            // The when line without its closing ':' or ',', then the description.
            std::string_view when = dropTrailingBlanks(fieldView(reminder.whenLine));
            // The emptiness test must come first, since back() on an empty view is undefined.
            if (!when.empty() && (when.back() == ':' || when.back() == ',')) {
                when.remove_suffix(1);
            }
            const std::string description = toUtf8(dropTrailingBlanks(fieldView(reminder.descriptionLine)));
            // The line break goes before each line but the first, so the body never ends in one.
            text.body += (k > 0 ? "\n" : "") + escaped(toUtf8(when), markup) + ": " + escaped(description, markup);
        }
    }
    if (list.count > kNotificationLines) {
        // With 10 entries and the limit of 6 this adds "and 4 more".
        text.body += "\nand " + std::to_string(list.count - kNotificationLines) + " more";
    }
    // The noun goes with the first count only: "3 events today, 2 coming up".
    std::string summary;
    // A zero count is skipped, so the noun moves to the first count above zero: 0, 2 and 1 give "2
    // events coming up, 1 missed". An empty list leaves the summary empty.
    const auto add = [&summary](int count, std::string_view what) {
        if (count > 0) {
            summary += summary.empty() ? counted(count, what) : ", " + std::to_string(count) + " " + std::string(what);
        }
    };
    add(today, "today");
    add(ahead, "coming up");
    add(missed, "missed");
    text.summary = summary;
    text.dueToday = today > 0;
    return text;
}

}  // namespace kestal
