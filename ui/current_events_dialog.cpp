// The "Current Events" dialog; see current_events_dialog.h.
#include "ui/current_events_dialog.h"

#include <cstdio>
#include <string>

#include "core/codepage.h"
#include "core/date_format.h"
#include "core/list_operations.h"
#include "core/text_field.h"
#include "reminders/occurrence_engine.h"
#include "reminders/reminder_text.h"
#include "reminders/saved_events.h"
#include "resources/reminder_templates.h"
#include "shell/reminder_output.h"
#include "shell/settings.h"
#include "ui/dialog_windows.h"
#include "ui/message_list_user.h"
#include "ui/window_form.h"
#include "ui/window_user.h"

namespace kestal {

namespace ids = res::current_events;

namespace {

// The first 70 characters of a reminder line, as the desktop shows text.
std::string shownLine(const std::array<char, kReminderLineWidth>& line) {
    std::string text = readField(line);
    // The cut comes before the conversion to UTF-8, where one character can take several bytes and
    // a cut by size could split it.
    if (text.size() > size_t(ids::kShownLineWidth)) {
        text.resize(size_t(ids::kShownLineWidth));
    }
    // Blanks are dropped after the cut, so those that the cut leaves at the end go too.
    return toUtf8(dropTrailingBlanks(text));
}

// A single zero part is enough to count the date as not set: day 0, month 5, year 2024 gives true.
bool anyPartZero(const Date& d) {
    return d.day == 0 || d.month == 0 || d.year == 0;
}

}  // namespace

CurrentEventsDialog::CurrentEventsDialog(AppState& state, DialogForm& form, ListCommandUser& user,
                                         std::function<void()> runEditor, const Clock& clock)
    : m_state(state), m_form(form), m_user(user), m_runEditor(std::move(runEditor)), m_clock(clock) {}

// Goes from currentEntry to the waiting entry and from there to the event table, checking both
// indexes. The entry is held against kMaxWaitingEntries as well as count before the array is read.
// With 12 events in the table, an eventIndex of 12 gives -1, since the last one is 11.
int CurrentEventsDialog::shownEvent() const {
    const int entry = m_state.currentEntry;
    if (entry < 0 || entry >= m_state.waiting.count || entry >= kMaxWaitingEntries) {
        return -1;
    }
    const int event = m_state.waiting.entries[size_t(entry)].eventIndex;
    return event >= 0 && event < m_state.database.events.eventCount ? event : -1;
}

void CurrentEventsDialog::showEntry() {
    const int entry = m_state.currentEntry;
    // Only the array bounds are checked here, not count or the event table; composeReminder gets
    // the event index as it stands, or kNoEvent.
    const int event =
        entry >= 0 && entry < kMaxWaitingEntries ? m_state.waiting.entries[size_t(entry)].eventIndex : kNoEvent;
    // An entry that names no event (or lies past the list) shows blank lines.
    composeReminder(entry, event, m_state.waiting, m_state.database.events, m_state.dateFormat, m_state.reminder);
    // composeReminder has just written its lines into the shared state, and the four controls are
    // filled from there.
    const ReminderText& r = m_state.reminder;
    m_form.setText(ids::kHeadingLine, shownLine(r.headingLine));
    m_form.setText(ids::kWhenLine, shownLine(r.whenLine));
    m_form.setText(ids::kDescriptionLine, shownLine(r.descriptionLine));
    m_form.setText(ids::kNoteLine, shownLine(r.noteLine));
    showPosition();
}

// currentEntry counts from 0 and the user from 1, so entry 0 of 3 shows as 1 and 3.
void CurrentEventsDialog::showPosition() {
    m_form.setText(ids::kPosition, std::to_string(m_state.currentEntry + 1));
    m_form.setText(ids::kCount, std::to_string(m_state.waiting.count));
    m_form.setText(ids::kListFull, listFullText(m_state.waiting));
}

// Writes today into the shared state, so the title and later rebuilds work with the same day. A
// date whose parts are all set is left alone.
void CurrentEventsDialog::ensureSelectedDate() {
    if (anyPartZero(m_state.selectedDate)) {
        m_state.selectedDate = m_clock.today();
    }
}

void CurrentEventsDialog::fill() {
    // The two arrow buttons show pictures only.
    m_form.setAccessibleName(ids::kPreviousButton, "Previous event");
    m_form.setAccessibleName(ids::kNextButton, "Next event");
    // Reset before the empty check, so the index is 0 even when the dialog closes at once.
    m_state.currentEntry = 0;
    if (m_state.waiting.count <= 0) {
        m_form.dismiss(1);
        // dismiss does not leave this method; without the return, the code below would go on to
        // show an entry that does not exist.
        return;
    }
    showEntry();
    // Must come before the title is built, which takes the weekday and the date from selectedDate.
    ensureSelectedDate();
    const Date& d = m_state.selectedDate;
    m_form.setText(DialogForm::kSelf,
                   "Events for " + std::string(weekdayName(dayOfWeek(d))) + ", " + formatDate(d, m_state.dateFormat));
    // With one entry there is nothing to step to, so the focus starts on Ok; otherwise Enter or
    // Space can step on at once.
    m_form.setFocus(m_state.waiting.count == 1 ? ids::kOkButton : ids::kNextButton);
    const WindowRect screen = m_form.screen();
    const WindowRect dialog = m_form.geometry(DialogForm::kSelf);
    // Half the screen less half the dialog: a dialog 400 wide on a screen 1000 wide goes to x =
    // 500 - 200 = 300.
    m_form.move(DialogForm::kSelf, screen.width / 2 - dialog.width / 2, screen.height / 2 - dialog.height / 2);
}

// With 3 entries last is 2. From entry 1 the step shows entry 2, and the check at the end then
// moves the focus to Ok. A further call leaves the entry as it is and sounds the alarm.
void CurrentEventsDialog::onNext() {
    const int last = m_state.waiting.count - 1;
    if (m_state.currentEntry < last) {
        ++m_state.currentEntry;
        showEntry();
    } else {
        m_form.alarm();
        m_form.setFocus(ids::kOkButton);
    }
    showPosition();
    if (m_state.currentEntry == last) {
        m_form.setFocus(ids::kOkButton);
    }
}

// Unlike onNext, this leaves the focus where it is, at the first entry too.
void CurrentEventsDialog::onPrevious() {
    if (m_state.currentEntry <= 0) {
        m_form.alarm();
    } else {
        --m_state.currentEntry;
        showEntry();
    }
    showPosition();
}

// Clearing count marks the whole list as read, including entries not stepped to: runCurrentEvents
// shows nothing again until the list is refilled.
void CurrentEventsDialog::onOk() {
    m_state.currentEntry = 0;
    m_state.waiting.count = 0;
    m_form.dismiss(1);
}

// dayOnly goes straight to findWaitingEvents: onEdit passes 1, onDelete 0. The new list can be
// shorter than the old one, so currentEntry returns to 0 first and cannot point past its end.
void CurrentEventsDialog::rebuild(int dayOnly) {
    m_state.currentEntry = 0;
    ensureSelectedDate();
    ListUserReporter reporter(m_user);
    m_state.waiting.count =
        findWaitingEvents(dayOnly, m_state.selectedDate, m_state.database.events, m_state.waiting, reporter);
    if (m_state.waiting.count <= 0) {
        m_form.dismiss(1);
        return;
    }
    showEntry();
}

void CurrentEventsDialog::onEdit() {
    // An entry whose event is gone opens no editor: a new event made from here would surprise.
    if (const int event = shownEvent(); event >= 0) {
        // Both values must be set before m_runEditor, which takes no arguments: the editor learns
        // from the state what to open.
        m_state.editorMode = 1;
        m_state.editIndex = int16_t(event);
        m_runEditor();
    }
    // Runs even when no editor was opened, so an entry whose event is gone does not stay in the
    // list.
    rebuild(1);
}

void CurrentEventsDialog::onDelete() {
    if (m_user.confirmDelete()) {
        // The event is looked up after the question is answered, so removal uses the index as it
        // stands then.
        if (const int event = shownEvent(); event >= 0) {
            ListUserReporter reporter(m_user);
            SavedEventsFile savedEvents(m_state.settings.saveRemovedData, savedEventsPath(m_state.settings),
                                        m_state.dateFormat, reporter);
            if (removeEvent(m_state.database.events, event, m_state.undelete, m_state.listChanged, savedEvents)) {
                // Set only when removeEvent reports success; a removal that did not happen leaves
                // the flag unchanged.
                m_state.unsavedChanges = true;
            }
        }
    }
    // Outside both conditions: after Cancel, too, the list is built anew and the view goes back to
    // the first entry.
    rebuild(0);
}

void CurrentEventsDialog::onButton(int id) {
    switch (id) {
        case ids::kNextButton:
            onNext();
            break;
        case ids::kPreviousButton:
            onPrevious();
            break;
        case ids::kOkButton:
            onOk();
            break;
        case ids::kEditButton:
            onEdit();
            break;
        case ids::kDeleteButton:
            onDelete();
            break;
        default:
            break;  // Escape (the cancel command) does nothing here
    }
}

void runCurrentEvents(AppState& state, const WindowObject& owner, const MessageCatalogue& catalogue,
                      const Clock& clock) {
    state.currentEntry = 0;
    if (state.waiting.count <= 0) {
        return;
    }
    // Declared first because the form, the boxes and the editor callback refer to it; locals are
    // destroyed in reverse order, so it outlives them.
    WindowObject dialog;
    WindowForm form(dialog);
    WindowUser boxes(&dialog);
    MessageListUser user(boxes, catalogue, [] { alarm(1); });
    // The editor gets null for the main list, so the main window's list is brought up to date by
    // the opener, through state.listChanged.
    CurrentEventsDialog behaviour(
        state, form, user, [&state, &dialog, &clock] { runEventEditor(state, dialog, nullptr, clock); }, clock);
    prepareWindow(dialog, ids::kDialog, "Dialog", dialogProcedure(behaviour));
    runWindow(dialog, owner);
}

}  // namespace kestal
