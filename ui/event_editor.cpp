// The event editor's behaviour; see event_editor.h.
#include "ui/event_editor.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/codepage.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/text_field.h"
#include "resources/event_editor_template.h"
#include "ui/entry_number.h"

namespace kestal {

namespace {

using namespace res::editor;

// Runs the event editor: fill loads an event or a blank form, the change handlers keep buttons and
// focus in step with typing, and onOk checks the entries and writes them to the event table. Radio
// buttons and the codes stored in a record are matched through tables of CodedButton, read in both
// directions. The steering values in AppState (newEventFlag, editorMode, editIndex, selectedDate)
// decide which event is meant, and finish resets the first two. onOk finds the slot and passes
// every check before it touches the table, so a refused entry leaves the stored event as it was.
struct CodedButton {
    int id;
    char code;
};

// fill looks up the button for a stored code here, and store the code for the checked button. A
// new kind of period needs an entry, or it can be neither shown nor saved.
constexpr std::array kPeriodButtons{
    CodedButton{kOnceOff, code(PeriodCode::OnceOff)}, CodedButton{kWeekly, code(PeriodCode::Weekly)},
    CodedButton{kMonthly, code(PeriodCode::Monthly)}, CodedButton{kSpecialMonthly, code(PeriodCode::SpecialMonthly)},
    CodedButton{kYearly, code(PeriodCode::Yearly)},   CodedButton{kRecurring, code(PeriodCode::Recurring)},
};

// Read both ways, like the period table; a type missing here would be stored as code 0.
constexpr std::array kTypeButtons{
    CodedButton{kNormal, code(EventTypeCode::Normal)},
    CodedButton{kMeeting, code(EventTypeCode::Meeting)},
    CodedButton{kAppointment, code(EventTypeCode::Appointment)},
    CodedButton{kTravel, code(EventTypeCode::Travel)},
    CodedButton{kHoliday, code(EventTypeCode::Holiday)},
    CodedButton{kClassLecture, code(EventTypeCode::ClassLecture)},
    CodedButton{kExamTest, code(EventTypeCode::ExamTest)},
    CodedButton{kSocialEvent, code(EventTypeCode::SocialEvent)},
    CodedButton{kBirthday, code(EventTypeCode::Birthday)},
    CodedButton{kWeddingAnniversary, code(EventTypeCode::WeddingAnniversary)},
    CodedButton{kDeathMemorial, code(EventTypeCode::DeathMemorial)},
    CodedButton{kCustom, code(EventTypeCode::Custom)},
};

// Enabled only while the period is Yearly. Normal, Holiday and Custom are in neither this group
// nor the next, so they stay available with every period.
constexpr std::array kAnniversaryTypes{kBirthday, kWeddingAnniversary, kDeathMemorial};
constexpr std::array kAppointmentTypes{kMeeting, kAppointment, kTravel, kClassLecture, kExamTest, kSocialEvent};

// The types each kind of period accepts on "~Ok".
constexpr std::array kTypesOfOtherPeriods{kNormal,       kMeeting,  kAppointment, kHoliday, kTravel,
                                          kClassLecture, kExamTest, kSocialEvent, kCustom};
// These lists are checked on "~Ok" because disabling a button does not uncheck it here: Birthday
// chosen under Yearly can still be checked after a click on Weekly.
constexpr std::array kTypesOfYearly{kBirthday, kNormal, kWeddingAnniversary, kDeathMemorial, kHoliday, kCustom};

template <size_t N>
void enableAll(DialogForm& form, const std::array<int, N>& ids, bool enabled) {
    for (int id : ids) {
        form.setEnabled(id, enabled);
    }
}

template <size_t N>
bool anyChecked(const DialogForm& form, const std::array<int, N>& ids) {
    return std::any_of(ids.begin(), ids.end(), [&](int id) { return form.checked(id); });
}

// Returns the code of the first checked button in table order, or 0 when none is checked;
// refusedEntry takes a 0 as a missing period.
template <size_t N>
char checkedCode(const DialogForm& form, const std::array<CodedButton, N>& buttons) {
    for (const CodedButton& b : buttons) {
        if (form.checked(b.id)) {
            return b.code;
        }
    }
    return 0;
}

// Returns 0 for a code the table does not hold, which fill tests for before checking a button.
template <size_t N>
int buttonOf(const std::array<CodedButton, N>& buttons, char c) {
    for (const CodedButton& b : buttons) {
        if (b.code == c) {
            return b.id;
        }
    }
    return 0;
}

// Checks use this full value and storing uses the whole number from stored(), so a day of 31.5 is
// refused although it would be stored as 31.
double number(const DialogForm& form, int id) {
    return readEntryNumber(form.text(id));
}
int16_t stored(const DialogForm& form, int id) {
    return storedEntryNumber(form.text(id));
}

// A marker is a single byte in the record, and 0 means none, which shows as an empty field.
std::string markerText(char marker) {
    return marker == 0 ? std::string() : toUtf8(std::string_view(&marker, 1));
}

// Only the first character is kept, so "pm" is stored as "p"; an empty field gives 0.
char markerCode(const std::string& text) {
    const std::string cp850 = fromUtf8(text);
    return cp850.empty() ? 0 : cp850.front();
}

}  // namespace

// mainList may be null, when the editor is not opened from the main window's list. It then counts
// as having no selected line, and no line is written to it.
EventEditor::EventEditor(AppState& state, DialogForm& form, EventListView* mainList, const Clock& clock)
    : m_state(state), m_form(form), m_mainList(mainList), m_clock(clock) {}

// The dialog has two pairs of day and month fields, one for each order of the date. Go through
// dayField and monthField, since the other pair is hidden and holds nothing of the event.
int EventEditor::dayField() const {
    return m_state.dateFormat.dayFirst() ? kDayFirstField : kDaySecondField;
}

int EventEditor::monthField() const {
    return m_state.dateFormat.dayFirst() ? kMonthSecondField : kMonthFirstField;
}

void EventEditor::fill() {
    const std::string separator(1, m_state.dateFormat.dateSeparator);
    m_form.setText(kFirstSeparator, toUtf8(separator));
    m_form.setText(kSecondSeparator, toUtf8(separator));
    // Only the month-first order switches fields, so the dialog template has to start with the
    // day-first pair showing.
    if (!m_state.dateFormat.dayFirst()) {
        for (int id : {kDayFirstField, kMonthSecondField}) {
            m_form.setVisible(id, false);
            m_form.setEnabled(id, false);
        }
        for (int id : {kMonthFirstField, kDaySecondField}) {
            m_form.setVisible(id, true);
            m_form.setEnabled(id, true);
        }
    }

    const EventTable& table = m_state.database.events;
    int index = -1;
    // Mode 1 edits the event at editIndex, mode 2 starts a new one on the calendar's selectedDate,
    // and any other mode takes the main list's selected line. targetSlot has to make the same
    // choice when the event is stored.
    switch (m_state.editorMode) {
        case 1:
            index = m_state.editIndex;
            break;
        case 2:
            m_state.newEventFlag = 1;
            m_form.setText(dayField(), std::to_string(m_state.selectedDate.day));
            m_form.setText(monthField(), std::to_string(m_state.selectedDate.month));
            m_form.setText(kYearField, std::to_string(m_state.selectedDate.year));
            m_form.setChecked(kOnceOff, true);
            m_form.setChecked(kNormal, true);
            // The type buttons are set to match Once Off here, the same state onPeriodClicked
            // would give it.
            enableAll(m_form, kAnniversaryTypes, false);
            break;
        default:
            index = m_mainList ? m_mainList->firstSelectedLine() : -1;
            break;
    }
    // An index that names no event (nothing selected, or a stale one) makes a new event
    // rather than reading a slot beyond the table's events.
    if (m_state.newEventFlag == 0 && (index < 0 || index >= table.eventCount)) {
        m_state.newEventFlag = 1;
    }

    // The default for a new event; an existing event's own duration replaces it further down.
    m_form.setText(kDurationField, "1");
    if (m_state.newEventFlag == 0) {
        const EventRecord& event = table.slots[static_cast<size_t>(index)];
        m_form.setText(kDescriptionField, std::string(dropTrailingBlanks(toUtf8(readField(event.description)))));
        m_form.setText(dayField(), std::to_string(event.day));
        m_form.setText(monthField(), std::to_string(event.month));
        if (event.year > 0 && event.year != 19) {
            m_form.setText(kYearField, std::to_string(event.year));
        }
        if (event.hasPeriod(PeriodCode::Yearly)) {
            m_form.setChecked(kYearly, true);
            // The type buttons must fit the stored period from the start, as they would after a
            // click on it. A period code without a button checks nothing, and "~Ok" then asks for
            // a period.
            enableAll(m_form, kAppointmentTypes, false);
        } else if (const int button = buttonOf(kPeriodButtons, event.period)) {
            enableAll(m_form, kAnniversaryTypes, false);
            m_form.setChecked(button, true);
            if (button == kRecurring) {
                m_form.setText(kRecurDaysField, std::to_string(event.recurDays));
            }
        }
        if (const int button = buttonOf(kTypeButtons, event.eventType)) {
            m_form.setChecked(button, true);
            if (button == kCustom) {
                m_form.setText(kCustomTypeField, toUtf8(readField(event.customType)));
            }
        }
        m_form.setText(kWarningDaysField, std::to_string(event.warningDays));
        // An hour of 0 means that no time is set, so the hour, minute and marker fields all stay
        // empty. The end time follows the same rule.
        if (event.startHour != 0) {
            m_form.setText(kStartHourField, std::to_string(event.startHour));
            m_form.setText(kStartMinuteField, event.startMinute == 0 ? "00" : std::to_string(event.startMinute));
            m_form.setText(kStartMarkerField, markerText(event.startMarker));
        }
        if (event.endHour != 0) {
            m_form.setText(kEndHourField, std::to_string(event.endHour));
            m_form.setText(kEndMinuteField, event.endMinute == 0 ? "00" : std::to_string(event.endMinute));
            m_form.setText(kEndMarkerField, markerText(event.endMarker));
        }
        m_form.setText(kDurationField, std::to_string(event.duration));
    }
    m_form.setFocus(m_state.dateFormat.dayFirst() ? kDayFirstField : kMonthFirstField);
}

// Anniversary types go with Yearly and appointment types with the other periods. A type already
// checked is left alone, and refusedEntry catches one that no longer fits.
void EventEditor::onPeriodClicked(int id) {
    const bool yearly = id == kYearly;
    enableAll(m_form, kAnniversaryTypes, yearly);
    enableAll(m_form, kAppointmentTypes, !yearly);
}

// Typing a number of days or a custom type name selects the option it belongs to, so the user need
// not click it as well.
void EventEditor::onOptionFieldChanged(int id) {
    if (id == kRecurDaysField) {
        m_form.setChecked(kRecurring, true);
    } else if (id == kCustomTypeField) {
        m_form.setChecked(kCustom, true);
    }
}

void EventEditor::onShortFieldChanged(int id) {
    if (!shortFieldFull(m_form.text(id))) {
        return;
    }
    const bool dayFirst = m_state.dateFormat.dayFirst();
    const int first = dayFirst ? kDayFirstField : kMonthFirstField;
    const int second = dayFirst ? kMonthSecondField : kDaySecondField;
    // The focus runs from the first date field to the second and then to the year, and in a time
    // from hour to minute to marker. With next still 0 the focus stays where it is.
    int next = 0;
    if (id == first) {
        next = second;
    } else if (id == second) {
        next = kYearField;
    } else if (id == kStartHourField) {
        next = kStartMinuteField;
    } else if (id == kStartMinuteField) {
        next = kStartMarkerField;
    } else if (id == kEndHourField) {
        next = kEndMinuteField;
    } else if (id == kEndMinuteField) {
        next = kEndMarkerField;
    }
    if (next != 0) {
        m_form.setFocus(next);
    }
}

// Gives the slot that "~Ok" writes to, or -1 when there is none. A new event goes into the first
// free slot, at index eventCount; an existing one is looked up again and checked against the
// current count.
int EventEditor::targetSlot() const {
    const EventTable& table = m_state.database.events;
    if (m_state.newEventFlag != 0) {
        return table.full() ? -1 : table.eventCount;
    }
    const int index = m_state.editorMode == 1 ? m_state.editIndex : (m_mainList ? m_mainList->firstSelectedLine() : -1);
    return index >= 0 && index < table.eventCount ? index : -1;
}

// Returns the first entry that must be corrected, with the field to focus and the reason; a field
// of 0 means all is accepted. It also completes the form on the way, filling in a missing year or
// changing the period, and those changes stay even if a later check refuses.
EventEditor::Refusal EventEditor::refusedEntry() {
    const bool dayFirst = m_state.dateFormat.dayFirst();
    const auto dayRefused = [&] {
        const double day = number(m_form, dayField());
        // A weekly event may leave the day out, just as a monthly event may leave out the month
        // below.
        return (day < 1 || day > 31) && !m_form.checked(kWeekly);
    };
    const auto monthRefused = [&] {
        const double month = number(m_form, monthField());
        return (month < 1 || month > 12) && !m_form.checked(kMonthly);
    };
    constexpr std::string_view kDayReason = "The day must be 1 to 31.";
    constexpr std::string_view kMonthReason = "The month must be 1 to 12.";
    // The two date fields are checked in the order they stand on the form, so the focus lands on
    // the first wrong one.
    if (dayFirst ? dayRefused() : monthRefused()) {
        return dayFirst ? Refusal{dayField(), kDayReason} : Refusal{monthField(), kMonthReason};
    }
    if (dayFirst ? monthRefused() : dayRefused()) {
        return dayFirst ? Refusal{monthField(), kMonthReason} : Refusal{dayField(), kDayReason};
    }

    const double year = number(m_form, kYearField);
    // This has to come before a missing year is filled in, so that only a year the form already
    // held can be refused. A birthday may keep its year; a yearly event of type Normal may not.
    if (year != 0 &&
        !anyChecked(m_form, std::array{kOnceOff, kRecurring, kBirthday, kWeddingAnniversary, kDeathMemorial})) {
        return {kYearField, yearReason()};
    }
    if (year == 0 && m_form.checked(kOnceOff)) {
        const Date today = m_clock.today();
        const double month = number(m_form, monthField());
        // Only the month is compared. With today in October 1997, month 10 or later gets 1997 and
        // month 3 gets 1998.
        m_form.setText(kYearField, std::to_string(month >= today.month ? today.year : today.year + 1));
    }
    // A recurring event without a positive number of days has nothing to recur by, so it becomes a
    // once-off event before the date is checked.
    if (m_form.checked(kRecurring) && number(m_form, kRecurDaysField) <= 0) {
        m_form.setChecked(kRecurring, false);
        m_form.setChecked(kOnceOff, true);
    }
    // A day the calendar lacks could never remind anyone: a once-off or recurring event's date
    // in its own year, a yearly event's day and month in some year (29 February passes).
    constexpr int16_t kSomeLeapYear = 2000;
    // Built from the stored whole numbers, so the check sees exactly the date that store will
    // write.
    const Date date{stored(m_form, dayField()), stored(m_form, monthField()), stored(m_form, kYearField)};
    // Weekly, Monthly and Special Monthly events are not tied to one calendar date and skip this
    // test, so a monthly event may fall on day 31.
    const bool dated = m_form.checked(kOnceOff) || m_form.checked(kRecurring);
    if ((dated && !isCalendarDate(date)) ||
        (m_form.checked(kYearly) && !isCalendarDate(Date{date.day, date.month, kSomeLeapYear}))) {
        return {dayField(), "The calendar has no such date."};
    }

    // An event without a period is one no reminder can place: a period is required.
    if (checkedCode(m_form, kPeriodButtons) == 0) {
        return {kOnceOff, "Choose a period."};
    }
    const bool typeFits =
        m_form.checked(kYearly) ? anyChecked(m_form, kTypesOfYearly) : anyChecked(m_form, kTypesOfOtherPeriods);
    if (!typeFits) {
        return {kNormal, m_form.checked(kYearly) ? "Choose a type that a yearly event can have."
                                                 : "Only a yearly event can be of this type."};
    }

    // Compared before the fraction is cut off: 0.9 is refused, and 1.9 passes and is stored as 1.
    if (number(m_form, kDurationField) < 1) {
        return {kDurationField, "The duration must be at least 1 day."};
    }
    if (m_form.checked(kCustom) && m_form.text(kCustomTypeField).empty()) {
        return {kCustomTypeField, "Type the name of the custom event type."};
    }
    if (m_form.text(kDescriptionField).empty()) {
        return {kDescriptionField, "The event needs a description."};
    }
    return {};
}

// A year is kept only for once-off and recurring events and for the types that count years.
std::string_view EventEditor::yearReason() const {
    // Asked only after a year was refused, so under Yearly the type is not an anniversary, and the
    // last text is reached only when no period is checked.
    if (m_form.checked(kWeekly)) {
        return "A weekly event has no year.";
    }
    if (m_form.checked(kMonthly)) {
        return "A monthly event has no year.";
    }
    if (m_form.checked(kSpecialMonthly)) {
        return "A special monthly event has no year.";
    }
    if (m_form.checked(kYearly)) {
        return "A yearly event of this type has no year.";
    }
    return "Choose Once Off or Recurring to keep a year.";
}

// Expects the form to have passed refusedEntry, since it checks nothing itself. recurDays and
// customType are written only for the kinds that use them; otherwise an edited event keeps its old
// values and a new one its initial ones.
void EventEditor::store(EventRecord& event) const {
    event.duration = stored(m_form, kDurationField);
    storeTerminated(event.description, fromUtf8(trimBlanks(m_form.text(kDescriptionField))));
    event.day = stored(m_form, dayField());
    event.month = stored(m_form, monthField());
    event.year = stored(m_form, kYearField);

    event.period = checkedCode(m_form, kPeriodButtons);
    if (event.hasPeriod(PeriodCode::Recurring)) {
        event.recurDays = stored(m_form, kRecurDaysField);
        // Replaces the duration read from the form above: a recurring event lasts one day whatever
        // was typed, and so do the anniversary types below.
        event.duration = 1;
    }
    event.eventType = checkedCode(m_form, kTypeButtons);
    if (event.hasType(EventTypeCode::Birthday) || event.hasType(EventTypeCode::WeddingAnniversary) ||
        event.hasType(EventTypeCode::DeathMemorial)) {
        event.duration = 1;
    }
    if (event.hasType(EventTypeCode::Custom)) {
        storeTerminated(event.customType, fromUtf8(trimBlanks(m_form.text(kCustomTypeField))));
    }

    event.warningDays = stored(m_form, kWarningDaysField);
    event.startHour = stored(m_form, kStartHourField);
    event.startMinute = stored(m_form, kStartMinuteField);
    event.startMarker = markerCode(m_form.text(kStartMarkerField));
    // Without a start time the end time is left as the slot held it.
    if (event.startHour != 0) {
        event.endHour = stored(m_form, kEndHourField);
        event.endMinute = stored(m_form, kEndMinuteField);
        event.endMarker = markerCode(m_form.text(kEndMarkerField));
    }
}

bool EventEditor::onOk() {
    // The slot is settled before the entries are checked, because with nowhere to store the event
    // there is no point in asking for corrections.
    const int slot = targetSlot();
    if (slot < 0) {
        // A full table, or an event that is no longer there: nothing can be stored. The
        // openers refuse a new event on a full table with a box before the editor opens.
        m_form.alarm();
        m_form.setText(kReasonLine, "The event can no longer be stored.");
        return false;
    }
    if (const Refusal refused = refusedEntry(); refused.field != 0) {
        m_form.alarm();
        m_form.setText(kReasonLine, refused.reason);
        m_form.setFocus(refused.field);
        return false;
    }

    EventTable& table = m_state.database.events;
    EventRecord& event = table.slots[static_cast<size_t>(slot)];
    const bool isNew = m_state.newEventFlag != 0;
    if (isNew) {
        // A new event inherits nothing from whatever the free slot held before.
        event = EventRecord{};
    }
    store(event);
    m_state.unsavedChanges = true;
    m_state.listChanged = 1;

    // The count goes up only once the slot is filled, so the table never counts an unwritten
    // event.
    if (isNew) {
        ++table.eventCount;
    }
    // Only mode 0 updates the list directly; other openers learn of the change from listChanged.
    // slot can serve as the line number because line i shows event i.
    if (m_state.editorMode == 0 && m_mainList) {
        const std::string line = listLine(event, m_state.dateFormat);
        if (isNew) {
            m_mainList->showRecordCount(table.eventCount);
            m_mainList->appendLine(line);
        } else {
            m_mainList->replaceLine(slot, line);
        }
    }
    finish(1);
    return true;
}

void EventEditor::onCancel() {
    finish(0);
}

// The shared way out for "~Ok" (1) and Cancel (0). The steering values are reset here so that the
// next editor does not inherit them.
void EventEditor::finish(int result) {
    m_state.newEventFlag = 0;
    m_state.editorMode = 0;
    m_form.dismiss(result);
}

void EventEditor::onButton(int id) {
    if (id == kOkButton) {
        onOk();
    } else if (id == kCancelButton) {
        // The range test relies on the period buttons having consecutive ids from kOnceOff to
        // kRecurring.
        onCancel();
    } else if (id >= kOnceOff && id <= kRecurring) {
        onPeriodClicked(id);
    }
}

void EventEditor::onTextChanged(int id) {
    switch (id) {
        case kRecurDaysField:
        case kCustomTypeField:
            onOptionFieldChanged(id);
            break;
        // Both orders of the date fields are routed; onShortFieldChanged ignores the pair that the
        // date format does not use.
        case kMonthFirstField:
        case kDayFirstField:
        case kDaySecondField:
        case kMonthSecondField:
        case kStartHourField:
        case kStartMinuteField:
        case kEndHourField:
        case kEndMinuteField:
            onShortFieldChanged(id);
            break;
        default:
            break;
    }
}

}  // namespace kestal
