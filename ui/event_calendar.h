// The event calendar (dialog 3090): one month as a grid of day buttons, Sunday first, the days
// with events coloured by the calendar's own marks (blue an event, yellow a day of a holiday of
// several days, white on black today). The user pages by month or year; a click on a day lists
// that day's events in the current events dialog or adds a new event on it in the event editor,
// as the "Mouse Click" choice says.
//
// The calendar carries the main window's `listChanged` across its lifetime: each time the grid
// is drawn a set `listChanged` becomes `calendarChanged`, and when the window is gone it becomes
// `listChanged` again, so that the main window refills its list once, after the calendar.
//
// Choices of our own:
//   - The calendar shows the years 1 to 32767, the years a 16-bit year holds on the Gregorian
//     calendar. Paging that would leave them (Previous Month from January 1, Previous Year in
//     year 1, Next Month from December 32767, Next Year in 32767) sounds the note alarm and
//     keeps the month on show, as a refused entry does everywhere in the program.
//   - The grid drawn when the dialog is loaded is not drawn again for the show that follows at
//     once, so that the box about a recurring event of 0 days comes once per opening; every
//     later show draws it again.
//   - A new event on a full table (500 events) is refused with the Edit menu's box before the
//     editor opens.
//   - The grid of days is one Tab stop, after the "Mouse Click" choice: the day that holds it
//     (today's at the start) has the focus there, the arrow keys move it by a day or a week,
//     Page Up and Down by a month, with Ctrl by a year, Home and End to the month's first and
//     last day, paging to the month of the day it reaches; Enter or Space on a day does what a
//     click on it does. Paging by a button keeps the focused day's number, or the month's last
//     day when the month is shorter.
#pragma once

#include <cstdint>
#include <string>

#include "core/dates.h"
#include "core/report.h"
#include "shell/app_state.h"
#include "ui/dialog_form.h"

namespace kestal {

// The dialogs the calendar opens, modally, owned by the calendar.
class CalendarDialogs {
public:
    virtual ~CalendarDialogs() = default;
    // The current events dialog over state.waiting, its count filled and selectedDate set.
    virtual void runCurrentEvents() = 0;
    // The event editor, with editorMode 2 and selectedDate set.
    virtual void runEventEditor() = 0;
};

// What a screen reader says of a day button: "Sunday, 27 December 2026", with ", event",
// ", holiday" or ", today" after it by the day's mark.
std::string spokenDay(const Date& date, int16_t mark);

// The first and last year the calendar shows.
constexpr int kFirstCalendarYear = 1;
constexpr int kLastCalendarYear = 32767;

class EventCalendar {
public:
    // reporter: the boxes of the calendar (a recurring event of 0 days, a full table).
    EventCalendar(AppState& state, DialogForm& form, CalendarDialogs& dialogs, Reporter& reporter, const Clock& clock);

    // Once the dialog is loaded: today's month, "Shows Events", both change flags cleared, and
    // the grid drawn.
    void fill();
    // Draws the title and the grid of the month on show, and takes over a set listChanged.
    void fillCalendar();
    // The dialog window was shown.
    void onShown();

    // A click on the button of cell 0 to 36.
    void onDayClicked(int cell);
    // A key (key::kLeft, ...) on a day button; false for keys the grid does not take. A key
    // that would leave the years shown sounds the note alarm and moves nothing.
    bool onKey(int id, int key, int modifiers);
    // The day of the shown month that holds the grid's Tab stop.
    int focusedDay() const { return m_focusedDay; }
    void onAddsNewEventClicked();

    // Each pages and draws the grid; false (note alarm, nothing changed) past the years shown.
    bool onNextMonth();
    bool onPreviousMonth();
    bool onNextYear();
    bool onPreviousYear();

    // "Exit Calendar".
    void onExit();
    // The window's close command: selectedDate is cleared and the dialog closes.
    void onClose();
    // Once the window is gone, whichever way it closed: selectedDate cleared, and a change made
    // while the calendar was open handed back as listChanged.
    void onDestroyed();

    // Routes a button click of the dialog to the methods above; Escape (command 2) does nothing.
    void onButton(int id);

    int shownMonth() const { return m_shownMonth; }
    int shownYear() const { return m_shownYear; }

private:
    bool page(int months);
    // Shows the month of date (when it is not on show) and gives its day the grid's Tab stop
    // and the focus; false (the note alarm) past the years shown.
    bool moveFocusTo(const Date& date);
    // Gives the grid's Tab stop to the focused day's button, the month's last day when the
    // month on show is shorter.
    void placeTabStop();

    AppState& m_state;
    DialogForm& m_form;
    CalendarDialogs& m_dialogs;
    Reporter& m_reporter;
    const Clock& m_clock;
    int16_t m_shownMonth = 1;
    int16_t m_shownYear = 1;
    int16_t m_calendarChanged = 0;
    int m_focusedDay = 1;
    int m_tabStopCell = -1;  // the cell whose button holds the Tab stop; -1 before the first drawing
    bool m_drawnForFirstShow = false;
};

}  // namespace kestal
