// The event calendar; see event_calendar.h.
#include "ui/event_calendar.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "reminders/calendar_marks.h"
#include "reminders/occurrence_engine.h"
#include "resources/calendar_template.h"
#include "uilayer/window_object.h"

namespace kestal {

namespace cal = res::calendar;

namespace {

// The colours of a day by its mark; a mark the calendar does not know is drawn as none.
const cal::DayColours& coloursOf(int16_t mark) {
    return cal::kDayColours[mark >= 0 && static_cast<size_t>(mark) < cal::kDayColours.size() ? size_t(mark) : 0];
}

// The month runs from 1 to 12. Year -1 fails the callers' test against kFirstCalendarYear, so
// paging and keys refuse it.
struct MonthOfYear {
    int month;
    int year;  // -1 for a month before year 0
};

// The month `months` on from month/year, counted in months since January of year 0 so that
// the month and year carry together: monthsOn(12, 1997, 1) == {1, 1998}.
MonthOfYear monthsOn(int month, int year, int months) {
    const int shown = year * 12 + (month - 1) + months;
    // A negative count has to be caught first: -1 % 12 + 1 would be month 0. January 1998 less one
    // month counts 23975, which splits into month 12 of 1997.
    return shown < 0 ? MonthOfYear{1, -1} : MonthOfYear{shown % 12 + 1, shown / 12};
}

}  // namespace

std::string spokenDay(const Date& date, int16_t mark) {
    std::string text = std::string(weekdayName(dayOfWeek(date))) + ", " + std::to_string(date.day) + " " +
                       std::string(monthName(date.month)) + " " + std::to_string(date.year);
    // A mark without a case here falls out of the switch and is spoken as the plain date.
    switch (static_cast<DayMark>(mark)) {
        case DayMark::Event:
            return text + ", event";
        case DayMark::HolidaySpan:
            return text + ", holiday";
        case DayMark::Today:
            return text + ", today";
        case DayMark::None:
            break;
    }
    return text;
}

// The shown month, the focused day and the Tab stop live in this object; the drawn grid and
// selectedDate live in AppState, shared with the dialogs opened from a day. fill starts the
// calendar off, paging and changed events lead back to fillCalendar, and onDestroyed hands a
// change on to the main window.
EventCalendar::EventCalendar(AppState& state, DialogForm& form, CalendarDialogs& dialogs, Reporter& reporter,
                             const Clock& clock)
    : m_state(state), m_form(form), m_dialogs(dialogs), m_reporter(reporter), m_clock(clock) {}

void EventCalendar::fill() {
    const Date today = m_clock.today();
    m_shownMonth = today.month;
    m_shownYear = today.year;
    m_form.setChecked(cal::kShowsEvents, true);
    // Both flags are cleared before the first drawing, as fillCalendar would otherwise take an
    // earlier change for one made while the calendar was open.
    m_state.listChanged = 0;
    m_calendarChanged = 0;
    m_focusedDay = today.day;
    fillCalendar();
    // The focus can only follow the drawing: m_tabStopCell is -1 until placeTabStop has run inside
    // fillCalendar.
    m_form.setFocus(cal::kFirstDayButton + m_tabStopCell);
    m_drawnForFirstShow = true;
}

void EventCalendar::fillCalendar() {
    // The title holds at most 55 characters.
    char title[56];
    const std::string month(monthName(m_shownMonth));
    // The year is padded to four digits, so 800 shows as 0800. The longest title, for September
    // 32767, takes 43 characters and fits.
    std::snprintf(title, sizeof title, "Calendar for the month of %s, %04d:", month.c_str(), m_shownYear);
    m_form.setText(cal::kTitle, title);

    CalendarGrid& grid = m_state.calendar;
    // The grid must be marked before anything below reads it. Clicks, keys and placeTabStop go on
    // using these cells until the next drawing.
    markDays(m_shownMonth, m_shownYear, m_clock.today(), m_state.database.events, grid, m_reporter);
    for (int k = 0; k < cal::kDayButtonCount; ++k) {
        const CalendarCell& cell = grid.cells[static_cast<size_t>(k)];
        const int id = cal::kFirstDayButton + k;
        // A cellDay of 0 means the cell lies outside the month. With Sunday first, a month of 31
        // days that begins on a Saturday fills cells 6 to 36, so 37 buttons are enough.
        if (cell.cellDay == 0) {
            m_form.setVisible(id, false);
            continue;
        }
        m_form.setVisible(id, true);
        m_form.setText(id, std::to_string(cell.cellDay));
        const cal::DayColours& colours = coloursOf(cell.dayMark);
        m_form.setColours(id, colours.digits, colours.background);
        m_form.setAccessibleName(id, spokenDay(Date{cell.cellDay, m_shownMonth, m_shownYear}, cell.dayMark));
    }
    placeTabStop();

    // Taking the flag over and clearing it lets onDayClicked see whether the next dialog made a
    // new change, while m_calendarChanged remembers the earlier one.
    if (m_state.listChanged != 0) {
        m_calendarChanged = 1;
        m_state.listChanged = 0;
    }
}

void EventCalendar::placeTabStop() {
    // The shortened day is kept: from 31 January, paging to February 1997 gives 28, and paging on
    // to March stays at 28.
    m_focusedDay = std::min(m_focusedDay, daysInMonth(m_shownMonth, m_shownYear));
    int cell = 0;
    // The search stops at the last cell without testing it, so cell remains a valid index even
    // when no day matches.
    while (cell < cal::kDayButtonCount - 1 &&
           m_state.calendar.cells[static_cast<size_t>(cell)].cellDay != m_focusedDay) {
        ++cell;
    }
    if (cell == m_tabStopCell) {
        return;
    }
    // The new stop first: the old one may hold the focus until the caller moves it.
    m_form.setTabStop(cal::kFirstDayButton + cell, true);
    if (m_tabStopCell >= 0) {
        m_form.setTabStop(cal::kFirstDayButton + m_tabStopCell, false);
    }
    m_tabStopCell = cell;
}

bool EventCalendar::moveFocusTo(const Date& date) {
    if (date.year < kFirstCalendarYear || date.year > kLastCalendarYear) {
        m_form.alarm();
        return false;
    }
    // Set before the drawing, because placeTabStop, called from fillCalendar, looks for this day
    // in the new grid.
    m_focusedDay = date.day;
    if (date.month != m_shownMonth || date.year != m_shownYear) {
        m_shownMonth = date.month;
        m_shownYear = date.year;
        fillCalendar();
    } else {
        placeTabStop();
    }
    m_form.setFocus(cal::kFirstDayButton + m_tabStopCell);
    return true;
}

bool EventCalendar::onKey(int id, int key, int modifiers) {
    const int cell = id - cal::kFirstDayButton;
    if (cell < 0 || cell >= cal::kDayButtonCount || m_state.calendar.cells[static_cast<size_t>(cell)].cellDay == 0) {
        return false;
    }
    // Moves are counted from the button that received the key, not from m_focusedDay; a click can
    // have put the focus on another day.
    const Date from{m_state.calendar.cells[static_cast<size_t>(cell)].cellDay, m_shownMonth, m_shownYear};
    // Going through day numbers carries over month ends: a week back from 3 March 1997 is 24
    // February.
    const auto byDays = [&from](int days) { return dateFromDayNumber(dayNumber(from) + days); };
    const auto byMonths = [&from](int months) {
        const MonthOfYear to = monthsOn(from.month, from.year, months);
        // The years are checked before the result is narrowed to 16 bits. Year 0 in the returned
        // date makes moveFocusTo sound the alarm and refuse.
        if (to.year < kFirstCalendarYear || to.year > kLastCalendarYear) {
            return Date{1, 1, 0};  // past the years shown
        }
        const int day = std::min<int>(from.day, daysInMonth(to.month, to.year));
        return Date{static_cast<int16_t>(day), static_cast<int16_t>(to.month), static_cast<int16_t>(to.year)};
    };
    const int yearOrMonth = (modifiers & key::kCtrl) != 0 ? 12 : 1;
    Date to;
    switch (key) {
        case key::kEnter:
            onDayClicked(cell);
            return true;
        case key::kLeft:
        case key::kRight:
            to = byDays(key == key::kLeft ? -1 : 1);
            break;
        case key::kUp:
        case key::kDown:
            to = byDays(key == key::kUp ? -7 : 7);
            break;
        case key::kPageUp:
        case key::kPageDown:
            to = byMonths(key == key::kPageUp ? -yearOrMonth : yearOrMonth);
            break;
        case key::kHome:
        case key::kEnd:
            to = {static_cast<int16_t>(key == key::kHome ? 1 : daysInMonth(m_shownMonth, m_shownYear)), m_shownMonth,
                  m_shownYear};
            break;
        default:
            return false;
    }
    // The key counts as taken even when the move is refused, since moveFocusTo has already sounded
    // the alarm.
    moveFocusTo(to);
    return true;
}

void EventCalendar::onShown() {
    if (m_drawnForFirstShow) {
        m_drawnForFirstShow = false;
        return;
    }
    fillCalendar();
}

void EventCalendar::onDayClicked(int cell) {
    if (cell < 0 || cell >= cal::kDayButtonCount) {
        return;
    }
    const CalendarCell& c = m_state.calendar.cells[static_cast<size_t>(cell)];
    if (c.cellDay == 0) {
        return;  // a hidden button; no day to ask about
    }
    // Set before either dialog opens, because both work on this date. On a day without events,
    // "Shows Events" opens nothing.
    m_state.selectedDate = Date{c.cellDay, m_shownMonth, m_shownYear};
    if (m_form.checked(cal::kShowsEvents)) {
        m_state.waiting.count =
            findWaitingEvents(1, m_state.selectedDate, m_state.database.events, m_state.waiting, m_reporter);
        if (m_state.waiting.count > 0) {
            m_dialogs.runCurrentEvents();
        }
    } else if (m_state.database.events.full()) {
        m_reporter.error(kTableFullText);
    } else {
        // Mode 2 makes the editor start a new event with selectedDate already in its date fields.
        m_state.editorMode = 2;
        m_dialogs.runEventEditor();
    }
    // Either dialog may have changed the table, so the marks are worked out again; fillCalendar
    // also takes the flag over.
    if (m_state.listChanged != 0) {
        fillCalendar();
    }
}

void EventCalendar::onAddsNewEventClicked() {
    if (m_form.checked(cal::kShowsEvents)) {
        m_form.setChecked(cal::kShowsEvents, false);
    }
}

bool EventCalendar::page(int months) {
    const MonthOfYear to = monthsOn(m_shownMonth, m_shownYear, months);
    if (to.year < kFirstCalendarYear || to.year > kLastCalendarYear) {
        m_form.alarm();
        return false;
    }
    m_shownYear = static_cast<int16_t>(to.year);
    m_shownMonth = static_cast<int16_t>(to.month);
    fillCalendar();
    return true;
}

bool EventCalendar::onNextMonth() {
    return page(1);
}

bool EventCalendar::onPreviousMonth() {
    return page(-1);
}

bool EventCalendar::onNextYear() {
    return page(12);
}

bool EventCalendar::onPreviousYear() {
    return page(-12);
}

// selectedDate is left to onDestroyed, which clears it however the window closes.
void EventCalendar::onExit() {
    m_form.dismiss(1);
}

void EventCalendar::onClose() {
    m_state.selectedDate = Date{};
    m_form.dismiss(0);
}

void EventCalendar::onDestroyed() {
    m_state.selectedDate = Date{};
    if (m_calendarChanged != 0) {
        m_state.listChanged = 1;
        m_calendarChanged = 0;
    }
}

void EventCalendar::onButton(int id) {
    // Day buttons have consecutive ids in cell order, so the offset from the first is the cell
    // index.
    if (id >= cal::kFirstDayButton && id < cal::kFirstDayButton + cal::kDayButtonCount) {
        onDayClicked(id - cal::kFirstDayButton);
        return;
    }
    switch (id) {
        case cal::kNextMonthButton:
            onNextMonth();
            break;
        case cal::kPreviousMonthButton:
            onPreviousMonth();
            break;
        case cal::kNextYearButton:
            onNextYear();
            break;
        case cal::kPreviousYearButton:
            onPreviousYear();
            break;
        case cal::kExitButton:
            onExit();
            break;
        case cal::kAddsNewEvent:
            onAddsNewEventClicked();
            break;
        default:
            break;  // "Shows Events" needs nothing beyond its radio behaviour; Escape does nothing
    }
}

}  // namespace kestal
